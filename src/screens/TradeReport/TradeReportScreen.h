#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class BalanceCurve;
class CardListView;
class ChipRow;
class DateRangeFields;
class MoreStatisticsPanel;
class PLReportContainer;
class QButtonGroup;
class QLabel;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class LoadStatusView;
class QToolButton;
class SummryContainer;
class TotalsCard;
class TradeBookProvider;
class TradeListModel;
class TradeTrendChart;
class TradesChart;
class UiPrompts;

// TRADE REPORT: the profit-and-loss report of the engine's trades for one
// instrument over a range of days. The instrument chips; for BANKNIFTY and
// NIFTY the date row, the view ("Report", "Trend", "Curve") and kind radio
// buttons, then the trade tiles with the summary, the trend chart or the
// balance curve; for EQUITY the date row, the tiles and the totals; for the
// other chips "No Data Available".
//
// The page is built afresh on every visit: the date fields go back to today
// and the report of the selected chip is fetched once the page is shown.
// The chip, the kind and the view stay in the holder.
class TradeReportScreen : public QWidget
{
    Q_OBJECT

public:
    TradeReportScreen(TradeBookProvider &book, UiPrompts &prompts, QWidget *parent = nullptr);

    // The number of days of the range: the divisor of "Avg point per day".
    int countSelectedDates() const;
    // The days the shown report covers: the report's own range, whatever
    // the fields say since (the fields' range before any report came).
    int selectedDays() const;

    ChipRow *chips() const { return m_chips; }
    DateRangeFields *dateFields() const { return m_dates; }
    QToolButton *searchButton() const { return m_search; }
    CardListView *listView() const { return m_list; }
    TradeListModel *listModel() const { return m_model; }
    // The charts the chart module made; null when it could not be loaded.
    TradeTrendChart *trendChart() const;
    BalanceCurve *balanceCurve() const;
    TotalsCard *totalsCard() const { return m_totals; }
    SummryContainer *summary() const { return m_summary; }
    MoreStatisticsPanel *moreStatistics() const { return m_more; }
    // What the report area shows now: "report", "trend", "curve", "loading",
    // "empty" or "none" ("No Data Available").
    QString shownContent() const;

    // What the search button does: fetches the chip's report, or asks for the dates.
    void search();
    // The report area of a section (a value of selectedSectionType): the date
    // row, radios, content and summary for BANKNIFTY, NIFTY and EQUITY (laid
    // out for the section by redraw()), "No Data Available" for the others.
    QWidget *_getReportWidget(const QString &section) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildDateRow();
    QWidget *buildRadioRow();
    QWidget *buildContent();
    QWidget *buildSummary();
    QWidget *scrolling(QWidget *summary);
    // The list's height for three whole trades.
    int threeTrades() const;
    void arrangeSummary();
    void chipTapped(const QString &value);
    void startFetch(const QString &section);
    void redraw();
    void showSummary(bool full);
    void showEmpty();
    void feedCharts();

    TradeBookProvider &m_book;
    UiPrompts &m_prompts;
    ChipRow *m_chips = nullptr;
    QStackedWidget *m_area = nullptr;
    QWidget *m_reportPanel = nullptr;
    QWidget *m_noData = nullptr;
    DateRangeFields *m_dates = nullptr;
    QToolButton *m_search = nullptr;
    QWidget *m_radioRow = nullptr;
    QButtonGroup *m_views = nullptr;
    QButtonGroup *m_kinds = nullptr;
    QLabel *m_empty = nullptr;
    LoadStatusView *m_status = nullptr;
    QStackedWidget *m_content = nullptr;
    CardListView *m_list = nullptr;
    TradeListModel *m_model = nullptr;
    PLReportContainer *m_tile = nullptr;
    TradesChart *m_chart = nullptr;
    TradesChart *m_curve = nullptr;
    QWidget *m_summaryArea = nullptr;
    QSplitter *m_split = nullptr;
    QScrollArea *m_summaryScroll = nullptr;
    bool m_arranged = false;
    TotalsCard *m_totals = nullptr;
    SummryContainer *m_summary = nullptr;
    MoreStatisticsPanel *m_more = nullptr;
    // Reports are counted as they arrive (a new list is a new report), so a
    // chart is fed only when it is shown with a report it has not drawn.
    const void *m_seenList = nullptr;
    quint64 m_report = 0;
    quint64 m_chartReport = 0;
    quint64 m_curveReport = 0;
};
