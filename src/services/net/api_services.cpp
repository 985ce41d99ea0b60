#include "api_services.h"

#include "ServerAddress.h"

#include "ApiConfig.h"
#include "ConsoleLog.h"
#include "HttpExchange.h"
#include "ResponseText.h"
#include "models/decode/DataEnvelope.h"
#include "models/decode/JsonWrite.h"
#include "models/decode/RecordError.h"

#include <QStringDecoder>
#include <QUrl>

namespace api_services {

namespace {

const std::string kPlainGetFailure = "Failed to Load API";
const std::string kRequestFailure = "Failed to load API";
const QByteArray kJson = "application/json";

const QString kBackEnd = QStringLiteral("back end");

// The request client's answer that is neither success nor a plain 2xx:
// `text` goes to the console, `reason` to the operator.
struct RequestFailure
{
    QString text;
    FailureReason reason;
};

// ---- URLs ---------------------------------------------------------------

// One argument of a back-end path, with the name a refusal gives it.
struct PathArgument
{
    const char *name;
    QString text;
};

PathArgument segment(const char *name, const OptionalText &text)
{
    return {name, text ? *text : QStringLiteral("null")};
}

PathArgument segment(const char *name, qint64 number)
{
    return {name, QString::number(number)};
}

// A URL as it goes on the wire, or why no request is sent.
struct RequestUrl
{
    QByteArray encoded; // empty when refused
    FailureReason refusal;

    // Where the request goes, for a failure's text (host and port, never the path).
    QUrl target() const { return QUrl::fromEncoded(encoded, QUrl::StrictMode); }
};

// One path segment, percent-encoded (UTF-8). "." and ".." are encoded too:
// left as they are, they would be read as "this folder" and "the folder
// above" and the segment would vanish from the path.
QByteArray encodedSegment(const QString &text)
{
    if (text == u".")
        return "%2E";
    if (text == u"..")
        return "%2E%2E";
    return QUrl::toPercentEncoding(text);
}

QString missingSettingsText()
{
    return QStringLiteral("Back-end settings are missing or unusable (apiBaseUrl, apiToken)");
}

// base + fixed path, then the token and each argument as one percent-encoded
// segment. Refused when the settings do not give a usable https URL (the
// token is part of every URL, so it never travels without TLS but to this
// computer: ServerAddress), and when an
// argument is empty: an empty segment ("//" or a trailing "/") would be read
// as another route, or with the other arguments shifted.
RequestUrl backEndUrl(const char *path, const QList<PathArgument> &arguments = {})
{
    const ApiConfig &config = ApiConfig::current();
    const QString &base = config.apiBaseUrl;
    if (base.isEmpty() || config.apiToken.isEmpty())
        return {{}, FailureReason::settings(missingSettingsText())};
    for (const PathArgument &argument : arguments) {
        if (argument.text.isEmpty())
            return {{}, FailureReason::refusal(QStringLiteral("Not sent: the %1 is empty").arg(QLatin1String(argument.name)))};
    }

    QByteArray encoded = base.toUtf8() + path + encodedSegment(config.apiToken);
    for (const PathArgument &argument : arguments)
        encoded += '/' + encodedSegment(argument.text);
    if (ServerAddress::refusal(QStringLiteral("Back-end URL"), base))
        return {{}, FailureReason::settings(missingSettingsText())};
    return {encoded, {}};
}

// Sends one request of this module to its URL.
QCoro::Task<HttpResult> exchange(QByteArray method, const RequestUrl &url, HeaderList headers,
                                 std::optional<QByteArray> body)
{
    // The bytes as built: a QUrl would write "%2E" back as "." (and libcurl
    // would then drop the segment).
    return httpExchange(std::move(method), url.encoded, std::move(headers), std::move(body));
}

// ---- plain GET --------------------------------------------------------------

// The answer with status 200; anything else raises "Failed to Load API" and
// prints nothing. A request refused before sending prints why.
QCoro::Task<HttpResult> plainGet(RequestUrl url)
{
    if (url.encoded.isEmpty()) {
        consolePrint(url.refusal.text);
        throw ApiException(kPlainGetFailure, url.refusal);
    }
    const QByteArray method = "GET";
    HttpResult result = co_await exchange(method, url, HeaderList(), std::nullopt);
    if (result.aborted)
        throw RequestAborted();
    if (result.error != QNetworkReply::NoError || result.status != 200)
        throw ApiException(kPlainGetFailure, FailureReason::of(result, url.target(), kBackEnd, false));
    co_return result;
}

// The answer's body as UTF-8 JSON text, read in its charset.
QByteArray utf8Json(QByteArray body, const QByteArray &contentType)
{
    auto text = ResponseText::plainGetAsUtf8(std::move(body), contentType);
    if (!text)
        throw RecordError("the answer is not text in its charset");
    return std::move(*text);
}

// A plain GET answer read by `read` from its UTF-8 JSON text; an answer that
// does not read raises "Failed to Load API" too.
template <class Read>
QCoro::Task<std::invoke_result_t<Read, QByteArray>> plainGetRead(RequestUrl url, Read read)
{
    HttpResult result = co_await plainGet(std::move(url));
    try {
        co_return read(utf8Json(std::move(result.body), result.contentType));
    } catch (const RecordError &) {
        throw ApiException(kPlainGetFailure, FailureReason::unreadable());
    }
}

template <class Record>
QCoro::Task<QList<Record>> plainGetList(RequestUrl url)
{
    return plainGetRead(std::move(url),
                        [](QByteArray json) { return DataEnvelope::readList<Record>(std::move(json)); });
}

// ---- request client ---------------------------------------------------------

QByteArray jsonText(const nlohmann::ordered_json &value)
{
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Sends a request-client call; a transport error or a status outside 200-299 is a RequestFailure.
QCoro::Task<HttpResult> requestClient(QByteArray method, RequestUrl url, HeaderList headers,
                                      std::optional<QByteArray> body, bool change)
{
    if (url.encoded.isEmpty())
        throw RequestFailure{url.refusal.text, url.refusal};
    HttpResult result = co_await exchange(std::move(method), url, std::move(headers), std::move(body));
    if (result.aborted)
        throw RequestAborted(); // nobody waits for it: nothing to print
    if (!result.isSuccess2xx())
        throw RequestFailure{result.describe(), FailureReason::of(result, url.target(), kBackEnd, change)};
    co_return result;
}

// Reading: GET with a JSON body; 200 gives the records of "data", another 2xx an empty list.
template <class Record>
QCoro::Task<QList<Record>> requestList(RequestUrl url, nlohmann::ordered_json body)
{
    try {
        HeaderList headers{{"Content-Type", kJson}};
        QByteArray method = "GET";
        HttpResult result =
            co_await requestClient(std::move(method), std::move(url), std::move(headers), jsonText(body), false);
        if (result.status != 200)
            co_return QList<Record>();
        if (!ResponseText::isJsonType(result.contentType) || result.body.size() < 2)
            throw RequestFailure{QStringLiteral("The answer is not JSON"), FailureReason::unreadable()};
        try {
            co_return DataEnvelope::readList<Record>(std::move(result.body));
        } catch (const RecordError &error) {
            throw RequestFailure{QString::fromUtf8(error.what()), FailureReason::unreadable()};
        }
    } catch (const RequestFailure &failure) {
        consolePrint(failure.text);
        throw ApiException(kRequestFailure, failure.reason);
    }
}

// Writing: true for 200, false for another 2xx; the answer's body is not read.
QCoro::Task<bool> requestWrite(QByteArray method, RequestUrl url,
                               std::optional<nlohmann::ordered_json> body = std::nullopt)
{
    try {
        // POST and PUT go out with an empty body (Content-Length 0) when there is none.
        std::optional<QByteArray> bytes;
        if (body)
            bytes = jsonText(*body);
        else if (method == "POST" || method == "PUT")
            bytes = QByteArray();
        HeaderList headers{{"Content-Type", kJson}};
        const HttpResult result =
            co_await requestClient(std::move(method), std::move(url), std::move(headers), std::move(bytes), true);
        co_return result.status == 200;
    } catch (const RequestFailure &failure) {
        consolePrint(failure.text);
        throw ApiException(kRequestFailure, failure.reason);
    }
}

std::string dateTimeText(const QDateTime &moment)
{
    // The fields as held: a local date-time gives its local fields, a UTC one its UTC fields.
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// A cookie value that cannot smuggle another header or cookie into the request.
bool isUsableCookie(const QString &cookie)
{
    if (cookie.isEmpty())
        return false;
    for (const QChar c : cookie) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == u';' || c == u',')
            return false;
    }
    return true;
}

} // namespace

std::optional<QUrl> userListUrl()
{
    const RequestUrl url = backEndUrl("/allusers/");
    if (url.encoded.isEmpty())
        return std::nullopt;
    return QUrl::fromEncoded(url.encoded, QUrl::StrictMode);
}

QList<UserDetailsPtr> decodeUserDetailsList(QByteArray body, QByteArray contentType)
{
    return DataEnvelope::readUserList(utf8Json(std::move(body), contentType));
}

// ---- back end, plain GET ---------------------------------------------------

QCoro::Task<QList<UserDetailsPtr>> getUserDetailsList()
{
    return plainGetRead(backEndUrl("/allusers/"),
                        [](QByteArray json) { return DataEnvelope::readUserList(std::move(json)); });
}

QCoro::Task<QList<DailyLoginModel>> getDailyLoginDetailsList(OptionalText loginId, OptionalText fromDate,
                                                              OptionalText toDate)
{
    return plainGetList<DailyLoginModel>(
        backEndUrl("/userLoginHistory/",
                   {segment("login id", loginId), segment("from date", fromDate), segment("to date", toDate)}));
}

QCoro::Task<QList<TradeDataModel>> getTradeDataBydate(OptionalText date)
{
    return plainGetList<TradeDataModel>(backEndUrl("/gettradedatabydate/", {segment("date", date)}));
}

QCoro::Task<QList<HolidayMasterModel>> getAllHoliday()
{
    return plainGetList<HolidayMasterModel>(backEndUrl("/holiday/"));
}

QCoro::Task<QList<ExpirydateMasterModel>> getExpiryDates(OptionalText instrument)
{
    return plainGetList<ExpirydateMasterModel>(backEndUrl("/expiry_date/", {segment("instrument", instrument)}));
}

QCoro::Task<LotSizeMasterModel> getLotSize(OptionalText instrument)
{
    return plainGetRead(backEndUrl("/lot_size/", {segment("instrument", instrument)}),
                        [](QByteArray json) { return DataEnvelope::readObject<LotSizeMasterModel>(std::move(json)); });
}

QCoro::Task<QList<CompanyMasterModel>> getAllCompanyList()
{
    return plainGetList<CompanyMasterModel>(backEndUrl("/companyList/"));
}

// ---- back end, request client, reading ----------------------------------------

QCoro::Task<QList<TradeHistoryModel>> getPLReports(TradeApiData request)
{
    return requestList<TradeHistoryModel>(backEndUrl("/trendReport/"), request.toJson());
}

QCoro::Task<QList<TradeHistoryModel>> getNifty50PLReports(TradeApiData request)
{
    return requestList<TradeHistoryModel>(backEndUrl("/getNiftyFiftyTradeData/"), request.toJson());
}

QCoro::Task<QList<TradeHistoryModel>> getEquityPLReports(EquityTradeApiData request)
{
    return requestList<TradeHistoryModel>(backEndUrl("/getEquityTrade/"), request.toJson());
}

QCoro::Task<QList<OptionPriceModel>> getTradePrice(OptionalText instrument, QDateTime from, QDateTime to)
{
    nlohmann::ordered_json body = {
        {"instrument", json_write::textOrNull(instrument)},
        {"fromDate", dateTimeText(from)},
        {"toDate", dateTimeText(to)},
    };
    return requestList<OptionPriceModel>(backEndUrl("/getTradePrice/"), std::move(body));
}

// ---- back end, request client, writing ----------------------------------------

QCoro::Task<bool> insertExpiryDetails(OptionalText instrument, OptionalText date)
{
    return requestWrite("POST", backEndUrl("/expiry_date/", {segment("instrument", instrument), segment("date", date)}));
}

QCoro::Task<bool> updateExpiryDetails(qint64 id, OptionalText date)
{
    return requestWrite("PUT", backEndUrl("/expiry_date/", {segment("id", id), segment("date", date)}));
}

QCoro::Task<bool> deleteExpiryDetails(qint64 id)
{
    return requestWrite("DELETE", backEndUrl("/expiry_date/", {segment("id", id)}));
}

QCoro::Task<bool> insertHolidayDetails(OptionalText date, OptionalText holidayName)
{
    return requestWrite("POST", backEndUrl("/holiday/", {segment("date", date), segment("holiday name", holidayName)}));
}

QCoro::Task<bool> updateHolidayDetails(qint64 id, OptionalText date, OptionalText holidayName)
{
    return requestWrite("PUT", backEndUrl("/holiday/",
                                  {segment("id", id), segment("date", date), segment("holiday name", holidayName)}));
}

QCoro::Task<bool> deleteHoliday(qint64 id)
{
    return requestWrite("DELETE", backEndUrl("/holiday/", {segment("id", id)}));
}

QCoro::Task<bool> updateLotDetails(qint64 id, qint64 quantity, qint64 maximumQuantity)
{
    return requestWrite("PUT",
                        backEndUrl("/lot_size/", {segment("id", id), segment("quantity", quantity),
                                                   segment("maximum quantity", maximumQuantity)}));
}

QCoro::Task<bool> insertCompanyDetails(QString symbol, QString exchange, QString name)
{
    nlohmann::ordered_json body = {
        {"symbol", json_write::text(symbol)},
        {"exchange", json_write::text(exchange)},
        {"name", json_write::text(name)},
    };
    return requestWrite("GET", backEndUrl("/insertCompanyData/"), std::move(body));
}

QCoro::Task<bool> updateCompanyDetails(qint64 id, QString symbol, QString exchange, QString name)
{
    nlohmann::ordered_json body = {
        {"id", id},
        {"symbol", json_write::text(symbol)},
        {"exchange", json_write::text(exchange)},
        {"name", json_write::text(name)},
    };
    return requestWrite("GET", backEndUrl("/updateCompanyData/"), std::move(body));
}

QCoro::Task<bool> deleteCompanyDetails(QString symbol, QString exchange)
{
    nlohmann::ordered_json body = {
        {"symbol", json_write::text(symbol)},
        {"exchange", json_write::text(exchange)},
    };
    return requestWrite("GET", backEndUrl("/deleteCompanyData/"), std::move(body));
}

QCoro::Task<bool> updateCommanMsg(QString message)
{
    return requestWrite("PUT", backEndUrl("/common_message/", {segment("message", message)}));
}

QCoro::Task<bool> updateUserMsg(qint64 userId, QString message)
{
    return requestWrite("PUT", backEndUrl("/user_message/", {segment("user id", userId), segment("message", message)}));
}

QCoro::Task<bool> updateTradeLocation(qint64 userId, qint64 location)
{
    return requestWrite("PUT", backEndUrl("/location/", {segment("user id", userId), segment("location", location)}));
}

QCoro::Task<std::optional<FailureReason>> sendAutoTrade(nlohmann::ordered_json map)
{
    const QString cookie = ApiConfig::current().sessionCookie;
    const RequestUrl url = backEndUrl("/auto_trade/");
    if (url.encoded.isEmpty() || !isUsableCookie(cookie)) {
        const QString text =
            QStringLiteral("Back-end settings are missing or unusable (apiBaseUrl, apiToken, sessionCookie)");
        consolePrint(text);
        co_return FailureReason::settings(text);
    }
    QByteArray body;
    try {
        body = jsonText(map);
    } catch (const nlohmann::json::exception &error) {
        consolePrint(QString::fromUtf8(error.what()));
        co_return FailureReason::refusal(QStringLiteral("The settings cannot be written as JSON"));
    }
    const HeaderList headers = {{"Content-Type", kJson}, {"Cookie", "connect.sid=" + cookie.toLatin1()}};
    const QByteArray method = "POST";
    const HttpResult result = co_await exchange(method, url, headers, std::move(body));
    if (result.aborted)
        throw RequestAborted();
    if (!result.isSuccess2xx()) {
        consolePrint(result.describe());
        co_return FailureReason::of(result, url.target(), kBackEnd, true);
    }
    if (result.status != 200) {
        consolePrint(QString::fromLatin1(result.reasonPhrase));
        co_return FailureReason::of(result, url.target(), kBackEnd, true);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> updateAutoTrade(nlohmann::ordered_json map)
{
    try {
        QCoro::Task<std::optional<FailureReason>> sending = sendAutoTrade(std::move(map));
        co_return !(co_await std::move(sending)).has_value();
    } catch (const RequestAborted &) {
        co_return false;
    }
}

// ---- log-file server --------------------------------------------------------

bool isLogPathComponent(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'\\' || c == u'/' || c == u':' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

namespace {

// The log server's URL of one user's log file; refused when a part is not one
// path component (it could reach other files) or no server is configured.
RequestUrl logFileUrl(const QString &fileName, const QString &broker, const QString &section)
{
    const QString base = ApiConfig::current().logServerBaseUrl;
    if (base.isEmpty() || !isLogPathComponent(fileName) || !isLogPathComponent(broker)
        || !isLogPathComponent(section))
        return {};
    const QString logPath = QStringLiteral("C:\\ORVIX\\Velmora\\") + section + u'\\' + broker
                            + QStringLiteral("\\Logs\\") + fileName + QStringLiteral(".txt");
    const QByteArray encoded = base.toUtf8() + "/api/Image/GetImage?imgPath=" + QUrl::toPercentEncoding(logPath);
    if (ServerAddress::refusal(QStringLiteral("Log server URL"), base))
        return {};
    return {encoded, {}};
}

} // namespace

QCoro::Task<QString> GetPDFbyPath(QString fileName, QString broker, QString section)
{
    const RequestUrl url = logFileUrl(fileName, broker, section);
    if (url.encoded.isEmpty())
        co_return QString();
    const QByteArray method = "GET";
    const HttpResult result = co_await exchange(method, url, HeaderList(), std::nullopt);
    if (result.error != QNetworkReply::NoError || result.status != 200)
        co_return QString();
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(result.body);
    co_return utf8.hasError() ? QString() : text;
}

QCoro::Task<QByteArray> getLogFileBody(QString fileName, QString broker, QString section)
{
    const RequestUrl url = logFileUrl(fileName, broker, section);
    if (url.encoded.isEmpty())
        co_return QByteArray();
    const QByteArray method = "GET";
    HttpResult result = co_await exchange(method, url, HeaderList(), std::nullopt);
    if (result.aborted)
        throw RequestAborted();
    if (result.status == 404)
        co_return QByteArray();
    if (result.error != QNetworkReply::NoError || result.status != 200)
        throw ApiException(kPlainGetFailure,
                           FailureReason::of(result, url.target(), QStringLiteral("log server"), false));
    co_return std::move(result.body);
}

} // namespace api_services
