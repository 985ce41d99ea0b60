#include "DataEnvelope.h"

#include "models/CompanyMasterModel.h"
#include "models/DailyLoginModel.h"
#include "models/ExpirydateMasterModel.h"
#include "models/HolidayMasterModel.h"
#include "JsonRead.h"
#include "models/LotSizeMasterModel.h"
#include "models/OptionPriceModel.h"
#include "models/storage/RecordBlocks.h"
#include "models/TradeDataModel.h"
#include "models/TradeHistoryModel.h"

namespace DataEnvelope {

namespace {

using json_read::Value;

static_assert(kReadPastEnd >= qsizetype(simdjson::SIMDJSON_PADDING));

// simdjson reads a little past the end of the text: make room without copying when possible.
void ensurePadding(QByteArray &json)
{
    if (json.capacity() - json.size() < kReadPastEnd)
        json.reserve(json.size() + kReadPastEnd);
}

// Parses the text and hands its root value to `onRoot`. A fresh parser per
// answer: its buffers are sized to the text and freed with it.
template <class OnRoot>
void readRoot(QByteArray &json, OnRoot &&onRoot)
{
    ensurePadding(json);
    simdjson::ondemand::parser parser;
    json_read::TextPoolScope sharedTexts; // after the parser: it points into the parser's buffers
    simdjson::ondemand::document document;
    if (parser.iterate(json.constData(), std::size_t(json.size()), std::size_t(json.capacity()))
            .get(document)
        != simdjson::SUCCESS)
        throw RecordError("the answer is not JSON");
    Value root;
    if (document.get_value().get(root) != simdjson::SUCCESS)
        throw RecordError("the answer is not JSON");
    onRoot(root);
    // The root must be the whole text: anything after it makes the answer invalid JSON.
    const char *rest = nullptr;
    if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        throw RecordError("the answer has text after its JSON value");
}

// Calls `onData` with the value of each "data" member of the answer's object.
template <class OnData>
void readEnvelope(QByteArray &json, OnData &&onData)
{
    readRoot(json, [&](Value &root) {
        simdjson::ondemand::object top;
        if (root.get_object().get(top) != simdjson::SUCCESS)
            throw RecordError("the answer is not a JSON object");
        bool found = false;
        for (auto entry : top) {
            simdjson::ondemand::field field;
            if (std::move(entry).get(field) != simdjson::SUCCESS)
                throw RecordError("the answer is not valid JSON");
            Value value = field.value();
            if (field.key().unsafe_is_equal("data")) {
                found = true;
                onData(value);
            } else {
                json_read::skip(value);
            }
        }
        if (!found)
            throw RecordError("the answer has no \"data\"");
    });
}

// Calls `onStart` with the number of elements of the "data" array, then
// `onElement` for each of them; a later "data" member replaces an earlier one.
template <class OnStart, class OnElement>
void readDataArray(QByteArray &json, OnStart &&onStart, OnElement &&onElement)
{
    readEnvelope(json, [&](Value &data) {
        simdjson::ondemand::array array;
        if (data.get_array().get(array) != simdjson::SUCCESS)
            throw RecordError("\"data\" is not an array");
        // Counting first lets a long list take its memory once instead of
        // growing (and copying its records) a dozen times. Counting checks the
        // array's brackets only; the elements are read below.
        std::size_t count = 0;
        if (array.count_elements().get(count) != simdjson::SUCCESS)
            throw RecordError("\"data\" is not valid JSON");
        onStart(count);
        for (auto entry : array) {
            Value element;
            if (std::move(entry).get(element) != simdjson::SUCCESS)
                throw RecordError("\"data\" is not valid JSON");
            onElement(element);
        }
    });
}

} // namespace

template <class Record>
QList<Record> readList(QByteArray json)
{
    QList<Record> records;
    readDataArray(
        json,
        [&](std::size_t count) {
            records.clear();
            records.reserve(qsizetype(count));
            populatePages(records.data(), count * sizeof(Record));
        },
        [&](Value &element) { records.append(Record::fromJson({element})); });
    return records;
}

QList<UserDetailsPtr> readUserList(QByteArray json)
{
    QList<UserDetailsPtr> users;
    RecordBlocks<UserDetailsModel> blocks;
    readDataArray(
        json,
        [&](std::size_t count) {
            users.clear();
            users.reserve(qsizetype(count));
            blocks.expect(count);
        },
        [&](Value &element) {
            UserDetailsPtr user = blocks.add();
            UserDetailsModel::readInto({element}, *user);
            users.append(std::move(user));
        });
    return users;
}

template <class Record>
Record readObject(QByteArray json)
{
    std::optional<Record> record;
    readEnvelope(json, [&](Value &data) { record = Record::fromJson({data}); });
    return std::move(*record);
}

template <class Record>
Record readRecord(QByteArray json)
{
    std::optional<Record> record;
    readRoot(json, [&](Value &root) { record = Record::fromJson({root}); });
    return std::move(*record);
}

template QList<UserDetailsModel> readList(QByteArray);
template QList<DailyLoginModel> readList(QByteArray);
template QList<HolidayMasterModel> readList(QByteArray);
template QList<LotSizeMasterModel> readList(QByteArray);
template QList<ExpirydateMasterModel> readList(QByteArray);
template QList<CompanyMasterModel> readList(QByteArray);
template QList<TradeDataModel> readList(QByteArray);
template QList<OptionPriceModel> readList(QByteArray);
template QList<TradeHistoryModel> readList(QByteArray);
template LotSizeMasterModel readObject(QByteArray);

template UserDetailsModel readRecord(QByteArray);
template DailyLoginModel readRecord(QByteArray);
template HolidayMasterModel readRecord(QByteArray);
template LotSizeMasterModel readRecord(QByteArray);
template ExpirydateMasterModel readRecord(QByteArray);
template CompanyMasterModel readRecord(QByteArray);
template TradeDataModel readRecord(QByteArray);
template OptionPriceModel readRecord(QByteArray);
template TradeHistoryModel readRecord(QByteArray);

} // namespace DataEnvelope
