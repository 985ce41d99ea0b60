#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

// The deep orange title bar of the mail pages: an optional back arrow, the
// bold title, and buttons added at the right end.
class MailTitleBar : public QWidget
{
    Q_OBJECT

public:
    MailTitleBar(const QString &title, bool withBack, QWidget *parent = nullptr);

    // A white flat button at the right end: a symbol, optionally followed by a label.
    QToolButton *addButton(const QString &symbol, const QString &label, const QString &objectName);

Q_SIGNALS:
    void backRequested();

private:
    QHBoxLayout *m_row;
};
