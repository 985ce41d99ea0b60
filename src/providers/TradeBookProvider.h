#pragma once

#include "DateRange.h"
#include "LoadState.h"
#include "models/EquityTradeApiData.h"
#include "models/decode/JsonNumber.h"
#include "models/TradeApiData.h"
#include "models/TradeHistoryModel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class UiPrompts;

// Shared state of the TRADE REPORT page: the report kind, view, instrument
// and range, and the trades of the report shown, with the figures the page
// shows about them. It lives as long as the application, so the choices and
// the report are still there when the operator comes back to the page.
// Every change that the page shows ends with changed().
class TradeBookProvider : public QObject
{
    Q_OBJECT

public:
    // The balance a report starts from: the tiles' running balance, the ROI
    // and the colour of a balance are taken against it.
    static constexpr double startingBalance = 100000.0;

    explicit TradeBookProvider(UiPrompts *prompts, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

    // What a report was asked for: its trades belong to it, and figures per
    // day count the days of this range, not of the fields edited since.
    struct Query
    {
        QString section;
        QDateTime from;
        QDateTime to;
        QString reportType;
    };

    const QList<TradeHistoryModel> &tradeHistoryList() const { return m_trades.value(); }
    // The running balance after each trade of tradeHistoryList, worked out
    // once per list (the same figures as getRemainingAmount of each index).
    const QList<double> &runningBalances() const { return m_runningBalances; }
    bool isLoading() const { return m_isLoading; }
    const QString &reportType() const { return m_reportType; }
    const QString &reportView() const { return m_reportView; }
    const QString &selectedSectionType() const { return m_selectedSectionType; }
    const std::optional<QDateTime> &fromDate() const { return m_range.from(); }
    const std::optional<QDateTime> &toDate() const { return m_range.to(); }
    DateRange &range() { return m_range; }
    // The report fetches: busy, the query the report belongs to, the newest one's failure.
    const LoadState &fetches() const { return m_trades; }
    const std::optional<Query> &shownQuery() const { return m_trades.valueQuery(); }
    // The days of the report shown (0 before the first report).
    int shownDays() const;
    // "No trades for BANKNIFTY from 01-11-2026 to 30-11-2026" when the report
    // shown is empty; the empty text otherwise.
    QString emptyText() const;

    // The present moment, and today as the date fields show it ("dd-MM-yyyy").
    static QDateTime getFirstDate();
    static QString getFirstDateString();

    // Stores each end that is given; an omitted end stays. Does not notify.
    void updateDate(std::optional<QDateTime> from = std::nullopt, std::optional<QDateTime> to = std::nullopt);
    // Stores and notifies, only when the value changes.
    void updateIsLoading(bool value);
    void updateSelectedSecrionType(QString value);
    // The radio buttons: store and notify; neither fetches.
    void updateReportType(QString value);
    void updateReportView(QString value);
    // Replaces the report and notifies.
    void updateTradeHistoryList(QList<TradeHistoryModel> trades);

    // The request records, with "now" for an unset end of the range.
    QCoro::Task<TradeApiData> getTradeApiDAta() const;
    QCoro::Task<EquityTradeApiData> getEquityTradeApiDAta() const;

    // The reports of BANKNIFTY, NIFTY and EQUITY. The newest fetch's answer
    // becomes the report and ends the loading; an older one is dropped. A
    // failed newest fetch keeps the report, ends the loading, is recorded in
    // fetches() and propagates.
    QCoro::Task<void> getTradeHistoryModelList();
    QCoro::Task<void> getNifty50TradeHistoryList();
    QCoro::Task<void> getEquityTradeHistoryList();
    // Whether a section (a value of selectedSectionType) has a report to fetch.
    static bool hasReport(const QString &section);
    // The fetch of that section's report; nothing for a section without one.
    QCoro::Task<void> fetchSection(QString section);

    // Asks for the From day (isFirstDate) or the To day with the range's
    // limits and applies it; gives the picked day as "dd-MM-yyyy", or nothing
    // when the picker was closed without a choice.
    QCoro::Task<std::optional<QString>> showCustomDatePicker(bool isFirstDate = false);

    // The balance after the trade at `index`: the starting balance plus the
    // PROFIT/LOSS of the trades 0..index (an absent value counts as 0). The
    // trade at 0 is always added.
    static double getRemainingAmount(const QList<TradeHistoryModel> &trades, qsizetype index);
    // The same for every index in one pass.
    static QList<double> remainingAmounts(const QList<TradeHistoryModel> &trades);

    // Sums over tradeHistoryList: integers while every value is an integer.
    JsonNumber getTotalPL() const;
    JsonNumber getTotalPointsGain() const;
    // Trades whose PROFIT/LOSS is negative (minus zero included; absent is 0).
    static int getnegetiveTreadcount(const QList<TradeHistoryModel> &trades);
    // All the other trades (a PROFIT/LOSS of 0, or none, counts here).
    static int getpositiveTradeCount(const QList<TradeHistoryModel> &trades);
    // positive / total * 100; 0 for an empty report (never NaN).
    static double getWinRate(int total, int positive);
    // (W - |L|) / (W + |L|) * 100, W and L the PROFIT/LOSS of the trades with
    // POINTS GAIN not negative and negative; 0 where that is not a number.
    static double getpercentpointgain(const QList<TradeHistoryModel> &trades);
    // The return on the starting balance, in %.
    static double roi(double totalPL);

Q_SIGNALS:
    void changed();

private:
    template<class Request>
    QCoro::Task<void> fetch(QCoro::Task<QList<TradeHistoryModel>> (*operation)(Request), Request request,
                            QString section);

    UiPrompts *m_prompts;
    Loadable<QList<TradeHistoryModel>, Query> m_trades;
    DateRange m_range;
    QList<double> m_runningBalances;
    bool m_isLoading = true;
    QString m_reportType = QStringLiteral("fixmargin");
    QString m_reportView = QStringLiteral("report");
    QString m_selectedSectionType = QStringLiteral("BANKNIFTY");
};
