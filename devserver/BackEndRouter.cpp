/*
 * Answers the trading service's REST calls out of the DemoStore. handle() splits the path into an
 * operation name, a token and arguments, and compares the token; route() then picks the operation
 * by name, method and number of arguments. The handlers check their input completely before they
 * touch the store, so a refused request changes nothing. Store methods that report whether a row
 * was found go through doneOrNotFound(), which turns that into success or 404. The router keeps no
 * state of its own between calls: data lives in the store, scripted faults in the FaultTable.
 */
#include "BackEndRouter.h"

#include "DemoStore.h"
#include "DemoTime.h"
#include "FaultTable.h"

#include <QDateTime>

#include <optional>

namespace {

using Json = nlohmann::ordered_json;

HttpReply badRequest(const QString &why)
{
    return HttpReply::error(400, why);
}

HttpReply notFound()
{
    return HttpReply::error(404, QStringLiteral("not found"));
}

// A change that found its row is done; one that did not is 404.
HttpReply doneOrNotFound(bool found, const QString &message)
{
    return found ? HttpReply::done(message) : notFound();
}

// Stricter than toLongLong(), which also takes surrounding spaces and a plus sign: "12" gives 12
// and "-3" gives -3, while " 12", "+12", "1.5" and an empty text give nullopt. The sign is left to
// the caller, so a handler that needs a positive number must test for it.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || text.trimmed() != text || text.startsWith(u'+'))
        return std::nullopt;
    return value;
}

// The request body as a JSON object, or nullopt when it is not one.
std::optional<Json> bodyObject(const HttpCall &call)
{
    // The false turns off exceptions: text that does not parse, an empty body included, comes back
    // as a discarded value, which is not an object and so ends as nullopt below.
    Json body = Json::parse(call.body.toStdString(), nullptr, false);
    if (!body.is_object())
        return std::nullopt;
    return body;
}

// A missing key and a value of another type both give nullopt, so 5 is not accepted where "5" is
// expected. An empty string is a value here; callers that need content add nonEmpty().
std::optional<QString> textMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Text made only of spaces counts as empty. The trimming serves the test alone: callers pass the
// text on with its spaces.
bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty();
}

QString now()
{
    return DemoTime::isoUtc(QDateTime::currentDateTimeUtc());
}

// Keys of the auto-trade settings map and the user keys they set.
struct AutoKey
{
    const char *sent;
    const char *user;
    bool isSwitch;
};
// autoTrade() demands every key of this table, so a row added here becomes a required member of
// the request. Switch rows take the integers 0 or 1, the others a string: "BNIsAuto": 1 is stored
// as "isAuto": 1, and "BNPercent": "25" as "BANKNIFTY": "25".
constexpr AutoKey kAutoKeys[] = {
    {"BNIsAuto", "isAuto", true},       {"NIsAuto", "isNiftyOn", true},   {"NFIsAuto", "isFinNiftyOn", true},
    {"MCIsAuto", "isMidCapOn", true},   {"EQIsAuto", "isEquityOn", true}, {"BNPercent", "BANKNIFTY", false},
    {"NPercent", "NIFTY", false},       {"NFPercent", "NIFTYFIN", false}, {"MCPercent", "MIDCAP", false},
    {"EQPercent", "EQUITY", false},
};

} // namespace

// The store and the fault table are held by reference and must outlive the router; the token and
// cookie are its own copies.
BackEndRouter::BackEndRouter(DemoStore &store, FaultTable &faults, QString token, QString cookie)
    : m_store(store), m_faults(faults), m_token(std::move(token)), m_cookie(std::move(cookie))
{
}

// The path reads name, token, arguments: /holiday/<token>/7 gives the name "holiday" and the one
// argument "7". The token is compared before the name is looked at, so an unknown operation with a
// wrong token gives 401, not 404. A path without a second segment has no token to compare and
// gives 404.
HttpReply BackEndRouter::handle(const HttpCall &call)
{
    QStringList segments = call.segments();
    if (segments.size() < 2 || segments[0].isEmpty())
        return notFound();
    const QString name = segments.takeFirst();
    const QString token = segments.takeFirst();
    if (token != m_token)
        return HttpReply::error(401, QStringLiteral("invalid token"));
    return route(call, name, segments);
}

// A branch is taken only when name, method and argument count fit together. A known name with the
// wrong method or one argument too many therefore falls through to the 404 at the end; there is no
// separate answer for a wrong method.
HttpReply BackEndRouter::route(const HttpCall &call, const QString &name, const Args &args)
{
    const QByteArray &method = call.method;
    const bool get = method == "GET";
    // The store supplies this body complete, so it goes out as it is instead of through
    // HttpReply::data().
    if (name == u"allusers" && get && args.isEmpty())
        return HttpReply{200, m_store.usersAnswer()};
    if (name == u"userLoginHistory" && get && args.size() == 3) {
        // The parsed days serve only as a check; the store is given the texts as they came.
        const auto from = DemoTime::parseDay(args[1]);
        const auto to = DemoTime::parseDay(args[2]);
        if (!from || !to)
            return badRequest(QStringLiteral("dates must be yyyy-MM-dd"));
        return HttpReply::data(m_store.logins(args[0], args[1], args[2]));
    }
    if (name == u"gettradedatabydate" && get && args.size() == 1) {
        if (!DemoTime::parseDay(args[0]))
            return badRequest(QStringLiteral("date must be yyyy-MM-dd"));
        return HttpReply::data(m_store.dayTrades(args[0]));
    }
    // The next three names carry several operations each, so their handlers sort out method and
    // argument count themselves.
    if (name == u"holiday")
        return holidays(method, args);
    if (name == u"expiry_date")
        return expiryDates(method, args);
    if (name == u"lot_size")
        return lotSizes(method, args);
    if (name == u"companyList" && get && args.isEmpty())
        return HttpReply::data(m_store.companies());
    // These operations take their input from a JSON body although they arrive as GET, and that
    // includes the three that change companies. The same name sent as POST ends in 404.
    if (args.isEmpty() && get) {
        if (name == u"trendReport")
            return plReport(call, QStringLiteral("BANKNIFTY"), true);
        if (name == u"getNiftyFiftyTradeData")
            return plReport(call, QStringLiteral("NIFTY"), true);
        if (name == u"getEquityTrade")
            return plReport(call, QStringLiteral("EQUITY"), false);
        if (name == u"getTradePrice")
            return tradePrice(call);
        if (name == u"insertCompanyData" || name == u"updateCompanyData" || name == u"deleteCompanyData")
            return companyChange(name, call);
    }
    if (name == u"common_message" || name == u"user_message" || name == u"location")
        return userChange(method, name, args);
    if (name == u"auto_trade" && method == "POST" && args.isEmpty())
        return autoTrade(call);
    if (name == u"__faults" && args.isEmpty())
        return faults(call);
    return notFound();
}

// GET lists, POST takes day and name, PUT takes id, day and name, DELETE takes an id. The argument
// count is tested first, so args[n] is in range in each branch.
HttpReply BackEndRouter::holidays(const QByteArray &method, const Args &args)
{
    if (method == "GET" && args.isEmpty())
        return HttpReply::data(m_store.holidays());
    if (method == "POST" && args.size() == 2) {
        const auto day = DemoTime::parseDay(args[0]);
        if (!day || args[1].trimmed().isEmpty())
            return badRequest(QStringLiteral("a holiday needs a yyyy-MM-dd date and a name"));
        // The day is stored as the moment indianMidnight() gives for it, not as the text received;
        // the update below and the expiry dates do the same, which keeps stored dates comparable.
        m_store.addHoliday(DemoTime::indianMidnight(*day), args[1]);
        return HttpReply::done(QStringLiteral("Holiday inserted"));
    }
    if (method == "PUT" && args.size() == 3) {
        const auto id = wholeNumber(args[0]);
        const auto day = DemoTime::parseDay(args[1]);
        if (!id || !day || args[2].trimmed().isEmpty())
            return badRequest(QStringLiteral("a holiday needs an id, a yyyy-MM-dd date and a name"));
        // The update runs while the arguments are evaluated, and its result picks between the
        // message and 404.
        return doneOrNotFound(m_store.updateHoliday(*id, DemoTime::indianMidnight(*day), args[2]),
                              QStringLiteral("Holiday updated"));
    }
    if (method == "DELETE" && args.size() == 1) {
        const auto id = wholeNumber(args[0]);
        if (!id)
            return badRequest(QStringLiteral("the id must be a whole number"));
        return doneOrNotFound(m_store.deleteHoliday(*id), QStringLiteral("Holiday deleted"));
    }
    return notFound();
}

// An expiry belongs to an instrument when it is listed or added, but is changed and deleted by id
// alone, so PUT moves the date and has no way to name another instrument.
HttpReply BackEndRouter::expiryDates(const QByteArray &method, const Args &args)
{
    if (method == "GET" && args.size() == 1)
        return HttpReply::data(m_store.expiries(args[0]));
    if (method == "POST" && args.size() == 2) {
        const auto day = DemoTime::parseDay(args[1]);
        // The literal text "null" is refused as an instrument, as a blank one is.
        if (!day || args[0].trimmed().isEmpty() || args[0] == u"null")
            return badRequest(QStringLiteral("an expiry needs an instrument and a yyyy-MM-dd date"));
        m_store.addExpiry(args[0], DemoTime::indianMidnight(*day));
        return HttpReply::done(QStringLiteral("Expiry date inserted"));
    }
    if (method == "PUT" && args.size() == 2) {
        const auto id = wholeNumber(args[0]);
        const auto day = DemoTime::parseDay(args[1]);
        if (!id || !day)
            return badRequest(QStringLiteral("an expiry needs an id and a yyyy-MM-dd date"));
        return doneOrNotFound(m_store.updateExpiry(*id, DemoTime::indianMidnight(*day)),
                              QStringLiteral("Expiry date updated"));
    }
    if (method == "DELETE" && args.size() == 1) {
        const auto id = wholeNumber(args[0]);
        if (!id)
            return badRequest(QStringLiteral("the id must be a whole number"));
        return doneOrNotFound(m_store.deleteExpiry(*id), QStringLiteral("Expiry date deleted"));
    }
    return notFound();
}

// Reading goes by the single argument, updating by id, quantity and maximum.
HttpReply BackEndRouter::lotSizes(const QByteArray &method, const Args &args)
{
    if (method == "GET" && args.size() == 1) {
        const auto lot = m_store.lotSize(args[0]);
        return lot ? HttpReply::data(*lot) : notFound();
    }
    if (method == "PUT" && args.size() == 3) {
        const auto id = wholeNumber(args[0]);
        const auto qty = wholeNumber(args[1]);
        const auto maxQty = wholeNumber(args[2]);
        // The maximum may equal the quantity: 25 with 25 passes, 25 with 20 and 0 with 10 are
        // refused.
        if (!id || !qty || !maxQty || *qty <= 0 || *maxQty < *qty)
            return badRequest(QStringLiteral("a lot size needs an id, a quantity and a maximum not below it"));
        return doneOrNotFound(m_store.updateLotSize(*id, *qty, *maxQty), QStringLiteral("Lot size updated"));
    }
    return notFound();
}

// Shared by the three profit reports, which differ in the segment and in whether the caller
// chooses the kind. With withKind set, reportType must be present as a string, and its text is
// handed to the store unchecked. The order of the two dates is not compared here.
HttpReply BackEndRouter::plReport(const HttpCall &call, const QString &segment, bool withKind)
{
    const auto body = bodyObject(call);
    if (!body)
        return badRequest(QStringLiteral("the body must be a JSON object"));
    const auto from = textMember(*body, "fromDate");
    const auto to = textMember(*body, "toDate");
    if (!from || !to || !DemoTime::parseDay(*from) || !DemoTime::parseDay(*to))
        return badRequest(QStringLiteral("fromDate and toDate must be yyyy-MM-dd"));
    // Equity reports have one kind of their own.
    QString kind = QStringLiteral("equity");
    if (withKind) {
        const auto reportType = textMember(*body, "reportType");
        if (!reportType)
            return badRequest(QStringLiteral("reportType is missing"));
        kind = *reportType;
    }
    return HttpReply::data(m_store.plTrades(segment, kind, *from, *to));
}

// Unlike the other reports this one needs times as well: "2025-01-10 09:15:00" passes,
// "2025-01-10" gives 400.
HttpReply BackEndRouter::tradePrice(const HttpCall &call)
{
    const auto body = bodyObject(call);
    if (!body)
        return badRequest(QStringLiteral("the body must be a JSON object"));
    const auto instrument = textMember(*body, "instrument");
    const auto from = textMember(*body, "fromDate");
    const auto to = textMember(*body, "toDate");
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (!instrument || !from || !to || !QDateTime::fromString(*from, pattern).isValid()
        || !QDateTime::fromString(*to, pattern).isValid())
        return badRequest(QStringLiteral("instrument, fromDate and toDate (yyyy-MM-dd HH:mm:ss) are required"));
    return HttpReply::data(m_store.optionPrices(*instrument, *from, *to));
}

// One handler for insert, update and delete, with requirements that grow step by step: symbol and
// exchange for all three, a name for insert and update, an id for update alone. The order of the
// checks matters, since a delete must be answered before the name is demanded.
HttpReply BackEndRouter::companyChange(const QString &name, const HttpCall &call)
{
    const auto body = bodyObject(call);
    if (!body)
        return badRequest(QStringLiteral("the body must be a JSON object"));
    const auto symbol = textMember(*body, "symbol");
    const auto exchange = textMember(*body, "exchange");
    if (!nonEmpty(symbol) || !nonEmpty(exchange))
        return badRequest(QStringLiteral("symbol and exchange are required"));
    if (name == u"deleteCompanyData") {
        // No row count is consulted here, so deleting a company gives the same answer whether or
        // not it was listed.
        m_store.deleteCompany(*symbol, *exchange);
        return HttpReply::done(QStringLiteral("Company deleted"));
    }
    const auto company = textMember(*body, "name");
    if (!nonEmpty(company))
        return badRequest(QStringLiteral("name is required"));
    if (name == u"insertCompanyData") {
        m_store.addCompany(*symbol, *exchange, *company, now());
        return HttpReply::done(QStringLiteral("Company inserted"));
    }
    const auto id = body->find("id");
    // The id must be a JSON integer; 7 is taken, "7" and 7.0 are not.
    if (id == body->end() || !id->is_number_integer())
        return badRequest(QStringLiteral("id must be a whole number"));
    return doneOrNotFound(m_store.updateCompany(id->get<qint64>(), *symbol, *exchange, *company, now()),
                          QStringLiteral("Company updated"));
}

// These changes carry everything in the path, so no body is read. The common message has one
// argument and no user; a change to a user has the user id first and the new value second.
HttpReply BackEndRouter::userChange(const QByteArray &method, const QString &name, const Args &args)
{
    if (method != "PUT")
        return notFound();
    if (name == u"common_message" && args.size() == 1) {
        m_store.setCommonMessage(args[0]);
        return HttpReply::done(QStringLiteral("Common message updated"));
    }
    if (args.size() != 2)
        return notFound();
    const auto userId = wholeNumber(args[0]);
    if (!userId)
        return badRequest(QStringLiteral("the user id must be a whole number"));
    // The patch holds just the key to be changed, under the name the user record uses.
    Json change;
    if (name == u"user_message") {
        change["Message"] = args[1].toStdString();
    } else {
        const auto location = wholeNumber(args[1]);
        if (!location)
            return badRequest(QStringLiteral("the location must be a whole number"));
        change["islocal"] = *location;
    }
    return doneOrNotFound(m_store.patchUser(*userId, change), QStringLiteral("User updated"));
}

// The one operation here that asks for the session cookie on top of the token. The patch is
// collected in full before the store is called, so one missing or mistyped setting leaves the user
// as it was.
HttpReply BackEndRouter::autoTrade(const HttpCall &call)
{
    // The whole header is compared, so a second cookie beside connect.sid also gives 401.
    if (call.header("Cookie").trimmed() != QByteArray("connect.sid=") + m_cookie.toLatin1())
        return HttpReply::error(401, QStringLiteral("no valid session"));
    const auto body = bodyObject(call);
    if (!body)
        return badRequest(QStringLiteral("the body must be a JSON object"));
    const auto loginId = textMember(*body, "loginId");
    if (!nonEmpty(loginId))
        return badRequest(QStringLiteral("loginId is required"));
    Json change;
    for (const AutoKey &key : kAutoKeys) {
        const auto it = body->find(key.sent);
        if (it == body->end())
            return badRequest(QStringLiteral("%1 is missing").arg(QLatin1StringView(key.sent)));
        // True when the value has the wrong type. A switch sent as true or "1" is refused, because
        // only the integers 0 and 1 pass; for the percentages any string does.
        if (key.isSwitch ? !(it->is_number_integer() && (*it == 0 || *it == 1)) : !it->is_string())
            return badRequest(QStringLiteral("%1 has the wrong type").arg(QLatin1StringView(key.sent)));
        change[key.user] = *it;
    }
    return doneOrNotFound(m_store.patchUserByLoginId(*loginId, change), QStringLiteral("Auto trade updated"));
}

// Only fills or empties the table. DELETE drops all faults at once, and POST adds one to those
// already there.
HttpReply BackEndRouter::faults(const HttpCall &call)
{
    if (call.method == "DELETE") {
        m_faults.clear();
        return HttpReply::done(QStringLiteral("Faults cleared"));
    }
    if (call.method != "POST")
        return notFound();
    auto fault = Fault::fromJson(call.body);
    if (!fault)
        return badRequest(QStringLiteral("a fault needs \"path\" and optionally status, body, malformed, delayMs, times"));
    m_faults.add(std::move(*fault));
    return HttpReply::done(QStringLiteral("Fault added"));
}
