/*
 * Keeps the choices made on the price chart page and runs the two loads behind it, one for the
 * trades of a day and one for the prices of a time window. Tapping a trade or using the pickers
 * fills in the instrument and the times, and getOptionPrice turns these into a query. Storing
 * trades rebuilds the instrument list from them, so that list is derived data. The setters emit
 * changed() themselves, so a method that calls several of them notifies several times, and
 * listeners can see the states in between.
 */
#include "TradeProvider.h"

#include <QPointer>

#include "models/decode/IsoDateTime.h"
#include "services/async/Clock.h"
#include "services/changes/UiPrompts.h"
#include "services/net/api_services.h"

namespace {

QString dayText(QDate day)
{
    return day.toString(Qt::ISODate); // "yyyy-MM-dd"
}

QString describeDay(QDate day)
{
    return QStringLiteral("the trades of %1").arg(day.toString(QStringLiteral("dd-MM-yyyy")));
}

QString describePrices(const TradeProvider::PriceQuery &query)
{
    // The arguments go in through one arg() call, so a "%2" inside an instrument name is not taken
    // for a placeholder.
    return QStringLiteral("the prices of %1 from %2 to %3")
        .arg(query.instrument.isEmpty() ? QStringLiteral("no instrument") : query.instrument,
             query.from.toString(QStringLiteral("HH:mm")), query.to.toString(QStringLiteral("HH:mm")));
}

} // namespace

TradeProvider::TradeProvider(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
    // Ties the instrument list to the stored trades, so getTradeData needs no rebuild of its own
    // after a successful load. The rebuild emits changed() through setInstrumentList.
    m_days.onStored([this](bool) { getInstrumentDropdown(); });
    connect(&m_days, &LoadState::stored, this, &TradeProvider::changed);
    connect(&m_prices, &LoadState::stored, this, &TradeProvider::changed);
}

QString TradeProvider::emptyDayText() const
{
    // Two cases give the empty text: no day has been loaded yet, or the day has trades. Only an
    // answer that arrived empty is worth a message.
    const auto &day = m_days.valueQuery();
    if (!day || !m_days.value().isEmpty())
        return QString();
    return QStringLiteral("No trades on %1").arg(day->toString(QStringLiteral("dd-MM-yyyy")));
}

QString TradeProvider::emptyPriceText() const
{
    const auto &query = m_prices.valueQuery();
    if (!query || !m_prices.value().isEmpty())
        return QString();
    return LoadState::noneOf(describePrices(*query));
}

QCoro::Task<void> TradeProvider::getTradeData(QDateTime day)
{
    // Emptied before the request starts, so the instruments of the previous day can't be chosen
    // while the new day loads.
    setInstrumentList({});
    const QDate date = day.date();
    // A page's own holder may be gone when the answer comes.
    const QPointer<TradeProvider> self(this);
    try {
        // A QCoro task starts running when it is called, so the fetch is already under way when
        // m_days.load takes it over.
        QCoro::Task<QList<TradeDataModel>> fetching = api_services::getTradeDataBydate(dayText(date));
        co_await m_days.load(date, describeDay(date), std::move(fetching));
    } catch (...) {
        if (self)
            getInstrumentDropdown(); // the drop-down offers what the list shows
        throw;
    }
}

void TradeProvider::updateTradeData(QList<TradeDataModel> trades)
{
    // Trades put in place by hand belong to the day they were said to be of.
    const QDate day = m_days.valueQuery().value_or(m_selectedDate ? m_selectedDate->date() : QDate());
    m_days.store(std::move(trades), day, describeDay(day));
}

void TradeProvider::getInstrumentDropdown()
{
    // Linear search keeps the order of first appearance: trades in A, B, A give the list A, B.
    // Trades without an instrument share one empty entry.
    QStringList instruments;
    for (const TradeDataModel &trade : m_days.value()) {
        const QString instrument = trade.instrument.value_or(QString());
        if (!instruments.contains(instrument))
            instruments.append(instrument);
    }
    setInstrumentList(std::move(instruments));
}

QCoro::Task<void> TradeProvider::getOptionPrice()
{
    // Returns without touching the loader flag. This method only ever lowers that flag; raising it
    // is up to the caller.
    if (!m_fromTime || !m_toTime)
        co_return;
    PriceQuery query{m_selectedInstrument.value_or(QString()), *m_fromTime, *m_toTime};
    // Has to be built before the query is moved into load() below.
    const QString description = describePrices(query);
    bool stored = false;
    try {
        QCoro::Task<QList<OptionPriceModel>> fetching =
            api_services::getTradePrice(m_selectedInstrument.value_or(QString()), *m_fromTime, *m_toTime);
        stored = co_await m_prices.load(std::move(query), description, std::move(fetching));
    } catch (const RequestAborted &) {
        // An aborted request stops the loader but leaves the chart's visibility alone, unlike the
        // failures handled next.
        updateIsLoader(false);
        throw;
    } catch (const std::exception &) {
        // The chart would show another window's prices under this window's times.
        updateIsVisible(false);
        updateIsLoader(false);
        throw;
    }
    if (stored) // else a newer load is still running and ends the loader
        updateIsLoader(false);
}

void TradeProvider::updateIsLoader(bool isLoader)
{
    m_isLoader = isLoader;
    Q_EMIT changed();
}

void TradeProvider::updateIsVisible(bool isVisible)
{
    if (m_isVisible == isVisible)
        return;
    m_isVisible = isVisible;
    Q_EMIT changed();
}

void TradeProvider::updateSelectedTread(int index)
{
    m_selectedTradeIndex = index;
    Q_EMIT changed();
}

void TradeProvider::updateToDate(QDateTime toTime)
{
    m_toTime = std::move(toTime);
    Q_EMIT changed();
}

void TradeProvider::setFromTime(QDateTime fromTime)
{
    m_fromTime = std::move(fromTime);
    Q_EMIT changed();
}

void TradeProvider::setSelectedInstrument(std::optional<QString> instrument)
{
    m_selectedInstrument = std::move(instrument);
    Q_EMIT changed();
}

void TradeProvider::setSelectedDate(QDateTime day)
{
    m_selectedDate = std::move(day);
    Q_EMIT changed();
}

void TradeProvider::setInstrumentList(QStringList instruments)
{
    m_instrumentList = std::move(instruments);
    Q_EMIT changed();
}

std::chrono::minutes TradeProvider::calculateTimeDifference(const QDateTime &from, const QDateTime &to)
{
    // Both dates are ignored. From 09:15 to 10:05 gives (10 - 9) * 60 + 5 - 15 = 50 minutes; from
    // 23:50 to 00:10 gives -1420, not 20.
    const QTime start = getTimeOfDay(from);
    const QTime end = getTimeOfDay(to);
    return std::chrono::minutes((end.hour() - start.hour()) * 60 + end.minute() - start.minute());
}

QTime TradeProvider::getTimeOfDay(const QDateTime &moment)
{
    const QTime time = moment.time();
    return QTime(time.hour(), time.minute());
}

QDateTime TradeProvider::combineDateTime(QTime time, const QDateTime &day)
{
    // The result is in local time whatever time spec the day has; only its calendar date is used.
    return QDateTime(day.date(), QTime(time.hour(), time.minute()), Qt::LocalTime);
}

QCoro::Task<std::optional<QDate>> TradeProvider::selectDateNow()
{
    const QDate today = Clock::now().date();
    const QDate initial = m_selectedDate ? m_selectedDate->date() : today;
    QCoro::Task<std::optional<QDate>> picking = m_prompts->pickDate(initial, QDate(2000, 1, 1), today);
    const std::optional<QDate> picked = co_await std::move(picking);
    // Closing the picker leaves the date, the instrument and the list as they were.
    if (!picked)
        co_return std::nullopt;
    // The old instruments and the selection go before the new date is set. Each setter emits
    // changed(), so in the other order a listener would see the new day with the old day's
    // instrument.
    setInstrumentList({});
    setSelectedInstrument(std::nullopt);
    setSelectedDate(QDateTime(*picked, QTime(0, 0), Qt::LocalTime));
    co_return picked;
}

QCoro::Task<std::optional<QTime>> TradeProvider::pickTime(const std::optional<QDateTime> &current)
{
    // The picker opens at the time already chosen, or at the present time when there is none, with
    // the seconds cut off. This is no coroutine itself: it hands on the task of the prompt.
    const QTime initial = getTimeOfDay(current.value_or(Clock::now()));
    return m_prompts->pickTime(initial);
}

QCoro::Task<bool> TradeProvider::fromselectTime()
{
    QCoro::Task<std::optional<QTime>> picking = pickTime(m_fromTime);
    const std::optional<QTime> picked = co_await std::move(picking);
    if (!picked)
        co_return false;
    // The selected date is read after the picker closes, so the time joins the day selected at
    // that moment, or today when none is.
    setFromTime(combineDateTime(*picked, m_selectedDate.value_or(Clock::now())));
    co_return true;
}

QCoro::Task<bool> TradeProvider::toselectTime()
{
    QCoro::Task<std::optional<QTime>> picking = pickTime(m_toTime);
    const std::optional<QTime> picked = co_await std::move(picking);
    if (!picked)
        co_return false;
    updateToDate(combineDateTime(*picked, m_selectedDate.value_or(Clock::now())));
    co_return true;
}

TradeProvider::WindowTaken TradeProvider::selectTrade(int index)
{
    // An index outside the list changes nothing and reports that neither time was taken.
    if (index < 0 || index >= m_days.value().size())
        return {};
    // A copy, not a reference: the setters below emit changed(), and a listener that replaced the
    // trade list would leave a reference dangling.
    const TradeDataModel trade = m_days.value().at(index);
    updateSelectedTread(index);
    updateIsVisible(false);
    setSelectedInstrument(trade.instrument);
    // The highlight, the hidden chart and the instrument are already set at this point, so they
    // apply even to a trade whose times can't be used.
    const std::optional<QDateTime> entry = parseOptionalDateTime(trade.entry_time);
    if (!entry)
        return {};
    setFromTime(indianWallClock(*entry));
    const std::optional<QDateTime> exit = parseOptionalDateTime(trade.exit_time);
    if (!exit)
        return {.from = true};
    updateToDate(indianWallClock(*exit));
    return {.from = true, .to = true};
}

void TradeProvider::forgetServerData()
{
    m_days.discard();
    m_prices.discard();
}
