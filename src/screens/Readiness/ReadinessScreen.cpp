/*
 * Lays out the page and keeps it in step with a ReadinessProvider, which runs the checks and holds
 * the limits, the rows and the time of the last run. The constructor, the "Run checks" button and
 * the timer all start a run; the provider's changed signal then leads to showRows, which rebuilds
 * the grid from the provider, so the widgets keep no results of their own. Edited limits travel
 * from the fields through keepLimits to the preference file and, a moment later, to the provider.
 * The PDF and the mail work on copies of the rows taken at the click.
 */
#include "ReadinessScreen.h"

#include "providers/ReadinessProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/async/BoundWork.h"
#include "services/async/Clock.h"
#include "services/text/DateText.h"
#include "services/reports/ExportNotice.h"
#include "services/settings/MailPreferences.h"
#include "services/reports/ReadinessReport.h"
#include "services/settings/ReadinessSettings.h"
#include "services/changes/UiPrompts.h"
#include "widgets/controls/FocusWait.h"
#include "widgets/controls/PageParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// There is no default label, so a compiler can point out a status added later without a colour.
// Unknown leaves by the break and, like a value outside the enum, ends up Muted.
ColourRole colourOf(Readiness status)
{
    switch (status) {
    case Readiness::Green:
        return ColourRole::Gain;
    case Readiness::Amber:
        return ColourRole::Caution;
    case Readiness::Red:
        return ColourRole::Loss;
    case Readiness::Unknown:
        break;
    }
    return ColourRole::Muted;
}

// Plain text is set because QLabel otherwise guesses the format: a reason holding something like
// "<b>" would be taken as markup instead of being shown as it stands.
QLabel *cell(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *label = pageLabel(objectName, parent);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The status line, the PDF and the mail all take their time text from here, so the same moment
// reads alike in all three.
QString checkedAtText(const QDateTime &moment)
{
    return DateText::format(moment, QStringLiteral("dd-MMM-yyyy hh:mm:ss a"));
}

} // namespace

// `prompts` is kept as a reference and is also handed to the export and mail work, so it has to
// outlive the page and that work. The provider is a child of the page and is deleted with it.
ReadinessScreen::ReadinessScreen(UserDirectory &users, ConfigurationProvider &configuration,
                                 CompanyDirectory &companies, UiPrompts &prompts, QString preferenceFile,
                                 QWidget *parent)
    : QWidget(parent), m_provider(new ReadinessProvider(users, configuration, companies, this)), m_prompts(prompts),
      m_preferenceFile(std::move(preferenceFile))
{
    setObjectName(QStringLiteral("readinessScreen"));
    setAccessibleName(QStringLiteral("READINESS"));
    // The stored limits go in first: buildLimits fills its fields from the provider, and the run
    // started at the end has to use them. The changed signal is not connected yet, so showRows
    // cannot run before the grid exists.
    m_provider->setLimits(ReadinessSettings::load(m_preferenceFile));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);
    layout->addWidget(buildControls());
    layout->addWidget(buildLimits());

    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    m_table = new QWidget;
    m_table->setObjectName(QStringLiteral("readinessRows"));
    m_grid = new QGridLayout(m_table);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(8);
    // The reason column takes the spare width; its text is the one that wraps.
    m_grid->setColumnStretch(2, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes through the rows' buttons, which the area scrolls into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(m_table);
    layout->addWidget(scroll, 1);

    // Connected only now, as showRows uses the run button, the status label and the grid, which
    // are null until the lines above have made them.
    connect(m_provider, &ReadinessProvider::changed, this, &ReadinessScreen::showRows);
    m_rerun = new QTimer(this);
    // 5 minutes give 5 * 60 * 1000 = 300000 ms. The timer ticks at all hours and each tick asks
    // about the market hours, so a page opened early begins its reruns without further action.
    m_rerun->setInterval(kRerunMinutes * 60 * 1000);
    connect(m_rerun, &QTimer::timeout, this, &ReadinessScreen::rerunInMarketHours);
    m_rerun->start();

    // Draws the titles and the status line once without waiting for the provider to report a
    // change.
    showRows();
    runChecks();
}

ReadinessScreen::~ReadinessScreen()
{
    // A limit still in its field is kept; the fields, whose focus goes as
    // the window goes, no longer reach this page.
    m_minimumMargin->disconnect(this);
    // The fields and the provider can still be used here, since QWidget deletes its children only
    // after this body has run.
    m_openTradesBy->disconnect(this);
    keepLimits();
}

QWidget *ReadinessScreen::buildControls()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_run = actionButton(QStringLiteral("Run checks"), QStringLiteral("runChecksButton"), row);
    QPushButton *pdf = actionButton(QStringLiteral("PDF"), QStringLiteral("readinessPdfButton"), row);
    QPushButton *mail = actionButton(QStringLiteral("Mail it"), QStringLiteral("mailItButton"), row);
    connect(m_run, &QPushButton::clicked, this, &ReadinessScreen::runChecks);
    connect(pdf, &QPushButton::clicked, this, &ReadinessScreen::exportToPdf);
    connect(mail, &QPushButton::clicked, this, &ReadinessScreen::mailIt);
    m_checkedAt = pageLabel(QStringLiteral("lastCheckedAt"), row);
    // Wraps rather than widening the row: " · checking…" grew a 1024 px window past the screen.
    m_checkedAt->setWordWrap(true);
    layout->addWidget(m_run);
    layout->addWidget(pdf);
    layout->addWidget(mail);
    layout->addSpacing(10);
    layout->addWidget(m_checkedAt, 1);
    return row;
}

QWidget *ReadinessScreen::buildLimits()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const ReadinessLimits &limits = m_provider->limits();
    // outlinedField sets m_minimumMargin, which is null before this call and is used right after
    // it.
    layout->addWidget(outlinedField(QStringLiteral("Margin under"), QStringLiteral("minimumMarginField"),
                                    m_minimumMargin, row));
    // The 'f' format keeps a large sum in plain digits; the default format would show 1000000 as
    // 1e+06.
    m_minimumMargin->setText(QString::number(limits.minimumMargin, 'f', 0));
    m_openTradesBy = new QTimeEdit(limits.openTradesBy, row);
    m_openTradesBy->setObjectName(QStringLiteral("openTradesByField"));
    m_openTradesBy->setAccessibleName(QStringLiteral("Trades open after (India time)"));
    m_openTradesBy->setDisplayFormat(QStringLiteral("HH:mm"));
    layout->addWidget(cell(QStringLiteral("Trades open after (India time)"), QStringLiteral("openTradesByLabel"), row));
    layout->addWidget(m_openTradesBy);
    layout->addStretch(1);
    // Connected after both fields are made and filled, because keepLimits reads the two together
    // whichever was edited. editingFinished comes on Enter or when the focus leaves, not on each
    // keystroke.
    connect(m_minimumMargin, &QLineEdit::editingFinished, this, &ReadinessScreen::keepLimits);
    connect(m_openTradesBy, &QTimeEdit::editingFinished, this, &ReadinessScreen::keepLimits);
    return row;
}

// Starts from the provider's limits and replaces only what can be read. An empty margin, "abc" or
// "-5" leaves the former margin in force, while a new time beside it is still kept; 0 is accepted.
void ReadinessScreen::keepLimits()
{
    ReadinessLimits limits = m_provider->limits();
    bool ok = false;
    const double margin = m_minimumMargin->text().toDouble(&ok);
    if (ok && margin >= 0.0)
        limits.minimumMargin = margin;
    limits.openTradesBy = m_openTradesBy->time();
    // A field left without a change (also as the page goes) rewrites nothing
    // and redraws nothing.
    if (limits == m_provider->limits())
        return;
    // The file is written at once and only the provider waits. When the page is being destroyed,
    // the delayed call is dropped together with the provider, its context object, but the limit is
    // already stored.
    ReadinessSettings::store(m_preferenceFile, limits);
    // The rows are drawn again from the event loop: a field also loses its
    // focus while the window closes, and rows made then would be made into a
    // window being taken down.
    QTimer::singleShot(0, m_provider, [provider = m_provider, limits] { provider->setLimits(limits); });
}

// Nothing is returned to the caller: the outcome reaches the page through the provider's changed
// signal and showRows.
void ReadinessScreen::runChecks()
{
    startBound(this, [provider = m_provider] { return provider->runChecks(); });
}

// Outside market hours the tick is simply dropped and the timer goes on. The hours bind only these
// automatic runs; the button and the opening of the page call runChecks directly.
void ReadinessScreen::rerunInMarketHours()
{
    if (ReadinessChecks::inMarketHours(Clock::now()))
        runChecks();
}

// Draws the whole page state anew, so it can be called at any time after construction, during a
// run or between runs.
void ReadinessScreen::showRows()
{
    // Resting under the keyboard, "Run checks" would pass it on to "PDF",
    // where the next Space writes a PDF: it waits for the button instead.
    if (m_provider->running() && m_run->hasFocus())
        focusWhenEnabled(m_run, this);
    // Has to follow the focus test above: disabling a button that has the focus moves the focus
    // away at once, and hasFocus would then say false.
    m_run->setEnabled(!m_provider->running());
    const std::optional<QDateTime> &at = m_provider->checkedAt();
    // During a rerun the time of the former run stays in view and only the suffix is added.
    QString status = at ? QStringLiteral("Last checked at ") + checkedAtText(*at) : QStringLiteral("Not checked yet");
    if (m_provider->running())
        status += QStringLiteral(" · checking…");
    m_checkedAt->setText(status);

    // takeAt hands over the layout item alone. The widget is still a child of m_table and would
    // stay visible under the new rows, so both are deleted.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList titles{QStringLiteral("Status"), QStringLiteral("Check"), QStringLiteral("Reason"),
                             QStringLiteral("Count"), QString()};
    for (int column = 0; column < titles.size(); ++column) {
        QLabel *title = cell(titles.at(column), QStringLiteral("readinessHeader"), m_table);
        title->setFont(ThemeManager::font(FontRole::Strong));
        m_grid->addWidget(title, 0, column);
    }
    const QList<ReadinessRow> &rows = m_provider->rows();
    for (int i = 0; i < rows.size(); ++i)
        addRow(i + 1, rows.at(i));
    m_grid->setRowStretch(int(rows.size()) + 1, 1);
}

// `line` is the grid line, counted from 1 below the titles. The cells become children of m_table
// and last until the next showRows.
void ReadinessScreen::addRow(int line, const ReadinessRow &row)
{
    QLabel *status = cell(readinessName(row.status), QStringLiteral("readinessStatus"), m_table);
    status->setAlignment(Qt::AlignCenter);
    status->setMinimumWidth(90);
    ThemeManager::setStyleRole(status, StyleRole::Badge, colourOf(row.status));
    QLabel *reason = cell(row.reason, QStringLiteral("readinessReason"), m_table);
    reason->setWordWrap(true);
    m_grid->addWidget(status, line, 0);
    m_grid->addWidget(cell(row.check, QStringLiteral("readinessCheck"), m_table), line, 1);
    m_grid->addWidget(reason, line, 2);
    m_grid->addWidget(cell(QString::number(row.count), QStringLiteral("readinessCount"), m_table), line, 3);
    // A row with no page to lead to gets no button, and its fifth column stays empty.
    if (row.target.page == ReadinessTarget::Page::None)
        return;
    auto *open = new QPushButton(QStringLiteral("Open"), m_table);
    open->setObjectName(QStringLiteral("open:") + row.check);
    open->setAccessibleName(QStringLiteral("Open ") + row.check);
    open->setToolTip(QStringLiteral("Open the page that fixes it, with its records in view"));
    // The target and the text are captured by value: the button outlives this call, while `row` is
    // only a reference into the provider's list, which may have changed by the time of the click.
    connect(open, &QPushButton::clicked, this,
            [this, target = row.target, why = row.check + QStringLiteral(": ") + row.reason] {
                Q_EMIT openRequested(target, why);
            });
    m_grid->addWidget(open, line, 4);
}

void ReadinessScreen::exportToPdf()
{
    // Before the first finished run there is no check time, so the present moment stands in for
    // it. The date given to the report is the Indian one: 20:00 UTC on the 4th is 01:30 on the 5th
    // in India, which gives the 5th.
    const QDateTime at = m_provider->checkedAt().value_or(Clock::now());
    const auto table = ReadinessReport::table(ReadinessChecks::indiaNow(at).date(), checkedAtText(at));
    // The table and the rows are copied into the work, so a rerun that replaces the provider's
    // rows does not alter a PDF being written.
    startBound(this, [&prompts = m_prompts, table, rows = m_provider->rows()] {
        return exportAndTell(prompts, table.exportToPdf(rows));
    });
}

namespace {

// Writes the PDF and then mails it, in that order because the mail needs the file's path; a failed
// write ends with its notice and no mail is tried. All but `prompts` are taken by value, since a
// coroutine keeps its own copies across co_await, where references to the caller's objects could
// dangle.
QCoro::Task<void> writeAndMail(UiPrompts &prompts, ReportTable<ReadinessRow> table, QList<ReadinessRow> rows,
                               QString checkedAt)
{
    const ExportResult written = co_await table.exportToPdf(rows);
    if (!written.ok()) {
        Notice failed{QStringLiteral("The readiness PDF was not written: ") + written.error, Severity::Error};
        prompts.notice(failed);
        co_return;
    }
    const QString subject = table.names().title;
    const MailResult result = co_await ReadinessReport::mailToAdmin(
        MailPreferences(), written.filePath, subject, ReadinessReport::plainText(rows, checkedAt));
    // Both texts go into one arg call, which fills %1 and %2 in a single pass; a percent sign and
    // digit inside the subject are thus not taken for a placeholder.
    Notice told{result.sent ? QStringLiteral("%1 mailed to the admin address").arg(subject)
                            : QStringLiteral("%1 not mailed: %2").arg(subject, result.report),
                result.sent ? Severity::Success : Severity::Error};
    prompts.notice(told);
}

} // namespace

// One moment and one text serve both the attached PDF and the body of the mail, so the two name
// the same check time.
void ReadinessScreen::mailIt()
{
    const QDateTime at = m_provider->checkedAt().value_or(Clock::now());
    const QString atText = checkedAtText(at);
    const auto table = ReadinessReport::table(ReadinessChecks::indiaNow(at).date(), atText);
    startBound(this, [&prompts = m_prompts, table, rows = m_provider->rows(), atText] {
        return writeAndMail(prompts, table, rows, atText);
    });
}
