/*
 * Lays out the export boxes and carries one export at a time from start to end. run() calls
 * begin(), which creates the progress object and rests the boxes; runAndTell() then awaits the
 * export and the telling of its result, and end() restores the row whether that succeeded or
 * threw. They share m_running, which marks the bar as busy, lets Cancel reach the export and
 * decides whether a progress report is still shown. The bar may be deleted meanwhile, so code that
 * comes back later holds it by QPointer.
 */
#include "ExportBar.h"

#include "PageParts.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/async/BoundWork.h"
#include "services/reports/ExportNotice.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

ExportBar::ExportBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_progressBar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("exportBar"));
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_progressBar->setObjectName(QStringLiteral("exportProgress"));
    m_progressBar->setAccessibleName(QStringLiteral("Export progress"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setFixedWidth(160);
    // Dark like the export boxes beside it, filling in the action colour.
    ThemeManager::setStyleRole(m_progressBar, StyleRole::ExportProgress);
    m_progressBar->hide();
    m_cancel->setObjectName(QStringLiteral("exportCancel"));
    m_cancel->setAccessibleName(QStringLiteral("Cancel export"));
    m_cancel->setAccessibleDescription(QStringLiteral("Stops the running export; nothing is saved"));
    ThemeManager::setStyleRole(m_cancel, StyleRole::Action);
    m_cancel->setFixedSize(90, 30);
    m_cancel->hide();
    m_layout->addWidget(m_progressBar);
    m_layout->addWidget(m_cancel);
    // Cancelling only asks the export to stop: the boxes stay at rest until the export has ended
    // and end() runs.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_running)
            m_running->cancel();
        // The bar keeps the focus till the end (a disabled Cancel would pass
        // it on to the page).
        if (m_cancel->hasFocus())
            m_progressBar->setFocus(Qt::OtherFocusReason);
        m_cancel->setEnabled(false);
    });

    const QString images = QStringLiteral(":/assets/images/");
    connect(addBox(QStringLiteral("Excel"), QStringLiteral("excelButton"),
                   svgIcon(images + "execlicon.svg", ColorManager::green())),
            &QToolButton::clicked, this, &ExportBar::excelRequested);
    connect(addBox(QStringLiteral("PDF"), QStringLiteral("pdfButton"), svgIcon(images + "pdficon.svg", std::nullopt)),
            &QToolButton::clicked, this, &ExportBar::pdfRequested);
    connect(addBox(QStringLiteral("Print"), QStringLiteral("printButton"),
                   svgIcon(images + "printicon.svg", ColorManager::of(ColourRole::OnDark))),
            &QToolButton::clicked, this, &ExportBar::printRequested);
    // The indexes follow the order of the addBox() calls above: 0 is Excel, 1 is PDF, 2 is Print.
    // Boxes a page adds itself start at 3.
    m_boxes[0]->setAccessibleDescription(QStringLiteral("Saves the list as a spreadsheet in Downloads/ORVIX/Reports"));
    m_boxes[1]->setAccessibleDescription(QStringLiteral("Saves the list as a PDF in Downloads/ORVIX/Reports"));
    m_boxes[2]->setAccessibleDescription(QStringLiteral("Saves the list as a PDF and opens the print dialog"));
}

// The box also joins m_boxes, the list that begin() disables and end() enables, so a page's own
// box rests during an export too.
QToolButton *ExportBar::addBox(const QString &label, const QString &objectName, const QIcon &icon)
{
    auto *box = new QToolButton(this);
    box->setObjectName(objectName);
    ThemeManager::setStyleRole(box, StyleRole::ExportBox);
    box->setText(label);
    box->setAccessibleName(label);
    box->setIcon(icon);
    box->setIconSize({20, 20});
    box->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    box->setCursor(Qt::PointingHandCursor);
    m_layout->addWidget(box);
    m_boxes.append(box);
    return box;
}

void ExportBar::run(UiPrompts &prompts, Export start)
{
    if (m_running)
        return;
    ExportProgressPtr progress = begin();
    // The prompts are captured by reference and must outlive the export, which itself may outlive
    // the bar.
    startBound(this, [bar = QPointer<ExportBar>(this), &prompts, start = std::move(start), progress] {
        return runAndTell(bar, prompts, start(progress));
    });
}

// Static, so the coroutine does not depend on `this` and can finish after the bar has gone.
QCoro::Task<void> ExportBar::runAndTell(QPointer<ExportBar> bar, UiPrompts &prompts,
                                        QCoro::Task<ExportResult> exporting)
{
    QCoro::Task<void> telling = exportAndTell(prompts, std::move(exporting));
    try {
        co_await std::move(telling);
    } catch (...) {
        // Without this, m_running would stay set after a failure and run() would ignore each later
        // export. The exception is then passed on.
        if (bar)
            bar->end();
        throw;
    }
    if (bar)
        bar->end();
}

ExportProgressPtr ExportBar::begin()
{
    // The worker reports on its own thread; the bar learns of it on its own,
    // and only while it still exists.
    m_running = std::make_shared<ExportProgress>([bar = QPointer<ExportBar>(this)](int percent) {
        // Queued to the application object rather than to the bar, which may vanish while the
        // worker reports. The pointer is tested when the call runs on the application's thread,
        // where the bar lives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [bar, percent] {
                if (bar)
                    bar->showPercent(percent);
            },
            Qt::QueuedConnection);
    });
    m_progressBar->setValue(0);
    m_progressBar->show();
    // An earlier cancel left the button disabled, and a disabled widget would not accept the focus
    // given to it below.
    m_cancel->setEnabled(true);
    m_cancel->show();
    // A resting box cannot keep the focus: Cancel takes it rather than the
    // next control of the page.
    m_focusedBox = nullptr;
    for (QToolButton *box : std::as_const(m_boxes))
        if (box->hasFocus())
            m_focusedBox = box;
    if (m_focusedBox)
        m_cancel->setFocus(Qt::OtherFocusReason);
    // Comes after the search for the focused box, because disabling a box takes its focus away.
    for (QToolButton *box : std::as_const(m_boxes))
        box->setEnabled(false);
    return m_running;
}

void ExportBar::end()
{
    // Reset first, so a report still waiting in the event queue finds no running export and is
    // dropped by showPercent().
    m_running.reset();
    for (QToolButton *box : std::as_const(m_boxes))
        box->setEnabled(true);
    // Still on Cancel (the operator has not gone elsewhere): back to the box.
    if (m_focusedBox && (m_cancel->hasFocus() || m_progressBar->hasFocus()))
        m_focusedBox->setFocus(Qt::OtherFocusReason);
    m_focusedBox = nullptr;
    // Hidden only after the focus has moved back, since hiding a focused widget passes the focus
    // to another control.
    m_progressBar->hide();
    ThemeManager::setStyleRole(m_cancel, StyleRole::Action);
    m_cancel->setFixedSize(90, 30);
    m_cancel->hide();
}

void ExportBar::showPercent(int percent)
{
    if (m_running)
        m_progressBar->setValue(percent);
}
