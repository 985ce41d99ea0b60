#include "TradeReportScreen.h"

#include "providers/TradeBookProvider.h"
#include "resources/ThemeManager.h"
#include "services/async/BoundWork.h"
#include "services/changes/UiPrompts.h"
#include "widgets/charts/BalanceCurve.h"
#include "widgets/charts/ChartLoader.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/ChipRow.h"
#include "widgets/controls/SegmentChips.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/controls/DateRangeFields.h"
#include "widgets/controls/EmptyWidget.h"
#include "widgets/controls/LoadStatusView.h"
#include "screens/TradeReport/MoreStatisticsPanel.h"
#include "screens/TradeReport/PLReportContainer.h"
#include "widgets/controls/PageParts.h"
#include "widgets/cards/TradeListModel.h"
#include "screens/TradeReport/TradeSummary.h"
#include "widgets/charts/TradeTrendChart.h"
#include "resources/ColorManager.h"

#include <algorithm>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pages of the content stack.
enum Content { LoadingContent, EmptyContent, ListContent, TrendContent, CurveContent };

struct Choice
{
    QString label;
    QString value;
};

// "Curve" is this console's own third view: the balance over the trades.
const QList<Choice> kViews = {{QStringLiteral("Report"), QStringLiteral("report")},
                              {QStringLiteral("Trend"), QStringLiteral("trend")},
                              {QStringLiteral("Curve"), QStringLiteral("curve")}};
const QList<Choice> kKinds = {{QStringLiteral("Fixed Margin"), QStringLiteral("fixmargin")},
                              {QStringLiteral("Fixed Lot"), QStringLiteral("fixlot")},
                              {QStringLiteral("Cumilative"), QStringLiteral("cumilative")}};

bool isEquity(const QString &section)
{
    return section == u"EQUITY";
}

// One radio group; the checked button's value goes to `store`.
QHBoxLayout *radioGroup(const QList<Choice> &choices, const QString &name, QButtonGroup *group, QWidget *parent,
                        std::function<void(QString)> store)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    for (int i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices.at(i).label, parent);
        button->setObjectName(name + QLatin1Char('_') + choices.at(i).value);
        group->addButton(button, i);
        line->addWidget(button);
    }
    QObject::connect(group, &QButtonGroup::idClicked, parent,
                     [choices, store = std::move(store)](int id) { store(choices.at(id).value); });
    return line;
}

// Both bars of a scrolling area in the page's thin look.
void thinBars(QAbstractScrollArea *area)
{
    ThemeManager::setStyleRole(area->verticalScrollBar(), StyleRole::ThinScrollBar);
    ThemeManager::setStyleRole(area->horizontalScrollBar(), StyleRole::ThinScrollBar);
}

void check(QButtonGroup *group, const QList<Choice> &choices, const QString &value)
{
    for (int i = 0; i < choices.size(); ++i) {
        if (choices.at(i).value == value)
            group->button(i)->setChecked(true);
    }
}

// The summary's room: its least height below the list, the height below
// which it goes beside the list instead, and its width there.
constexpr int kSummaryMinimum = 80;
constexpr int kSummaryUseful = 200;
constexpr int kSummarySideWidth = 340;
constexpr int kComfortableTiles = 460;

} // namespace

TradeReportScreen::TradeReportScreen(TradeBookProvider &book, UiPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_book(book), m_prompts(prompts)
{
    setObjectName(QStringLiteral("tradeReportScreen"));
    setAccessibleName(QStringLiteral("TRADE REPORT"));

    m_chips = new ChipRow(segmentChips(), this);
    m_chips->setObjectName(QStringLiteral("sectionChips"));
    m_chips->setAccessibleName(QStringLiteral("Segment"));
    connect(m_chips, &ChipRow::chipTapped, this, &TradeReportScreen::chipTapped);

    auto *report = new QWidget(this);
    auto *reportLayout = new QVBoxLayout(report);
    reportLayout->setContentsMargins(0, 0, 0, 0);
    reportLayout->setSpacing(4);
    reportLayout->addWidget(buildDateRow());
    reportLayout->addWidget(buildRadioRow());
    // An empty report is told in the content area itself.
    m_status = new LoadStatusView(
        m_book.fetches(), {}, [this] { startFetch(m_book.selectedSectionType()); }, report);
    reportLayout->addWidget(m_status);
    // The list and the summary share the room through a splitter; the summary
    // scrolls on its own, so opening its statistics never pushes the list
    // below three trades.
    m_split = new QSplitter(Qt::Vertical, report);
    m_split->setObjectName(QStringLiteral("reportSplitter"));
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(8);
    m_split->addWidget(buildContent());
    m_split->addWidget(scrolling(buildSummary()));
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    reportLayout->addWidget(m_split, 1);
    m_split->installEventFilter(this);

    auto *noData = new QLabel(QStringLiteral("No Data Available"), this);
    noData->setObjectName(QStringLiteral("noDataAvailable"));
    noData->setAlignment(Qt::AlignCenter);
    ThemeManager::setStyleRole(noData, StyleRole::NoDataText);

    m_reportPanel = report;
    m_noData = noData;
    m_area = new QStackedWidget(this);
    m_area->addWidget(report);
    m_area->addWidget(noData);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 10);
    layout->setSpacing(10);
    layout->addWidget(m_chips);
    layout->addWidget(m_area, 1);

    // A new visit starts on today, both ends at this moment.
    const QDateTime now = TradeBookProvider::getFirstDate();
    m_book.updateDate(now, now);
    m_dates->showRange();

    connect(&m_book, &TradeBookProvider::changed, this, &TradeReportScreen::redraw);
    connect(&m_book.fetches(), &LoadState::changed, this, &TradeReportScreen::redraw);
    redraw();
    // Once the page is shown: the report of the chip kept selected (a chip
    // without a report fetches nothing).
    QTimer::singleShot(0, this, [this] { startFetch(m_book.selectedSectionType()); });
}

QWidget *TradeReportScreen::buildDateRow()
{
    auto *row = new QWidget(this);
    row->setFixedHeight(70);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_dates = new DateRangeFields(&m_book.range(), &m_prompts, row);
    m_search = new QToolButton(row);
    m_search->setObjectName(QStringLiteral("searchButton"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_search->setToolTip(QStringLiteral("Search"));
    m_search->setIcon(svgIcon(QStringLiteral(":/assets/images/searchicon.svg"), ColorManager::of(ColourRole::OnDark)));
    m_search->setIconSize(QSize(26, 26));
    m_search->setFixedSize(50, 70);
    m_search->setCursor(Qt::PointingHandCursor);
    ThemeManager::setStyleRole(m_search, StyleRole::OutlinedIconButton);
    m_search->setProperty("kavroPageSearch", true);
    connect(m_search, &QToolButton::clicked, this, &TradeReportScreen::search);
    layout->addWidget(m_dates, 1);
    layout->addWidget(m_search);
    return row;
}

QWidget *TradeReportScreen::buildRadioRow()
{
    m_radioRow = new QWidget(this);
    m_radioRow->setObjectName(QStringLiteral("radioRow"));
    ThemeManager::setStyleRole(m_radioRow, StyleRole::RadioRow);
    m_views = new QButtonGroup(m_radioRow);
    m_kinds = new QButtonGroup(m_radioRow);
    auto *layout = new QHBoxLayout(m_radioRow);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->addLayout(radioGroup(kViews, QStringLiteral("view"), m_views, m_radioRow,
                                 [this](QString value) { m_book.updateReportView(std::move(value)); }));
    layout->addStretch(1);
    layout->addLayout(radioGroup(kKinds, QStringLiteral("kind"), m_kinds, m_radioRow,
                                 [this](QString value) { m_book.updateReportType(std::move(value)); }));
    return m_radioRow;
}

QWidget *TradeReportScreen::buildContent()
{
    m_content = new QStackedWidget(this);
    m_content->setObjectName(QStringLiteral("reportContent"));

    auto *loading = new QWidget(m_content);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new QProgressBar(loading);
    spinner->setObjectName(QStringLiteral("reportLoading"));
    spinner->setAccessibleName(QStringLiteral("Loading the report"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 6);
    ThemeManager::setStyleRole(spinner, StyleRole::BusyBar);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);

    auto *empty = new EmptyWidget(m_content);
    empty->setObjectName(QStringLiteral("reportEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    m_empty = empty;

    m_tile = new PLReportContainer(this);
    m_model = new TradeListModel(m_book, this);
    m_list = new CardListView(m_tile, m_content);
    m_list->setObjectName(QStringLiteral("tradeList"));
    m_list->setAccessibleName(QStringLiteral("Trades"));
    m_list->setModel(m_model);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    thinBars(m_list); // the vertical one always shown, 10 wide

    m_content->insertWidget(LoadingContent, loading);
    m_content->insertWidget(EmptyContent, empty);
    m_content->insertWidget(ListContent, m_list);
    QString error;
    if (const ChartMakers *charts = ChartLoader::makers(&error)) {
        m_chart = charts->trend(m_content);
        m_curve = charts->balance(m_content);
        m_content->insertWidget(TrendContent, m_chart->widget());
        m_content->insertWidget(CurveContent, m_curve->widget());
    } else {
        m_content->insertWidget(TrendContent, ChartLoader::unavailable(error, m_content));
        m_content->insertWidget(CurveContent, ChartLoader::unavailable(error, m_content));
    }
    return m_content;
}

QWidget *TradeReportScreen::scrolling(QWidget *summary)
{
    m_summaryScroll = new QScrollArea(this);
    m_summaryScroll->setObjectName(QStringLiteral("summaryScroll"));
    m_summaryScroll->setWidgetResizable(true);
    m_summaryScroll->setFrameShape(QFrame::NoFrame);
    m_summaryScroll->setFocusPolicy(Qt::NoFocus); // Tab reaches the panel's own controls
    m_summaryScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ThemeManager::setStyleRole(m_summaryScroll, StyleRole::TransparentScroll);
    thinBars(m_summaryScroll);
    m_summaryScroll->setMinimumHeight(kSummaryMinimum);
    m_summaryScroll->setWidget(summary);
    return m_summaryScroll;
}

int TradeReportScreen::threeTrades() const
{
    const int row = m_tile->sizeHint(QStyleOptionViewItem(), QModelIndex()).height();
    return 3 * row + 2 * m_list->frameWidth();
}

bool TradeReportScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_split && event->type() == QEvent::Resize)
        arrangeSummary();
    return QWidget::eventFilter(watched, event);
}

void TradeReportScreen::arrangeSummary()
{
    // Below the list while the page is tall enough for three trades and a
    // useful part of the summary; beside it on a short window.
    const Qt::Orientation wanted =
        m_split->height() >= threeTrades() + kSummaryUseful ? Qt::Vertical : Qt::Horizontal;
    if (m_arranged && m_split->orientation() == wanted)
        return;
    m_arranged = true;
    m_split->setOrientation(wanted);
    m_summaryScroll->setMinimumHeight(wanted == Qt::Vertical ? kSummaryMinimum : 0);
    m_summaryScroll->setMinimumWidth(wanted == Qt::Horizontal ? kSummarySideWidth : 0);
    // Beside the list the summary is a column: its panels stack their figures.
    const bool narrow = wanted == Qt::Horizontal;
    m_totals->setNarrow(narrow);
    m_summary->setNarrow(narrow);
    m_more->setNarrow(narrow);
    const int total = wanted == Qt::Vertical ? m_split->height() : m_split->width();
    // Beside the list, the summary takes what the tiles leave beyond a comfortable width.
    const int side = std::max(kSummarySideWidth, total - kComfortableTiles);
    const int list = wanted == Qt::Vertical ? threeTrades() : total - side - m_split->handleWidth();
    m_split->setSizes({list, total - list - m_split->handleWidth()});
}

QWidget *TradeReportScreen::buildSummary()
{
    m_summaryArea = new QWidget(this);
    auto *layout = new QVBoxLayout(m_summaryArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *divider = new QFrame(m_summaryArea);
    divider->setFrameShape(QFrame::HLine);
    ThemeManager::setStyleRole(divider, StyleRole::Divider);
    m_totals = new TotalsCard(m_summaryArea);
    m_summary = new SummryContainer(m_summaryArea);
    m_more = new MoreStatisticsPanel(m_summaryArea);
    thinBars(m_more->dayTable());
    layout->addWidget(divider);
    layout->addWidget(m_totals);
    layout->addWidget(m_summary);
    layout->addWidget(m_more);
    // Room left over stays below the panels.
    layout->addStretch(1);
    return m_summaryArea;
}

int TradeReportScreen::countSelectedDates() const
{
    return m_book.range().countSelectedDates();
}

int TradeReportScreen::selectedDays() const
{
    return m_book.shownQuery() ? m_book.shownDays() : countSelectedDates();
}

void TradeReportScreen::search()
{
    if (m_dates->fromField()->text().isEmpty() || m_dates->toField()->text().isEmpty()) {
        m_prompts.notice({QStringLiteral("Please select Date")});
        return;
    }
    startFetch(m_book.selectedSectionType());
}

void TradeReportScreen::chipTapped(const QString &value)
{
    m_book.updateSelectedSecrionType(value);
    startFetch(value);
}

void TradeReportScreen::startFetch(const QString &section)
{
    if (!TradeBookProvider::hasReport(section))
        return;
    TradeBookProvider *book = &m_book;
    startBound(this, [book, section] { return book->fetchSection(section); });
}

QWidget *TradeReportScreen::_getReportWidget(const QString &section) const
{
    return TradeBookProvider::hasReport(section) ? m_reportPanel : m_noData;
}

QString TradeReportScreen::shownContent() const
{
    if (m_area->currentWidget() == m_noData)
        return QStringLiteral("none");
    static const QStringList names = {QStringLiteral("loading"), QStringLiteral("empty"), QStringLiteral("report"),
                                      QStringLiteral("trend"), QStringLiteral("curve")};
    return names.at(m_content->currentIndex());
}

void TradeReportScreen::redraw()
{
    const QString section = m_book.selectedSectionType();
    m_chips->setSelectedValue(section);
    m_area->setCurrentWidget(_getReportWidget(section));
    if (!TradeBookProvider::hasReport(section))
        return;
    if (m_book.tradeHistoryList().constData() != m_seenList || m_report == 0) {
        m_seenList = m_book.tradeHistoryList().constData();
        ++m_report;
    }

    const bool equity = isEquity(section);
    m_radioRow->setVisible(!equity);
    check(m_views, kViews, m_book.reportView());
    check(m_kinds, kKinds, m_book.reportType());
    // EQUITY always lists its trades, whatever view the indices use.
    const QString view = equity ? QStringLiteral("report") : m_book.reportView();
    if (m_book.isLoading())
        m_content->setCurrentIndex(LoadingContent);
    else if (m_book.tradeHistoryList().isEmpty())
        showEmpty();
    else if (view == u"trend")
        m_content->setCurrentIndex(TrendContent);
    else if (view == u"curve")
        m_content->setCurrentIndex(CurveContent);
    else
        m_content->setCurrentIndex(ListContent);
    feedCharts();

    // The summary: BANKNIFTY and NIFTY in the report view, also while a fetch
    // runs; EQUITY its totals only, once no fetch runs.
    const bool summary = equity ? !m_book.isLoading() : view == u"report";
    m_summaryScroll->setVisible(summary);
    if (summary)
        showSummary(!equity);
}

void TradeReportScreen::showEmpty()
{
    // Nothing found is said only of a report that came; a failed load has
    // no report to speak of, and the load status says why.
    const bool answered = m_book.fetches().hasValue() && !m_book.fetches().failure();
    m_empty->setText(answered ? m_book.emptyText() : QString());
    m_content->setCurrentIndex(EmptyContent);
}

void TradeReportScreen::showSummary(bool full)
{
    const JsonNumber totalPL = m_book.getTotalPL();
    m_totals->present(totalPL, m_book.getTotalPointsGain(), selectedDays());
    m_summary->setVisible(full);
    m_more->setVisible(full);
    if (!full)
        return;
    m_summary->present(m_book.tradeHistoryList(), toDouble(totalPL));
    m_more->present(m_book.tradeHistoryList());
}

// The module's objects: the cast only moves the pointer, so the page does not
// link the chart classes.
TradeTrendChart *TradeReportScreen::trendChart() const
{
    return static_cast<TradeTrendChart *>(m_chart);
}

BalanceCurve *TradeReportScreen::balanceCurve() const
{
    return static_cast<BalanceCurve *>(m_curve);
}

void TradeReportScreen::feedCharts()
{
    if (!m_chart)
        return;
    if (m_content->currentIndex() == TrendContent && m_chartReport != m_report) {
        m_chart->setTrades(m_book.tradeHistoryList());
        m_chartReport = m_report;
    }
    if (m_content->currentIndex() == CurveContent && m_curveReport != m_report) {
        m_curve->setTrades(m_book.tradeHistoryList());
        m_curveReport = m_report;
    }
}
