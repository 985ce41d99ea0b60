#pragma once

#include "services/reports/ExportProgress.h"
#include "services/reports/ExportResult.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QToolButton;
class UiPrompts;

// The row of export boxes of a report page: "Excel", "PDF" and "Print", each
// a small dark box with a white label and its icon. A page may add boxes of
// its own after them (addBox).
//
// While an export runs (run) the boxes rest, a progress bar shows how far it
// has come and "Cancel" stops it; the export itself works on another thread.
// An export still running when the bar goes runs to its end (a print still
// reaches the print dialog).
class ExportBar : public QWidget
{
    Q_OBJECT

public:
    explicit ExportBar(QWidget *parent = nullptr);

    QToolButton *addBox(const QString &label, const QString &objectName, const QIcon &icon);

    // Starts an export with this bar's progress and tells the operator how
    // it ended (exportAndTell). Ignored while another export runs.
    using Export = std::function<QCoro::Task<ExportResult>(ExportProgressPtr progress)>;
    void run(UiPrompts &prompts, Export start);

    bool isRunning() const { return m_running != nullptr; }

Q_SIGNALS:
    void excelRequested();
    void pdfRequested();
    void printRequested();

private:
    static QCoro::Task<void> runAndTell(QPointer<ExportBar> bar, UiPrompts &prompts,
                                        QCoro::Task<ExportResult> exporting);
    ExportProgressPtr begin();
    void end();
    void showPercent(int percent);

    QHBoxLayout *m_layout;
    QList<QToolButton *> m_boxes;
    QProgressBar *m_progressBar;
    QPushButton *m_cancel;
    ExportProgressPtr m_running;
    // The box that had the keyboard focus when the export began: it has it
    // back at the end, so the operator's place is kept.
    QPointer<QToolButton> m_focusedBox;
};
