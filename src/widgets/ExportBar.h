#pragma once

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

// The row of export boxes of a report page: "Excel", "PDF" and "Print", each
// a small dark box with a white label and its icon. A page may add boxes of
// its own after them (addBox).
class ExportBar : public QWidget
{
    Q_OBJECT

public:
    explicit ExportBar(QWidget *parent = nullptr);

    QToolButton *addBox(const QString &label, const QString &objectName, const QIcon &icon);

Q_SIGNALS:
    void excelRequested();
    void pdfRequested();
    void printRequested();

private:
    QHBoxLayout *m_layout;
};
