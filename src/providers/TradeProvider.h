#pragma once

#include "LoadState.h"
#include "models/OptionPriceModel.h"
#include "models/TradeDataModel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTime>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class UiPrompts;

// Shared state of the LTP TRACKER page: the trades of one day, the
// instrument and time window chosen for the price chart, and the option
// prices of the last generated window. It lives as long as the application,
// so the window, the prices and the highlighted tile survive page changes.
// Every change ends with changed().
class TradeProvider : public QObject
{
    Q_OBJECT

public:
    // The times a tile tap took over from its trade.
    struct WindowTaken
    {
        bool from = false;
        bool to = false;
    };

    explicit TradeProvider(UiPrompts *prompts, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

    // What a price load asked for: the prices belong to one instrument and window.
    struct PriceQuery
    {
        QString instrument;
        QDateTime from;
        QDateTime to;
    };

    // The trades of the shown day, in the order the back end sent them.
    const QList<TradeDataModel> &tradeList() const { return m_days.value(); }
    // The day those trades belong to; unset until a day has been loaded.
    const std::optional<QDate> &tradeListDay() const { return m_days.valueQuery(); }
    // The loads of the day's trades and of the prices: busy, what the shown
    // value belongs to, the newest one's failure.
    const LoadState &dayFetches() const { return m_days; }
    const LoadState &priceFetches() const { return m_prices; }
    const std::optional<PriceQuery> &shownPriceQuery() const { return m_prices.valueQuery(); }
    // "No trades on dd-MM-yyyy" / "No prices of <instrument> from HH:mm to
    // HH:mm" when the shown answer is empty; the empty text otherwise.
    QString emptyDayText() const;
    QString emptyPriceText() const;
    // The distinct instruments of tradeList, in the order of their first trade.
    const QStringList &instrumentList() const { return m_instrumentList; }
    const std::optional<QString> &selectedInstrument() const { return m_selectedInstrument; }
    const std::optional<QDateTime> &selectedDate() const { return m_selectedDate; }
    const std::optional<QDateTime> &fromTime() const { return m_fromTime; }
    const std::optional<QDateTime> &toTime() const { return m_toTime; }
    const std::optional<int> &selectedTradeIndex() const { return m_selectedTradeIndex; }
    const QList<OptionPriceModel> &optionPriceList() const { return m_prices.value(); }
    bool isLoader() const { return m_isLoader; }
    bool isVisible() const { return m_isVisible; }

    // Loads the trades of the day. The instrument list empties at once; the
    // trade list keeps the previous day's trades until the answer arrives.
    // Only the newest of overlapping loads counts. A failure keeps the
    // previous trades (and their instruments) with the day they belong to,
    // is recorded in dayFetches() and propagates.
    QCoro::Task<void> getTradeData(QDateTime day);
    void updateTradeData(QList<TradeDataModel> trades);
    void getInstrumentDropdown();

    // Loads the prices of the window (fromTime to toTime) of the selected
    // instrument, the empty text when none is selected; sends nothing while
    // either time is unset. Only the newest of overlapping loads counts; its
    // end, whatever the outcome, stops the loader. A failure keeps the prices,
    // hides the chart, is recorded in priceFetches() and propagates.
    QCoro::Task<void> getOptionPrice();

    void updateIsLoader(bool isLoader);         // notifies always
    void updateIsVisible(bool isVisible);       // notifies only on a change
    void updateSelectedTread(int index);
    void updateToDate(QDateTime toTime);
    void setFromTime(QDateTime fromTime);
    void setSelectedInstrument(std::optional<QString> instrument);
    void setSelectedDate(QDateTime day);
    void setInstrumentList(QStringList instruments);

    // The duration from the from time of day to the to time of day, hours
    // and minutes only: negative when to is earlier in the day than from.
    static std::chrono::minutes calculateTimeDifference(const QDateTime &from, const QDateTime &to);
    // The hour and minute of the date-time.
    static QTime getTimeOfDay(const QDateTime &moment);
    // A local date-time on the day with the hour and minute of the time (seconds 0).
    static QDateTime combineDateTime(QTime time, const QDateTime &day);
    // Windows shorter than this may be generated.
    static constexpr std::chrono::minutes kLongestWindow{60};

    // The day picker, from 1 January 2000 up to today. A picked day empties
    // the instrument list and the selected instrument and becomes
    // selectedDate; the caller then loads its trades. Gives the picked day,
    // or nothing when the picker was closed without a choice.
    QCoro::Task<std::optional<QDate>> selectDateNow();
    // The time pickers: the picked time joined to selectedDate becomes
    // fromTime (or toTime). True when a time was picked.
    QCoro::Task<bool> fromselectTime();
    QCoro::Task<bool> toselectTime();

    // The tap on the tile at `index`: highlights it, hides the chart until
    // the next "Generate", takes over the trade's instrument and, shifted to
    // Indian time, its entry time as fromTime and its exit time as toTime.
    // An open trade leaves toTime as it was; a trade without a readable
    // entry time changes neither time.
    WindowTaken selectTrade(int index);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<std::optional<QTime>> pickTime(const std::optional<QDateTime> &current);

    UiPrompts *m_prompts;
    Loadable<QList<TradeDataModel>, QDate> m_days;
    Loadable<QList<OptionPriceModel>, PriceQuery> m_prices;
    QStringList m_instrumentList;
    std::optional<QString> m_selectedInstrument;
    std::optional<QDateTime> m_selectedDate;
    std::optional<QDateTime> m_fromTime;
    std::optional<QDateTime> m_toTime;
    std::optional<int> m_selectedTradeIndex;
    bool m_isLoader = false;
    bool m_isVisible = false;
};
