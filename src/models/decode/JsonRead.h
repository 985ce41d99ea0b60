#pragma once

// Field readers shared by the records' JSON readers. Internal to the models and
// the back-end client: it pulls in simdjson, so other code includes the record
// headers only.

#include "JsonNumber.h"
#include "RecordError.h"

#include <QDateTime>
#include <QString>

#include <simdjson.h>

#include <array>
#include <optional>
#include <string_view>

// Wraps simdjson's value so record headers can name it without including simdjson.
struct JsonValueRef
{
    simdjson::ondemand::value &value;
};

namespace json_read {

using Value = simdjson::ondemand::value;

[[noreturn]] void fail(std::string_view key, std::string_view problem);

// A JSON string or null.
std::optional<QString> textOrNull(Value &value, std::string_view key);
// As textOrNull, for fields whose values repeat across records (broker names,
// percentages): equal texts share one QString while a TextPoolScope is open.
std::optional<QString> sharedTextOrNull(Value &value, std::string_view key);

// While alive, sharedTextOrNull on this thread shares equal texts, and the
// texts of both readers are copied into shared blocks (see TextBlocks). Opened
// for one answer; the texts it points at live in that answer's parser buffers.
class TextPoolScope
{
public:
    TextPoolScope();
    ~TextPoolScope();
    TextPoolScope(const TextPoolScope &) = delete;
    TextPoolScope &operator=(const TextPoolScope &) = delete;

    class Pool;

private:
    Pool *m_pool;
    Pool *m_previous;
};
// A JSON integer (fits in 64 bits) or null; a text or a real fails.
std::optional<qint64> wholeOrNull(Value &value, std::string_view key);
// Any JSON number, kept as integer or real, or null; anything else fails.
std::optional<JsonNumber> numberOrNull(Value &value, std::string_view key);
// A JSON number or a text holding a decimal number; null or anything else fails.
double parsedReal(Value &value, std::string_view key);
// A decimal number written as text ("12500", "-1.5e3", " 7 "); nullopt otherwise.
std::optional<double> parseDecimal(std::string_view text);
// A text holding an ISO-8601 date-time (see IsoDateTime.h); null, or any other text or type, fails.
QDateTime isoDateTime(Value &value, std::string_view key);
// Null, or a text holding an ISO-8601 date-time.
std::optional<QDateTime> isoDateTimeOrNull(Value &value, std::string_view key);

// Walks a value the record does not use, so malformed JSON there still fails.
void skip(Value &value);

// How one key of a record is read into the record.
template <class Record>
struct FieldRule
{
    std::string_view key;
    void (*read)(Record &record, Value &value, std::string_view key);
    bool required = false;
};

// Rule readers for the usual member kinds: {"Broker", text<M, &M::Broker>}.
template <class R, std::optional<QString> R::*F>
void text(R &record, Value &value, std::string_view key)
{
    record.*F = textOrNull(value, key);
}

template <class R, std::optional<QString> R::*F>
void sharedText(R &record, Value &value, std::string_view key)
{
    record.*F = sharedTextOrNull(value, key);
}

template <class R, std::optional<qint64> R::*F>
void whole(R &record, Value &value, std::string_view key)
{
    record.*F = wholeOrNull(value, key);
}

template <class R, std::optional<JsonNumber> R::*F>
void number(R &record, Value &value, std::string_view key)
{
    record.*F = numberOrNull(value, key);
}

template <class R, double R::*F>
void real(R &record, Value &value, std::string_view key)
{
    record.*F = parsedReal(value, key);
}

template <class R, std::optional<QDateTime> R::*F>
void dateTimeOrNull(R &record, Value &value, std::string_view key)
{
    record.*F = isoDateTimeOrNull(value, key);
}

// Reads one JSON object into `record` by its rules. Absent keys keep the
// record's values; a missing required key or a field that does not convert
// throws RecordError. Keys usually come in table order, so the search starts
// after the previous match.
template <class Record, std::size_t N>
void readObjectInto(Value &value, const std::array<FieldRule<Record>, N> &rules, Record &record)
{
    simdjson::ondemand::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        throw RecordError("a record is not a JSON object");

    std::array<bool, N> seen{};
    std::size_t hint = 0;
    for (auto entry : object) {
        simdjson::ondemand::field field;
        if (std::move(entry).get(field) != simdjson::SUCCESS)
            throw RecordError("malformed JSON object");
        const auto key = field.key();
        std::size_t match = N;
        for (std::size_t step = 0; step < N; ++step) {
            const std::size_t i = (hint + step) % N;
            if (key.unsafe_is_equal(rules[i].key)) {
                match = i;
                break;
            }
        }
        Value fieldValue = field.value();
        if (match == N) {
            skip(fieldValue);
            continue;
        }
        rules[match].read(record, fieldValue, rules[match].key);
        seen[match] = true;
        hint = match + 1;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (rules[i].required && !seen[i])
            fail(rules[i].key, "is missing");
    }
}

// As readObjectInto, into a record that starts with its defaults.
template <class Record, std::size_t N>
Record readObject(Value &value, const std::array<FieldRule<Record>, N> &rules)
{
    Record record{};
    readObjectInto(value, rules, record);
    return record;
}

} // namespace json_read
