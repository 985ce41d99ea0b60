#pragma once

#include "models/CompanyMasterModel.h"
#include "models/ExpirydateMasterModel.h"
#include "models/HolidayMasterModel.h"
#include "models/LotSizeMasterModel.h"
#include "models/TradeDataModel.h"
#include "models/UserDetailsModel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <utility>

// The morning question "can the engine trade correctly today?" as a list of
// checks over the records the console already loads. Every check is a pure
// function of records and the moment: it says green, amber or red with a
// one-line reason, how many records are concerned and where they are fixed.
// Data that did not load makes its checks Unknown, never Green.

enum class Readiness {
    Green,   // nothing to do
    Amber,   // worth a look before the market opens
    Red,     // the engine will trade wrongly or not at all
    Unknown, // the records could not be loaded: nothing can be said
};

QString readinessName(Readiness status); // "GREEN", "AMBER", "RED", "UNKNOWN"

// Where a row's records are fixed, with those records in view.
struct ReadinessTarget
{
    enum class Page { None, UserReport, LtpTracker, Companies, Holidays, Expiries, LotSize };
    Page page = Page::None;
    QString instrument; // the CONFIGURATION instrument chip
    QStringList keys;   // the users (userKey) or companies (companyKey) concerned
};

struct ReadinessRow
{
    QString check; // "Market day", "Expiry NIFTY", ...
    Readiness status = Readiness::Unknown;
    QString reason;
    qsizetype count = 0; // the records concerned
    ReadinessTarget target;
};
Q_DECLARE_METATYPE(ReadinessRow)

// Records that were loaded, or why they were not.
template<class T>
struct Loaded
{
    std::optional<T> value;
    QString failure; // set when value is absent

    static Loaded of(T records) { return {std::move(records), {}}; }
    static Loaded failed(QString why) { return {std::nullopt, std::move(why)}; }
};

// What the operator tunes; kept in the preference file (ReadinessSettings).
struct ReadinessLimits
{
    double minimumMargin = 10000.0; // an automatic trader below this is flagged
    QTime openTradesBy{15, 15};     // India time after which an open trade is flagged
    int expiryHorizonDays = 7;      // the next expiry of a weekly index must lie within this

    friend bool operator==(const ReadinessLimits &, const ReadinessLimits &) = default;
};

// Everything the checks read, as loaded at one moment.
struct ReadinessInput
{
    QDateTime now;
    Loaded<QList<HolidayMasterModel>> holidays;
    QList<std::pair<QString, Loaded<QList<ExpirydateMasterModel>>>> expiries; // per index instrument
    QList<std::pair<QString, Loaded<LotSizeMasterModel>>> lotSizes;         // per instrument
    Loaded<QList<UserDetailsPtr>> users;
    Loaded<QList<TradeDataModel>> trades; // today's
    Loaded<QList<CompanyMasterModel>> companies;
};

namespace ReadinessChecks {

// The instruments whose expiries and lot sizes are checked: the weekly index
// options, and the lot sizes the CONFIGURATION page shows and edits.
QStringList expiryInstruments();
QStringList lotSizeInstruments();

// The Indian wall clock of a moment (UTC+05:30), whatever the machine's zone.
QDateTime indiaNow(const QDateTime &now);
// Weekdays 09:00 to 15:30 India time: when the checks re-run by themselves.
bool inMarketHours(const QDateTime &now);

// How the USER REPORT and ZEROZO DARARUD pages find a row's records again
// after a reload: the user id (the login id when there is none), and symbol
// with exchange.
QString userKey(const UserDetailsModel &user);
QString companyKey(const CompanyMasterModel &company);

// Today (India) is a weekday and not a listed holiday; if not, names the next
// trading day. The engine does not trade on a closed market.
ReadinessRow marketDay(const Loaded<QList<HolidayMasterModel>> &holidays, QDate today);

// The next expiry of an index instrument exists within the horizon, does not
// fall on a weekend or holiday (the engine would roll to a day with no
// market) and is entered once; later expiries on a closed day are amber.
ReadinessRow expiry(const QString &instrument, const Loaded<QList<ExpirydateMasterModel>> &expiries,
                    const Loaded<QList<HolidayMasterModel>> &holidays, QDate today, int horizonDays);

// The lot size is a whole number above zero and the maximum quantity a
// multiple of it: the engine sizes every order in lots up to that maximum.
ReadinessRow lotSize(const QString &instrument, const Loaded<LotSizeMasterModel> &lot);

// Users trading automatically (any switch on) whose subscription is not
// running, by the USER REPORT card's own test: the engine would trade for
// someone who no longer pays.
ReadinessRow endedSubscriptions(const Loaded<QList<UserDetailsPtr>> &users, const QDateTime &now);
// Users trading automatically who did not log in today (the card's test): the
// engine needs the day's broker session.
ReadinessRow staleLogins(const Loaded<QList<UserDetailsPtr>> &users, const QDateTime &now);
// Users trading automatically with a margin under the limit: orders would be refused.
ReadinessRow lowMargins(const Loaded<QList<UserDetailsPtr>> &users, double minimumMargin);
// Users with an allocation % that is not a number from 0 to 100 (absent
// counts as 0, as it is sent): the engine cannot size their orders.
ReadinessRow badAllocations(const Loaded<QList<UserDetailsPtr>> &users);

// Today's trades so far; trades still open after the time of day the
// operator set are red, no trade during market hours of a trading day amber.
ReadinessRow todaysTrades(const Loaded<QList<TradeDataModel>> &trades, const QDateTime &now, QTime openTradesBy,
                          bool tradingDay);

// The equity list is not empty, and no symbol is listed twice on one exchange.
ReadinessRow companiesListed(const Loaded<QList<CompanyMasterModel>> &companies);
ReadinessRow duplicateCompanies(const Loaded<QList<CompanyMasterModel>> &companies);

// Every check above, in the page's order.
QList<ReadinessRow> runAll(const ReadinessInput &input, const ReadinessLimits &limits);

// A switch of the user is on.
bool tradesAutomatically(const UserDetailsModel &user);

} // namespace ReadinessChecks
