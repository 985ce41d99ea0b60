/*
 * Checks the texts and dates of an edit against fixed rules and the master lists, and answers with
 * sentences ready to show. The text checks build on isDigits: wholeNumber feeds positiveQuantity,
 * which feeds lotSizeProblems, and isAllocation feeds allocationRefusal. Companies are compared
 * through companyKey, and the date checks collect findings that saveAnywayText joins into one
 * question. Nothing is kept between calls except one compiled pattern in isAllocation.
 */
#include "ChangeRules.h"

#include <algorithm>

#include "services/text/DateText.h"
#include "services/text/MasterDataRows.h"

#include <QLocale>
#include <QRegularExpression>

namespace ChangeRules {
namespace {

// More digits than this never fit a 64-bit number.
constexpr qsizetype kLongestNumber = 18;

// Takes the ASCII digits alone, which isAllocation relies on when it subtracts '0' from a
// character. An empty text is refused.
bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString weekendFinding(QDate day)
{
    // Qt counts Monday as 1 and Sunday as 7, so 6 and 7 are the weekend.
    if (day.dayOfWeek() < 6)
        return {};
    return QStringLiteral("%1 is a %2").arg(dayText(day), QLocale(QLocale::English).dayName(day.dayOfWeek()));
}

QString holidayName(const HolidayMasterModel &holiday)
{
    return holiday.Description.value_or(QStringLiteral("unnamed"));
}

void addIfAny(QStringList &findings, const QString &finding)
{
    if (!finding.isEmpty())
        findings.append(finding);
}

} // namespace

std::optional<QString> requiredText(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<qint64> wholeNumber(const QString &text)
{
    // The sign comes off before the digits are checked, so "-3" passes while a lone "-" leaves
    // nothing and is refused. The check is needed because toLongLong by itself would also take
    // "+4".
    const QStringView digits = text.startsWith(u'-') ? QStringView(text).mid(1) : QStringView(text);
    if (!isDigits(digits))
        return std::nullopt;
    bool ok = false;
    // Digits alone can still overflow 64 bits; ok is false then and the answer is nullopt.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

Quantity positiveQuantity(const QString &text, const QString &label)
{
    if (text.isEmpty())
        return {std::nullopt, QStringLiteral("%1 is empty").arg(label)};
    const std::optional<qint64> value = wholeNumber(text);
    if (!value) {
        // wholeNumber gives the same nullopt for "abc" and for a row of twenty nines. Looking at
        // the digits again tells them apart: the second is answered with "has 20 digits".
        const QStringView digits = text.startsWith(u'-') ? QStringView(text).mid(1) : QStringView(text);
        if (isDigits(digits) && digits.size() > kLongestNumber)
            return {std::nullopt, QStringLiteral("%1 has %2 digits: too long for a number").arg(label).arg(digits.size())};
        return {std::nullopt, QStringLiteral("%1 is not a whole number").arg(label)};
    }
    if (*value <= 0)
        return {std::nullopt, QStringLiteral("%1 must be above zero").arg(label)};
    return {value, {}};
}

bool isMultipleOf(qint64 quantity, qint64 lotSize)
{
    // The lot size is tested first because a remainder by zero is undefined.
    return lotSize > 0 && quantity % lotSize == 0;
}

QStringList lotSizeProblems(const QString &lotSize, const QString &maxQty)
{
    const Quantity lot = positiveQuantity(lotSize, QStringLiteral("Lot-Size"));
    const Quantity most = positiveQuantity(maxQty, QStringLiteral("Max-Qty"));
    QStringList problems;
    addIfAny(problems, lot.refusal);
    addIfAny(problems, most.refusal);
    // Both texts are read before this, so two bad ones give two problems; the multiple is tested
    // only when both are numbers. With a lot size of 35, a maximum of 875 passes, while 900 leaves
    // 25 and is reported.
    if (lot.value && most.value && !isMultipleOf(*most.value, *lot.value))
        problems.append(
            QStringLiteral("Max-Qty %1 is not a multiple of the Lot-Size %2").arg(*most.value).arg(*lot.value));
    return problems;
}

bool isAllocation(QStringView text)
{
    // Nearly every percentage is a whole number: those are read digit by
    // digit (the readiness check reads one per user and instrument).
    if (text.size() <= 3 && isDigits(text)) {
        // Three digits cannot overflow an int. "100" gives 100 and passes, "101" is refused.
        int value = 0;
        for (QChar c : text)
            value = value * 10 + (c.unicode() - u'0');
        return value <= 100;
    }
    static const QRegularExpression plainDecimal(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,4})?$"));
    return plainDecimal.match(text.toString()).hasMatch() && text.toDouble() <= 100.0;
}

QString allocationRefusal(const QString &text, const QString &label)
{
    if (isAllocation(text))
        return {};
    const QString shown = text.isEmpty() ? QStringLiteral("empty") : QStringLiteral("\"%1\"").arg(text);
    return QStringLiteral("%1 % Allocation must be a number from 0 to 100 (it is %2)").arg(label, shown);
}

QString companyKey(const QString &symbol, const QString &exchange)
{
    return symbol.trimmed().toUpper() + u' ' + exchange.trimmed().toUpper();
}

bool sameCompanyKey(const CompanyMasterModel &company, const QString &symbol, const QString &exchange)
{
    // A missing symbol or exchange is compared as an empty text.
    return companyKey(company.symbol.value_or(QString()), company.exchange.value_or(QString())) ==
           companyKey(symbol, exchange);
}

QList<CompanyMasterModel> companiesWithKey(const QList<CompanyMasterModel> &companies, const QString &symbol,
                                           const QString &exchange)
{
    QList<CompanyMasterModel> found;
    for (const CompanyMasterModel &company : companies)
        if (sameCompanyKey(company, symbol, exchange))
            found.append(company);
    return found;
}

QString companyText(const CompanyMasterModel &company)
{
    const QString dash = QStringLiteral("-");
    QString text = QStringList{company.symbol.value_or(dash), company.exchange.value_or(dash),
                               company.CompanyName.value_or(dash)}
                       .join(QStringLiteral(" / "));
    if (company.id)
        text += QStringLiteral(" (id %1)").arg(*company.id);
    return text;
}

QString duplicateCompanyRefusal(const QList<CompanyMasterModel> &companies, const QString &symbol,
                                const QString &exchange, std::optional<qint64> editedId)
{
    for (const CompanyMasterModel &company : companiesWithKey(companies, symbol, exchange)) {
        // The company being edited must not be refused for matching itself. editedId is tested
        // first because two empty optionals are equal: without that test, adding a company would
        // pass over a listed one that has no id.
        if (editedId && company.id == editedId)
            continue;
        return QStringLiteral("%1 on %2 is already listed: %3")
            .arg(symbol.trimmed(), exchange.trimmed(), companyText(company));
    }
    return {};
}

QString dayText(QDate day)
{
    // Midnight is built in UTC, where no clock change can skip it.
    return DateText::format(QDateTime(day, QTime(0, 0), Qt::UTC), QStringLiteral("EEE dd-MMM-yyyy"));
}

QStringList expiryDateFindings(QDate day, const QString &instrument, const QList<ExpirydateMasterModel> &expiries,
                               const QList<HolidayMasterModel> &holidays, std::optional<qint64> editedId)
{
    QStringList findings;
    addIfAny(findings, weekendFinding(day));
    for (const HolidayMasterModel &holiday : holidays)
        if (holiday.Date.date() == day)
            findings.append(QStringLiteral("%1 is a holiday (%2)").arg(dayText(day), holidayName(holiday)));
    for (const ExpirydateMasterModel &expiry : expiries) {
        if (editedId && expiry.Id == editedId)
            continue;
        if (expiry.Instrument.value_or(QString()) == instrument && MasterDataRows::expiryDay(expiry.Date) == day) {
            findings.append(QStringLiteral("%1 is already an expiry of %2").arg(dayText(day), instrument));
            // One record is enough: a second on the same day would only repeat the sentence.
            break;
        }
    }
    return findings;
}

QStringList holidayDateFindings(QDate day, const QList<HolidayMasterModel> &holidays, std::optional<qint64> editedId)
{
    QStringList findings;
    addIfAny(findings, weekendFinding(day));
    for (const HolidayMasterModel &holiday : holidays) {
        if (editedId && holiday.id == editedId)
            continue;
        // There is no break here, unlike in the expiry check, because each entry on the day is
        // reported under its own name.
        if (holiday.Date.date() == day)
            findings.append(QStringLiteral("%1 is already a holiday (%2)").arg(dayText(day), holidayName(holiday)));
    }
    return findings;
}

QString saveAnywayText(const QStringList &findings)
{
    // Meant for at least one finding; an empty list would leave only ". Save anyway?".
    return findings.join(QStringLiteral(". ")) + QStringLiteral(". Save anyway?");
}

} // namespace ChangeRules
