#pragma once

#include "models/CompanyMasterModel.h"
#include "models/ExpirydateMasterModel.h"
#include "models/HolidayMasterModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The checks a change passes before the console sends it to the trading
// engine's back end. Pure functions over texts and the lists the console
// holds, so every page (and any readiness check) applies the same rules.
// A refusal is a sentence for the operator; an empty refusal means "fine".
namespace ChangeRules {

// A name, symbol or message as it is sent: without blanks at either end.
// nullopt when nothing is left.
std::optional<QString> requiredText(const QString &text);

// A whole number written in plain decimal ("25", "-3"); nullopt for "25.5",
// "1e3", "+4", blanks, an empty text or a number too long for 64 bits.
std::optional<qint64> wholeNumber(const QString &text);

// A lot size or maximum quantity: a whole number above zero. The refusal
// names the field by `label` ("Lot-Size must be above zero"); a text of
// digits too long for a number says so rather than "not a whole number".
struct Quantity
{
    std::optional<qint64> value; // set when the text is acceptable
    QString refusal;
};
Quantity positiveQuantity(const QString &text, const QString &label);

// What is wrong with a lot size and its maximum quantity, each problem one
// sentence without a full stop: a quantity refused as above, or a maximum
// that is not a multiple of the lot size. Empty when both are right.
QStringList lotSizeProblems(const QString &lotSize, const QString &maxQty);
bool isMultipleOf(qint64 quantity, qint64 lotSize);

// An allocation percentage: a plain decimal number from 0 to 100 ("25",
// "12.5"). The refusal names the instrument by `label`.
QString allocationRefusal(const QString &text, const QString &label);
// A plain decimal from 0 to 100 with at most four places ("12.5", "100"; not " 50", "1e1", "-1").
bool isAllocation(QStringView text);

// Companies are one when their symbols and exchanges match, trimmed and
// ignoring case: the back end deletes by symbol and exchange.
// One text per symbol and exchange, trimmed and in capitals ("TCS NSE"):
// two rows with the same key are the same company.
QString companyKey(const QString &symbol, const QString &exchange);
bool sameCompanyKey(const CompanyMasterModel &company, const QString &symbol, const QString &exchange);
// The companies of the list with that symbol and exchange, in list order.
QList<CompanyMasterModel> companiesWithKey(const QList<CompanyMasterModel> &companies, const QString &symbol,
                                           const QString &exchange);
// "TCS / NSE / Tata Consultancy Services (id 1)".
QString companyText(const CompanyMasterModel &company);
// Refuses a company whose symbol and exchange another company of the list
// (any but `editedId`) already has, naming that company.
QString duplicateCompanyRefusal(const QList<CompanyMasterModel> &companies, const QString &symbol,
                                const QString &exchange, std::optional<qint64> editedId);

// "Mon 26-Jan-2026".
QString dayText(QDate day);
// What is unusual about an expiry on `day` for `instrument`: a weekend, a
// holiday of the list (named), or another expiry of that instrument on the
// same day (any but `editedId`). Empty when nothing is.
QStringList expiryDateFindings(QDate day, const QString &instrument, const QList<ExpirydateMasterModel> &expiries,
                               const QList<HolidayMasterModel> &holidays, std::optional<qint64> editedId);
// The same for a holiday: a weekend, or another holiday on that day.
QStringList holidayDateFindings(QDate day, const QList<HolidayMasterModel> &holidays, std::optional<qint64> editedId);
// The confirmation that repeats the findings: "<finding>. <finding>. Save anyway?"
QString saveAnywayText(const QStringList &findings);

} // namespace ChangeRules
