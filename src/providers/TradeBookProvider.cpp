#include "TradeBookProvider.h"

#include <QPointer>

#include "services/async/Clock.h"
#include "services/changes/UiPrompts.h"
#include "services/net/api_services.h"

#include <cmath>

namespace {

const QString kUserId = QStringLiteral("1");

// a + b, an integer while both are integers (a real past the integer range).
JsonNumber add(const JsonNumber &a, const JsonNumber &b)
{
    const auto *x = std::get_if<qint64>(&a);
    const auto *y = std::get_if<qint64>(&b);
    qint64 sum = 0;
    if (x && y && !__builtin_add_overflow(*x, *y, &sum))
        return sum;
    return toDouble(a) + toDouble(b);
}

JsonNumber sum(const QList<TradeHistoryModel> &trades, std::optional<JsonNumber> TradeHistoryModel::*field)
{
    JsonNumber total = qint64(0);
    for (const TradeHistoryModel &trade : trades) {
        if (const auto &value = trade.*field)
            total = add(total, *value);
    }
    return total;
}

QString describe(const TradeBookProvider::Query &query)
{
    return QStringLiteral("%1 from %2 to %3")
        .arg(query.section, DateRange::fieldText(query.from.date()), DateRange::fieldText(query.to.date()));
}

} // namespace

TradeBookProvider::TradeBookProvider(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
    m_trades.onStored([this](bool) { m_runningBalances = remainingAmounts(m_trades.value()); });
    connect(&m_trades, &LoadState::stored, this, &TradeBookProvider::changed);
}

int TradeBookProvider::shownDays() const
{
    const auto &query = m_trades.valueQuery();
    return query ? DateRange::countDays(query->from, query->to) : 0;
}

QString TradeBookProvider::emptyText() const
{
    const auto &query = m_trades.valueQuery();
    if (!query || !m_trades.value().isEmpty())
        return QString();
    return QStringLiteral("No trades for ") + describe(*query);
}

QDateTime TradeBookProvider::getFirstDate()
{
    return Clock::now();
}

QString TradeBookProvider::getFirstDateString()
{
    return DateRange::fieldText(getFirstDate().date());
}

void TradeBookProvider::updateDate(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    m_range.update(std::move(from), std::move(to));
}

void TradeBookProvider::updateIsLoading(bool value)
{
    if (value == m_isLoading)
        return;
    m_isLoading = value;
    Q_EMIT changed();
}

void TradeBookProvider::updateSelectedSecrionType(QString value)
{
    m_selectedSectionType = std::move(value);
    Q_EMIT changed();
}

void TradeBookProvider::updateReportType(QString value)
{
    m_reportType = std::move(value);
    Q_EMIT changed();
}

void TradeBookProvider::updateReportView(QString value)
{
    m_reportView = std::move(value);
    Q_EMIT changed();
}

void TradeBookProvider::updateTradeHistoryList(QList<TradeHistoryModel> trades)
{
    // Trades put in place by hand belong to what the fields ask for now.
    const QDateTime now = Clock::now();
    Query query{m_selectedSectionType, fromDate().value_or(now), toDate().value_or(now), m_reportType};
    const QString description = describe(query);
    m_trades.store(std::move(trades), std::move(query), description);
}

QCoro::Task<TradeApiData> TradeBookProvider::getTradeApiDAta() const
{
    const QDateTime now = Clock::now();
    TradeApiData data;
    data.userId = kUserId;
    data.fromDate = fromDate().value_or(now);
    data.toDate = toDate().value_or(now);
    data.reportType = m_reportType.isEmpty() ? QStringLiteral("fixmargin") : m_reportType;
    co_return data;
}

QCoro::Task<EquityTradeApiData> TradeBookProvider::getEquityTradeApiDAta() const
{
    const QDateTime now = Clock::now();
    EquityTradeApiData data;
    data.userId = kUserId;
    data.fromDate = fromDate().value_or(now);
    data.toDate = toDate().value_or(now);
    co_return data;
}

template<class Request>
QCoro::Task<void> TradeBookProvider::fetch(QCoro::Task<QList<TradeHistoryModel>> (*operation)(Request),
                                           Request request, QString section)
{
    Query query{std::move(section), request.fromDate, request.toDate, m_reportType};
    const QString description = describe(query);
    bool stored = false;
    // A page's own holder may be gone when the answer comes.
    const QPointer<TradeBookProvider> self(this);
    try {
        QCoro::Task<QList<TradeHistoryModel>> fetching = operation(std::move(request));
        stored = co_await m_trades.load(std::move(query), description, std::move(fetching));
    } catch (...) {
        if (self)
            updateIsLoading(false);
        throw;
    }
    if (stored) // else a newer fetch runs: its answer counts
        updateIsLoading(false);
}

QCoro::Task<void> TradeBookProvider::getTradeHistoryModelList()
{
    updateIsLoading(true);
    TradeApiData request = co_await getTradeApiDAta();
    co_await fetch(&api_services::getPLReports, std::move(request), QStringLiteral("BANKNIFTY"));
}

QCoro::Task<void> TradeBookProvider::getNifty50TradeHistoryList()
{
    updateIsLoading(true);
    TradeApiData request = co_await getTradeApiDAta();
    co_await fetch(&api_services::getNifty50PLReports, std::move(request), QStringLiteral("NIFTY"));
}

QCoro::Task<void> TradeBookProvider::getEquityTradeHistoryList()
{
    updateIsLoading(true);
    EquityTradeApiData request = co_await getEquityTradeApiDAta();
    co_await fetch(&api_services::getEquityPLReports, std::move(request), QStringLiteral("EQUITY"));
}

bool TradeBookProvider::hasReport(const QString &section)
{
    return section == u"BANKNIFTY" || section == u"NIFTY" || section == u"EQUITY";
}

QCoro::Task<void> TradeBookProvider::fetchSection(QString section)
{
    if (section == u"BANKNIFTY")
        co_await getTradeHistoryModelList();
    else if (section == u"NIFTY")
        co_await getNifty50TradeHistoryList();
    else if (section == u"EQUITY")
        co_await getEquityTradeHistoryList();
}

QCoro::Task<std::optional<QString>> TradeBookProvider::showCustomDatePicker(bool isFirstDate)
{
    return m_range.pickFieldText(m_prompts, isFirstDate);
}

JsonNumber TradeBookProvider::getTotalPL() const
{
    return sum(m_trades.value(), &TradeHistoryModel::PROFIT_LOSS);
}

JsonNumber TradeBookProvider::getTotalPointsGain() const
{
    return sum(m_trades.value(), &TradeHistoryModel::POINTS_GAIN);
}

void TradeBookProvider::forgetServerData()
{
    m_trades.discard();
}
