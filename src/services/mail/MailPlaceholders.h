#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// Placeholders of a personalised mail: "user." followed by a key of the
// user's record JSON stands for that key's value.
namespace MailPlaceholders {

// The record's keys in the order they are filled: the JSON's order, except
// that a key comes before every key that is its beginning (NIFTYFIN before
// NIFTY), so each placeholder gives the value of the key it spells out.
QStringList fillOrder(const nlohmann::ordered_json &record);

// The text a value gives: a text as is, a whole number in decimal, a real as
// a decimal number with at least one digit after the point and never an
// exponent (2500 gives 2500.0, 0.0001 gives 0.0001), null the empty text.
QString valueText(const nlohmann::ordered_json &value);

// How an inserted value is written: as it is, or HTML-escaped for HTML
// content (a name holding "<" or "&" must not change the markup).
enum class Escape { None, Html };

// The content with every placeholder replaced, matched exactly and
// case-sensitively; nothing else is changed.
QString fill(const QString &content, const nlohmann::ordered_json &record, Escape escape = Escape::None);

// The "user.<word>" texts of the content that no key of the record fills
// (a misspelt "user.Fristname"): they would go out as typed. In order of
// first appearance, each once.
QStringList unknown(const QString &content, const nlohmann::ordered_json &record);

} // namespace MailPlaceholders
