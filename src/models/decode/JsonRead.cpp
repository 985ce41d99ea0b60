/*
 * Converts single simdjson on-demand values into texts, numbers and date-times, and throws
 * RecordError when a value is malformed or of the wrong kind. A reader looks at the type or the
 * raw token first, which leaves the value in place, and only then consumes it, so the order of the
 * checks matters. Field texts start as views of UTF-8 bytes and become QStrings through the pool
 * of the innermost TextPoolScope open on this thread, or by plain conversion when none is open.
 */
#include "JsonRead.h"

#include "IsoDateTime.h"
#include "models/storage/SharedTextTable.h"
#include "models/storage/TextBlocks.h"

#include <charconv>
#include <string>

namespace json_read {

using simdjson::SUCCESS;
using simdjson::ondemand::json_type;

// Throws in every case, so callers need no return after it. The key is quoted in the message:
// "Broker" is not a text.
void fail(std::string_view key, std::string_view problem)
{
    throw RecordError("\"" + std::string(key) + "\" " + std::string(problem));
}

namespace {

json_type typeOf(Value &value, std::string_view key)
{
    json_type type;
    if (value.type().get(type) != SUCCESS)
        fail(key, "is not valid JSON");
    return type;
}

// A false result leaves the value unread for the caller's next reader; a true one has consumed it.
bool isNull(Value &value, std::string_view key)
{
    if (typeOf(value, key) != json_type::null)
        return false;
    // The type comes from the first character alone, so a token such as "nul" gets this far;
    // reading it checks the whole word.
    bool null = false;
    if (value.is_null().get(null) != SUCCESS || !null)
        fail(key, "is not valid JSON");
    return true;
}

// The UTF-8 text of a string whose raw token is `raw` (it starts with the
// opening quote). Without escapes it is read straight from the JSON text (no
// copy); with escapes simdjson unescapes it into its own buffer.
std::string_view stringOf(Value &value, std::string_view raw, std::string_view key)
{
    // The raw token can run on to the start of the next one, so white space may follow the closing
    // quote.
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
        raw.remove_suffix(1);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        const std::string_view inner = raw.substr(1, raw.size() - 2);
        if (inner.find('\\') == std::string_view::npos)
            return inner;
    }
    // This view points into the parser's string buffer, not into the JSON text, so it depends on
    // the parser staying alive.
    std::string_view text;
    if (value.get_string().get(text) != SUCCESS)
        fail(key, "is not a valid JSON string");
    return text;
}

std::string_view stringOf(Value &value, std::string_view key)
{
    return stringOf(value, value.raw_json_token(), key);
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The number as the wire has it: an integer when it fits 64 signed bits, else a real.
JsonNumber numberOf(Value &value, std::string_view key)
{
    simdjson::ondemand::number_type kind;
    if (value.get_number_type().get(kind) != SUCCESS)
        fail(key, "is not a valid JSON number");
    if (kind == simdjson::ondemand::number_type::signed_integer) {
        int64_t whole = 0;
        if (value.get_int64().get(whole) != SUCCESS)
            fail(key, "is not a valid JSON number");
        return qint64(whole);
    }
    // Integers above the signed range come here too: 9223372036854775808, one past the largest
    // qint64, is returned as a real and loses exactness.
    double real = 0;
    if (value.get_double().get(real) != SUCCESS)
        fail(key, "is not a valid JSON number");
    return real;
}

// The pool of the innermost open scope on this thread, or null when none is open. The scope owns
// it.
thread_local TextPoolScope::Pool *t_pool = nullptr;

} // namespace

class TextPoolScope::Pool
{
public:
    QString text(std::string_view utf8)
    {
        // Long texts are rarely repeated; a bounded pool keeps unique values from filling it.
        if (utf8.size() > kLongestShared)
            return m_blocks.copy(utf8);
        if (const QString *found = m_texts.find(utf8))
            return *found;
        QString text = m_blocks.copy(utf8);
        // The table keeps the view, not the bytes, so the JSON text or parser buffer behind `utf8`
        // must outlive the pool. When the table is full this does nothing, and the text is still
        // returned.
        m_texts.add(utf8, text);
        return text;
    }

    // A text that is not shared: copied into the answer's text blocks.
    QString copy(std::string_view utf8) { return m_blocks.copy(utf8); }

private:
    // Counted in UTF-8 bytes, not characters: 64 bytes are still shared, 65 are not.
    static constexpr std::size_t kLongestShared = 64;
    SharedTextTable m_texts;
    TextBlocks m_blocks;
};

// Remembers the pool in use before, so scopes can nest; they must close in reverse order on the
// thread that opened them.
TextPoolScope::TextPoolScope() : m_pool(new Pool), m_previous(t_pool)
{
    t_pool = m_pool;
}

TextPoolScope::~TextPoolScope()
{
    // The outer pool is put back before the delete, so t_pool is not left pointing at freed
    // memory.
    t_pool = m_previous;
    delete m_pool;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

namespace {

// The UTF-8 text of a text field, or nullopt for null; anything else fails.
std::optional<std::string_view> utf8OrNull(Value &value, std::string_view key)
{
    // Most fields are strings: the raw token's first character says so without
    // asking for the value's type (a value's type is its first character).
    const std::string_view raw = value.raw_json_token();
    if (!raw.empty() && raw.front() == '"')
        return stringOf(value, raw, key);
    if (isNull(value, key))
        return std::nullopt;
    fail(key, "is not a text");
}

} // namespace

std::optional<QString> textOrNull(Value &value, std::string_view key)
{
    const auto text = utf8OrNull(value, key);
    if (!text)
        return std::nullopt;
    return t_pool ? t_pool->copy(*text) : toQString(*text);
}

std::optional<QString> sharedTextOrNull(Value &value, std::string_view key)
{
    const auto text = utf8OrNull(value, key);
    if (!text)
        return std::nullopt;
    return t_pool ? t_pool->text(*text) : toQString(*text);
}

std::optional<qint64> wholeOrNull(Value &value, std::string_view key)
{
    // The usual case first: an integer that fits. Anything else (null, a real,
    // another type, malformed) leaves the value unread for the checks below.
    int64_t fits = 0;
    if (value.get_int64().get(fits) == SUCCESS)
        return qint64(fits);
    if (isNull(value, key))
        return std::nullopt;
    if (typeOf(value, key) != json_type::number)
        fail(key, "is not a whole number");
    // Reached by numbers that get_int64 refused: 12.5, 12.0 or one beyond 64 bits comes back as a
    // real and fails below.
    const JsonNumber number = numberOf(value, key);
    if (!std::holds_alternative<qint64>(number))
        fail(key, "is not a whole number");
    return std::get<qint64>(number);
}

std::optional<JsonNumber> numberOrNull(Value &value, std::string_view key)
{
    if (isNull(value, key))
        return std::nullopt;
    if (typeOf(value, key) != json_type::number)
        fail(key, "is not a number");
    return numberOf(value, key);
}

std::optional<double> parseDecimal(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);

    // Shape check first: from_chars alone would also take "inf", "nan" and hex-like forms.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "-"
    // do not.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // The shape must cover the whole text: "12,500" stops at the comma with i = 2 and is refused,
    // while "-1.5e3" reaches i = 6, its full length, and gives -1500.
    if (i != text.size())
        return std::nullopt;

    double result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // A well-shaped number can still be out of a double's range, as "1e999" is; that also gives
    // nullopt.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return result;
}

double parsedReal(Value &value, std::string_view key)
{
    // No case needs a break, since each one returns or ends in fail, which throws.
    switch (typeOf(value, key)) {
    case json_type::number:
        return toDouble(numberOf(value, key));
    case json_type::string:
        if (const auto real = parseDecimal(stringOf(value, key)))
            return *real;
        fail(key, "is not a decimal number");
    case json_type::null:
        fail(key, "is null");
    default:
        fail(key, "is not a number");
    }
}

QDateTime isoDateTime(Value &value, std::string_view key)
{
    if (typeOf(value, key) != json_type::string)
        fail(key, "is not a date-time text");
    const auto parsed = parseIsoDateTime(toQString(stringOf(value, key)));
    if (!parsed)
        fail(key, "is not an ISO-8601 date-time");
    return *parsed;
}

std::optional<QDateTime> isoDateTimeOrNull(Value &value, std::string_view key)
{
    // Null has to be ruled out first, because isoDateTime treats it as a failure.
    if (isNull(value, key))
        return std::nullopt;
    return isoDateTime(value, key);
}

void skip(Value &value)
{
    // Stands in for the real key, which is not passed down, so errors at any depth of an unused
    // value carry this name.
    const std::string_view key = "(unused)";
    switch (typeOf(value, key)) {
    case json_type::object: {
        simdjson::ondemand::object object;
        if (value.get_object().get(object) != SUCCESS)
            fail(key, "is not valid JSON");
        for (auto entry : object) {
            simdjson::ondemand::field field;
            if (std::move(entry).get(field) != SUCCESS)
                fail(key, "is not valid JSON");
            Value inner = field.value();
            // Recurses into each member, since on-demand parsing checks a nested value only when
            // it is read.
            skip(inner);
        }
        return;
    }
    case json_type::array: {
        simdjson::ondemand::array array;
        if (value.get_array().get(array) != SUCCESS)
            fail(key, "is not valid JSON");
        for (auto element : array) {
            Value inner;
            if (std::move(element).get(inner) != SUCCESS)
                fail(key, "is not valid JSON");
            skip(inner);
        }
        return;
    }
    case json_type::number:
        // The result is dropped; the call is made for its check, as in the string and null cases
        // below.
        numberOf(value, key);
        return;
    case json_type::string:
        stringOf(value, key);
        return;
    case json_type::boolean: {
        bool flag = false;
        if (value.get_bool().get(flag) != SUCCESS)
            fail(key, "is not valid JSON");
        return;
    }
    case json_type::null:
        isNull(value, key);
        return;
    }
}

} // namespace json_read
