/*
 * Turns JSON bytes into typed records and some records back into JSON text. Single objects go
 * through readRecord(), and answers wrapped in a "data" member through readList(), readObject() or
 * readUserList(); a test expects either exact field values or a RecordError. The user tests start
 * from one complete user and swap a single value, so that the changed field alone decides the
 * outcome. Writer tests compare the whole dumped text, which makes key order and number form part
 * of the check.
 */
#include "ScopedTimeZone.h"
#include "models/DailyLoginModel.h"
#include "models/decode/DataEnvelope.h"
#include "models/EquityTradeApiData.h"
#include "models/HolidayMasterModel.h"
#include "models/IsAutoModel.h"
#include "models/LotSizeMasterModel.h"
#include "models/OptionPriceModel.h"
#include "models/decode/RecordError.h"
#include "models/TradeApiData.h"
#include "models/TradeDataModel.h"
#include "models/TradeHistoryModel.h"
#include "models/UserDetailsModel.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DataEnvelope;

namespace {

// A user with every field, in wire order; tests replace single fields.
const QByteArray kFullUser = R"({"userId":17,"Broker":"Zerodha","Name":"Ravi Kumar","InvestLimit":"500000",)"
                             R"("MobileNo":"9876543210","Email":"ravi@example.com","LoginId":"RK17",)"
                             R"("LastLogin":"2025-01-10T09:15:00.000Z","DeviceId":"dev-1",)"
                             R"("SubscriptionDate":"2025-06-30","isAuto":1,"islocal":0,"isNiftyOn":1,)"
                             R"("isFinNiftyOn":0,"isMidCapOn":null,"isEquityOn":1,"margin":"12500.5",)"
                             R"("BANKNIFTY":"50","NIFTY":"25","NIFTYFIN":null,"MIDCAP":"0","EQUITY":"10",)"
                             R"("FirstName":"Ravi","Message":"Hello"})";

// Replaces the raw JSON value of one key in kFullUser. The new value goes in as it is, so a caller
// passes the quotes of a text itself and may also pass invalid JSON or further members. For
// example, userWith("margin", "12500") turns "margin":"12500.5" into "margin":12500. The key must
// exist in kFullUser.
QByteArray userWith(const QByteArray &key, const QByteArray &valueJson)
{
    QByteArray text = kFullUser;
    // The quotes and the colon make the match exact: NIFTY does not hit NIFTYFIN, and Name does
    // not hit FirstName.
    const QByteArray quoted = '"' + key + "\":";
    const qsizetype start = text.indexOf(quoted);
    Q_ASSERT(start >= 0);
    const qsizetype valueStart = start + quoted.size();
    qsizetype end = valueStart;
    // A text value ends at the next quote, which is enough because kFullUser has no escaped
    // quotes. A number or null ends before the next comma or closing brace.
    if (text[end] == '"')
        end = text.indexOf('"', end + 1) + 1;
    else
        while (text[end] != ',' && text[end] != '}')
            ++end;
    text.replace(valueStart, end - valueStart, valueJson);
    return text;
}

// Setting the value to 0 first gives the member a known text, which is then cut out together with
// the comma after it. The key must therefore not be the last one in kFullUser, as no comma follows
// there.
QByteArray userWithout(const QByteArray &key)
{
    QByteArray text = userWith(key, "0");
    return text.replace('"' + key + "\":0,", "");
}

// Only RecordError counts as a refusal. Another exception passes through, so it cannot be mistaken
// for the expected failure. Record cannot be deduced and has to be named by the caller.
template <class Record>
bool fails(const QByteArray &json)
{
    try {
        readRecord<Record>(json);
    } catch (const RecordError &) {
        return true;
    }
    return false;
}

bool listFails(const QByteArray &json)
{
    try {
        readUserList(json);
    } catch (const RecordError &) {
        return true;
    }
    return false;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userReadsEveryField()
    {
        const UserDetailsModel user = readRecord<UserDetailsModel>(kFullUser);
        QCOMPARE(user.userId, 17);
        QCOMPARE(user.Name, u"Ravi Kumar"_qs);
        QCOMPARE(user.LastLogin, u"2025-01-10T09:15:00.000Z"_qs);
        QCOMPARE(user.isAuto, 1);
        QCOMPARE(user.isMidCapOn, std::nullopt);
        QCOMPARE(user.margin, 12500.5);
        QCOMPARE(user.NIFTYFIN, std::nullopt);
        QCOMPARE(user.Message, u"Hello"_qs);
    }

    // One row per field rule: the text replaces one value of a full user.
    void userFieldRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");

        QTest::newRow("margin as text") << userWith("margin", R"("12500")") << true;
        QTest::newRow("margin as number") << userWith("margin", "12500") << true;
        QTest::newRow("margin as real") << userWith("margin", "12500.0") << true;
        QTest::newRow("margin text with spaces") << userWith("margin", R"(" 12500 ")") << true;
        // margin is a required field, so null and a missing key both fail. isAuto is optional and
        // may be absent, as a row below shows.
        QTest::newRow("margin null") << userWith("margin", "null") << false;
        QTest::newRow("margin missing") << userWithout("margin") << false;
        QTest::newRow("margin not numeric") << userWith("margin", R"("12,500")") << false;
        QTest::newRow("margin empty text") << userWith("margin", R"("")") << false;
        // Many number parsers accept this text as a valid double, so it needs a rule of its own.
        QTest::newRow("margin NaN text") << userWith("margin", R"("NaN")") << false;
        QTest::newRow("margin boolean") << userWith("margin", "true") << false;
        // The leniency of margin, which takes a number as text, does not extend to integer fields.
        // A text, a real such as 1.0 and a boolean are refused here.
        QTest::newRow("isAuto as text 1") << userWith("isAuto", R"("1")") << false;
        QTest::newRow("isAuto real") << userWith("isAuto", "1.0") << false;
        QTest::newRow("isAuto boolean") << userWith("isAuto", "true") << false;
        QTest::newRow("isAuto absent") << userWithout("isAuto") << true;
        // This is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one. It must
        // fail and not wrap round to -1.
        QTest::newRow("userId beyond 64 bits") << userWith("userId", "18446744073709551615") << false;
        QTest::newRow("Name as number") << userWith("Name", "42") << false;
        QTest::newRow("Name as object") << userWith("Name", "{}") << false;
        QTest::newRow("Name null") << userWith("Name", "null") << true;
        // The inserted text closes the Message value and goes on with a second member, extra,
        // which the record does not know.
        QTest::newRow("unknown key ignored") << userWith("Message", R"("x","extra":[1,{"a":null}])") << true;
        // The trailing comma makes the array invalid. An ignored value still has to be valid JSON.
        QTest::newRow("broken JSON in unknown key") << userWith("Message", R"("x","extra":[1,])") << false;
    }

    void userFieldRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QCOMPARE(!fails<UserDetailsModel>(json), ok);
    }

    void userMarginForms()
    {
        QCOMPARE(readRecord<UserDetailsModel>(userWith("margin", R"("12500")")).margin, 12500.0);
        QCOMPARE(readRecord<UserDetailsModel>(userWith("margin", "12500")).margin, 12500.0);
        QCOMPARE(readRecord<UserDetailsModel>(userWith("margin", R"("-1.5e3")")).margin, -1500.0);
        QCOMPARE(readRecord<UserDetailsModel>(userWithout("isAuto")).isAuto, std::nullopt);
    }

    void userTextsKeepEscapesAndUnicode()
    {
        // The doubled backslashes reach the JSON as single ones, so the reader has to decode the
        // escapes itself. The last two form a surrogate pair and become one character, while the
        // letters in the middle arrive as plain UTF-8.
        const auto user = readRecord<UserDetailsModel>(userWith("Name", "\"Jos\\u00e9 \\\"JJ\\\" Ñandú \\ud83d\\ude00\""));
        QCOMPARE(user.Name, QString::fromUtf8("José \"JJ\" Ñandú 😀"));
    }

    void userWriterEmitsEveryKeyInOrder()
    {
        UserDetailsModel user = readRecord<UserDetailsModel>(kFullUser);
        // A whole number is chosen to show that margin is written as a real, 12500.0. The null
        // fields must appear as null and not be left out.
        user.margin = 12500;
        const std::string expected =
            R"({"userId":17,"Broker":"Zerodha","Name":"Ravi Kumar","InvestLimit":"500000",)"
            R"("MobileNo":"9876543210","Email":"ravi@example.com","LoginId":"RK17",)"
            R"("LastLogin":"2025-01-10T09:15:00.000Z","DeviceId":"dev-1",)"
            R"("SubscriptionDate":"2025-06-30","isAuto":1,"islocal":0,"isNiftyOn":1,)"
            R"("isFinNiftyOn":0,"isMidCapOn":null,"isEquityOn":1,"margin":12500.0,)"
            R"("BANKNIFTY":"50","NIFTY":"25","NIFTYFIN":null,"MIDCAP":"0","EQUITY":"10",)"
            R"("FirstName":"Ravi","Message":"Hello"})";
        // A plain nlohmann::json object sorts its keys, so this order holds only if the writer
        // keeps the order of insertion.
        QCOMPARE(user.toJson().dump(), expected);
    }

    void holidayDate_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QDateTime>("expected");
        // The reader adds 5 h 30 min to the clock: 18:30 on the 25th becomes 00:00 on the 26th.
        // The spec stays UTC although the fields now show Indian time.
        QTest::newRow("UTC instant of Indian midnight")
            << QByteArray(R"("2024-01-25T18:30:00.000Z")") << QDateTime(QDate(2024, 1, 26), QTime(0, 0), Qt::UTC);
        QTest::newRow("offset") << QByteArray(R"("2024-01-26T00:00:00+05:30")")
                                << QDateTime(QDate(2024, 1, 26), QTime(0, 0), Qt::UTC);
        // Without a zone the date is read as local midnight and shifted in the same way, hence
        // 05:30.
        QTest::newRow("local date only") << QByteArray(R"("2024-01-26")")
                                         << QDateTime(QDate(2024, 1, 26), QTime(5, 30), Qt::LocalTime);
        // An invalid QDateTime marks a row that must fail; holidayDate() tests for it before
        // reading any field.
        QTest::newRow("day first fails") << QByteArray(R"("26-01-2024")") << QDateTime();
        QTest::newRow("null fails") << QByteArray("null") << QDateTime();
        QTest::newRow("number fails") << QByteArray("20240126") << QDateTime();
    }

    void holidayDate()
    {
        QFETCH(QByteArray, date);
        QFETCH(QDateTime, expected);
        const QByteArray json = R"({"id":3,"Date":)" + date + R"(,"Description":"Republic Day"})";
        if (!expected.isValid()) {
            QVERIFY(fails<HolidayMasterModel>(json));
            return;
        }
        const auto holiday = readRecord<HolidayMasterModel>(json);
        QCOMPARE(holiday.Date.timeSpec(), expected.timeSpec());
        QCOMPARE(holiday.Date.date(), expected.date());
        QCOMPARE(holiday.Date.time(), expected.time());
        QCOMPARE(holiday.Description, u"Republic Day"_qs);
    }

    void holidayShiftIgnoresSummerTime()
    {
        // A zone-less date on the day Central European clocks jump forward.
        const ScopedTimeZone berlin("Europe/Berlin");
        const auto holiday = readRecord<HolidayMasterModel>(R"({"id":3,"Date":"2025-03-30T00:30:00","Description":"x"})");
        QCOMPARE(holiday.Date.timeSpec(), Qt::LocalTime);
        QCOMPARE(holiday.Date.date(), QDate(2025, 3, 30));
        // 00:30 plus 5 h 30 min on the clock. Adding elapsed time would cross the skipped hour and
        // give 07:00.
        QCOMPARE(holiday.Date.time(), QTime(6, 0));
    }

    void holidayWithoutDateFails()
    {
        QVERIFY(fails<HolidayMasterModel>(R"({"id":3,"Description":"x"})"));
    }

    void tradeHistoryKeepsNumberKinds()
    {
        const auto trade = readRecord<TradeHistoryModel>(
            R"({"Instrument":"BANKNIFTY","QTY":15,"STT":1.25,"NET P&L":-120,"PROFIT/LOSS":null,)"
            R"("BUY TIME":"2024-03-05T09:20:00Z","SELL TIME":null,"EXCHANGE":3.5e-1})");
        // JsonNumber keeps integers and reals apart, so the cast to qint64 selects the integer
        // form that 15 must have, while 1.25 is held as a double.
        QCOMPARE(trade.QTY, JsonNumber(qint64(15)));
        QCOMPARE(trade.STT, JsonNumber(1.25));
        QCOMPARE(trade.NET_PnL, JsonNumber(qint64(-120)));
        QCOMPARE(trade.EXCHANGE, JsonNumber(0.35));
        QCOMPARE(trade.PROFIT_LOSS, std::nullopt);
        QCOMPARE(trade.BUY_TIME, QDateTime(QDate(2024, 3, 5), QTime(9, 20), Qt::UTC));
        QCOMPARE(trade.SELL_TIME, std::nullopt);
        // The key is absent here, and PROFIT/LOSS above is null; both end up as an empty optional.
        QCOMPARE(trade.TOTAL_CHARGES, std::nullopt);
    }

    void tradeHistoryRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        // null is accepted for a time, as SELL TIME shows above, but an empty text is not taken as
        // a missing value.
        QTest::newRow("BUY TIME empty text") << QByteArray(R"({"BUY TIME":""})");
        QTest::newRow("BUY TIME number") << QByteArray(R"({"BUY TIME":1700000000})");
        QTest::newRow("QTY as text") << QByteArray(R"({"QTY":"15"})");
        QTest::newRow("REASON as number") << QByteArray(R"({"REASON":3})");
    }

    void tradeHistoryRejects()
    {
        QFETCH(QByteArray, json);
        QVERIFY(fails<TradeHistoryModel>(json));
    }

    void requiredPrices()
    {
        const auto trade = readRecord<TradeDataModel>(
            R"({"Id":1,"entry_time":"09:20","exit_time":null,"instrument":"NIFTY 22000 CE",)"
            R"("EntryPrice":"101.5","ExitPrice":99,"PointsGain":-2.5})");
        QCOMPARE(trade.EntryPrice, 101.5);
        QCOMPARE(trade.ExitPrice, 99.0);
        QCOMPARE(trade.PointsGain, -2.5);
        // PointsGain is missing, and the two prices that are present do not make up for it.
        QVERIFY(fails<TradeDataModel>(R"({"EntryPrice":1,"ExitPrice":2})"));
        QCOMPARE(readRecord<OptionPriceModel>(R"({"TradePrice":"7.05","time":"10:01"})").TradePrice, 7.05);
        QVERIFY(fails<OptionPriceModel>(R"({"TradePrice":null})"));
    }

    void envelope_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count"); // -1: the whole answer fails
        const QByteArray user = kFullUser;
        QTest::newRow("two users") << "{\"data\":[" + user + "," + user + "]}" << 2;
        QTest::newRow("empty array") << QByteArray(R"({"status":true,"data":[]})") << 0;
        QTest::newRow("other members ignored") << "{\"msg\":{\"a\":[1]},\"data\":[" + user + "],\"n\":1}" << 1;
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << -1;
        QTest::newRow("data object") << "{\"data\":" + user + "}" << -1;
        QTest::newRow("data missing") << QByteArray(R"({"items":[]})") << -1;
        QTest::newRow("element not an object") << "{\"data\":[" + user + ",42]}" << -1;
        // The first user is fine, yet the call fails as a whole and does not return a shortened
        // list.
        QTest::newRow("one bad record fails all")
            << "{\"data\":[" + user + "," + userWith("isAuto", R"("1")") + "]}" << -1;
        QTest::newRow("top level array") << "[" + user + "]" << -1;
        QTest::newRow("truncated") << "{\"data\":[" + user << -1;
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("trailing text") << QByteArray(R"({"data":[]} x)") << -1;
        QTest::newRow("trailing brace") << QByteArray(R"({"data":[]}})") << -1;
        QTest::newRow("second document") << QByteArray(R"({"data":[]} {"data":[]})") << -1;
        // The bad byte sits in a member that is otherwise ignored, so the encoding is checked for
        // the whole answer.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"data\":[],\"x\":\"\xff\"}") << -1;
    }

    void envelope()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        if (count < 0) {
            QVERIFY(listFails(json));
            return;
        }
        QCOMPARE(readUserList(json).size(), count);
        // Both readers must agree on the same bytes.
        QCOMPARE(readList<UserDetailsModel>(json).size(), count);
    }

    void lotSizeIsOneObject()
    {
        const auto lot = readObject<LotSizeMasterModel>(
            R"({"data":{"id":4,"Instrument":"NIFTY","Qty":"50","MaxQty":"1800"}})");
        QCOMPARE(lot.id, 4);
        QCOMPARE(lot.MaxQty, u"1800"_qs);
        // Here data must be an object, so an array is refused, the reverse of the rule for lists.
        QVERIFY_THROWS_EXCEPTION(RecordError, readObject<LotSizeMasterModel>(R"({"data":[]})"));
    }

    void dailyLoginTexts()
    {
        const auto logins = readList<DailyLoginModel>(
            R"({"data":[{"Id":9,"UserId":"17","LoginId":"RK17","LoginDate":"2025-01-10 09:15:00","Margin":"1000"}]})");
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins[0].UserId, u"17"_qs);
        // UserId is a text in this record, so the number 17 fails, while the user record above
        // requires its userId as a number.
        QVERIFY(fails<DailyLoginModel>(R"({"UserId":17})"));
    }

    void tradeApiDataWriter()
    {
        const TradeApiData request{u"1"_qs, QDateTime(QDate(2024, 3, 5), QTime(0, 0)),
                                   QDateTime(QDate(2024, 3, 7), QTime(23, 59)), u"fixmargin"_qs};
        // Only the dates are written; the 23:59 of the end date is dropped.
        QCOMPARE(request.toJson().dump(),
                 R"({"userId":"1","fromDate":"2024-03-05","toDate":"2024-03-07","reportType":"fixmargin"})");
        // The date's own fields, without conversion between UTC and local time.
        const EquityTradeApiData equity{u"1"_qs, QDateTime(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC),
                                        QDateTime(QDate(2024, 3, 7), QTime(0, 10), Qt::UTC)};
        // In India 23:30 UTC on 5 March is already 05:00 on the 6th, so a conversion to local time
        // would change fromDate there. West of UTC, 00:10 on the 7th would fall back to the 6th
        // and change toDate.
        QCOMPARE(equity.toJson().dump(), R"({"userId":"1","fromDate":"2024-03-05","toDate":"2024-03-07"})");
    }

    void isAutoWriter()
    {
        UserDetailsModel user = readRecord<UserDetailsModel>(userWithout("isAuto"));
        user.NIFTY.reset();
        user.LoginId.reset();
        // Missing values get defaults instead of null: flags become 0, percentages the text "0"
        // and the login an empty text. The switch and the percentage are independent, so NIsAuto
        // stays 1 from isNiftyOn although NIFTY was reset and NPercent is "0".
        const IsAutoModel model = IsAutoModel::fromUserDetails(user);
        QCOMPARE(model.toJson().dump(),
                 R"({"BNIsAuto":0,"NIsAuto":1,"NFIsAuto":0,"MCIsAuto":0,"EQIsAuto":1,"BNPercent":"50",)"
                 R"("NPercent":"0","NFPercent":"0","MCPercent":"0","EQPercent":"10","loginId":""})");
    }

    void isAutoCopyWith()
    {
        IsAutoModel model;
        model.BNIsAuto = 1;
        model.NIsAuto = 0;
        model.NPercent = u"30"_qs;
        model.loginId = u"RK17"_qs;
        // Fields named in the braces replace the copied value, and the others are taken over from
        // model. NIsAuto goes from 0 to 1, while BNIsAuto keeps its 1. Designated initializers
        // must follow the order in which the members are declared.
        const IsAutoModel copy = model.copyWith({.nIsAuto = 1, .eqIsAuto = 0});
        QCOMPARE(copy.BNIsAuto, 1);
        QCOMPARE(copy.NIsAuto, 1);
        // A given 0 counts as a value and is not confused with a field that was left out.
        QCOMPARE(copy.EQIsAuto, 0);
        // Set neither in model nor in the call, so it stays empty and does not turn into 0.
        QCOMPARE(copy.MCIsAuto, std::nullopt);
        QCOMPARE(copy.NPercent, u"30"_qs);
        QCOMPARE(copy.loginId, u"RK17"_qs);
        QCOMPARE(model.NIsAuto, 0); // the original is untouched
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
