#pragma once

// The console's only gateway to its two servers: the trading service's REST
// back end and the log-file server. One stateless function per operation, each
// performing one HTTPS request with the deployment settings of ApiConfig.
//
// Failures by group:
// - plain GET reads: ApiException "Failed to Load API", nothing printed;
// - request-client reads and writes: the error is printed to the console, then
//   ApiException "Failed to load API"; other 2xx statuses than 200 give an empty
//   list or false;
// - updateAutoTrade never raises (false), GetPDFbyPath never raises (empty text).
// Every ApiException of a request carries its FailureReason: what went wrong
// in the operator's words (a timeout, a refused token, an unreadable answer).
// A text argument that is absent (nullopt) is sent as the path segment "null";
// one that is empty is refused before sending (the reason is printed, then
// the group's failure is raised): an empty segment would reach another route.

#include "FailureReason.h"
#include "models/CompanyMasterModel.h"
#include "models/DailyLoginModel.h"
#include "models/EquityTradeApiData.h"
#include "models/ExpirydateMasterModel.h"
#include "models/HolidayMasterModel.h"
#include "models/LotSizeMasterModel.h"
#include "models/OptionPriceModel.h"
#include "models/TradeApiData.h"
#include "models/TradeDataModel.h"
#include "models/TradeHistoryModel.h"
#include "models/UserDetailsModel.h"
#include "services/net/ApiException.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <optional>

namespace api_services {

using OptionalText = std::optional<QString>;

// Back end, plain GET.
QCoro::Task<QList<UserDetailsPtr>> getUserDetailsList();
QCoro::Task<QList<DailyLoginModel>> getDailyLoginDetailsList(OptionalText loginId, OptionalText fromDate,
                                                              OptionalText toDate);
QCoro::Task<QList<TradeDataModel>> getTradeDataBydate(OptionalText date);
QCoro::Task<QList<HolidayMasterModel>> getAllHoliday();
QCoro::Task<QList<ExpirydateMasterModel>> getExpiryDates(OptionalText instrument);
QCoro::Task<LotSizeMasterModel> getLotSize(OptionalText instrument);
QCoro::Task<QList<CompanyMasterModel>> getAllCompanyList();

// Back end, request client, reading (GET with a JSON body).
QCoro::Task<QList<TradeHistoryModel>> getPLReports(TradeApiData request);
QCoro::Task<QList<TradeHistoryModel>> getNifty50PLReports(TradeApiData request);
QCoro::Task<QList<TradeHistoryModel>> getEquityPLReports(EquityTradeApiData request);
// The two date-times are sent as "yyyy-MM-dd HH:mm:ss" from their own fields.
QCoro::Task<QList<OptionPriceModel>> getTradePrice(OptionalText instrument, QDateTime from, QDateTime to);

// Back end, request client, writing: true for 200, false for another 2xx.
QCoro::Task<bool> insertExpiryDetails(OptionalText instrument, OptionalText date);
QCoro::Task<bool> updateExpiryDetails(qint64 id, OptionalText date);
QCoro::Task<bool> deleteExpiryDetails(qint64 id);
QCoro::Task<bool> insertHolidayDetails(OptionalText date, OptionalText holidayName);
QCoro::Task<bool> updateHolidayDetails(qint64 id, OptionalText date, OptionalText holidayName);
QCoro::Task<bool> deleteHoliday(qint64 id);
QCoro::Task<bool> updateLotDetails(qint64 id, qint64 quantity, qint64 maximumQuantity);
QCoro::Task<bool> insertCompanyDetails(QString symbol, QString exchange, QString name);
QCoro::Task<bool> updateCompanyDetails(qint64 id, QString symbol, QString exchange, QString name);
QCoro::Task<bool> deleteCompanyDetails(QString symbol, QString exchange);
QCoro::Task<bool> updateCommanMsg(QString message);
QCoro::Task<bool> updateUserMsg(qint64 userId, QString message);
QCoro::Task<bool> updateTradeLocation(qint64 userId, qint64 location);
// Posts the map with the "connect.sid" session cookie. Never raises.
QCoro::Task<bool> updateAutoTrade(nlohmann::ordered_json map);
// The same request, with why it failed: nullopt when the back end stored the
// change (200). Raises only RequestAborted (its owner went away).
QCoro::Task<std::optional<FailureReason>> sendAutoTrade(nlohmann::ordered_json map);

// Log-file server: the body of the log file's answer as UTF-8 text on status
// 200, else the empty text. Never raises, prints nothing.
QCoro::Task<QString> GetPDFbyPath(QString fileName, QString broker, QString section);

// The same request, for callers that tell a missing file from a failure and
// keep the answer as bytes (a log may be tens of megabytes): the body on 200,
// empty on 404 (no such file) and for parts that are not one path component
// (nothing is sent). No answer or another status raises ApiException
// "Failed to Load API".
QCoro::Task<QByteArray> getLogFileBody(QString fileName, QString broker, QString section);

// Whether a text can be one folder or file name of a log path on the log
// server: not empty, not "." or "..", no "\\", "/", ":" or control character.
// getLogFileBody and GetPDFbyPath send nothing for a part that is not.
bool isLogPathComponent(const QString &name);

// The URL of the user list ("/allusers/" + token), for the mail holder's own
// read of it; nullopt when the settings give no usable https URL.
std::optional<QUrl> userListUrl();

// Decodes a plain GET answer of the user list (charset rule, envelope and
// records), as getUserDetailsList does. Throws RecordError on any fault.
QList<UserDetailsPtr> decodeUserDetailsList(QByteArray body, QByteArray contentType);

} // namespace api_services
