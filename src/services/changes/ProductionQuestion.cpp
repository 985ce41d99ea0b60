/*
 * Words the confirmation for a change and decides whether it is asked at all. productionQuestion
 * looks at the current ApiConfig and, for a production profile, passes the change to
 * productionQuestionText, which gets the verb phrase from actionOf.
 */
#include "ProductionQuestion.h"

#include "services/net/ApiConfig.h"

#include <QHash>

namespace {

// What each operation does to its target, as said in the question.
QString actionOf(const ChangeRecord &change)
{
    // Built once, at the first call. The keys must equal the operation names in the change records
    // letter for letter, and each pattern needs its %1 for the target.
    static const QHash<QString, QString> actions = {
        {QStringLiteral("update auto-trade"), QStringLiteral("Change the auto-trading of %1")},
        {QStringLiteral("update trade location"), QStringLiteral("Change the trade location of %1")},
        {QStringLiteral("update user message"), QStringLiteral("Change the message of %1")},
        {QStringLiteral("update common message"), QStringLiteral("Change %1")},
        {QStringLiteral("update lot size"), QStringLiteral("Change the lot size of %1")},
        {QStringLiteral("update expiry"), QStringLiteral("Change the %1")},
        {QStringLiteral("update holiday"), QStringLiteral("Change the %1")},
        {QStringLiteral("update company"), QStringLiteral("Change the company %1")},
        {QStringLiteral("insert expiry"), QStringLiteral("Insert the %1")},
        {QStringLiteral("insert holiday"), QStringLiteral("Insert the %1")},
        {QStringLiteral("insert company"), QStringLiteral("Insert the %1")},
        {QStringLiteral("delete expiry"), QStringLiteral("Delete the %1")},
        {QStringLiteral("delete holiday"), QStringLiteral("Delete the %1")},
        {QStringLiteral("delete company"), QStringLiteral("Delete the company %1")},
    };
    // An operation not in the table gives an empty pattern and falls through to a general form:
    // "close account" on "X" becomes "Close account: X".
    const QString pattern = actions.value(change.operation);
    if (!pattern.isEmpty())
        return pattern.arg(change.target);
    QString operation = change.operation;
    if (!operation.isEmpty())
        operation[0] = operation[0].toUpper();
    return operation + QStringLiteral(": ") + change.target;
}

} // namespace

QString productionQuestionText(const ChangeRecord &change, const QString &profile)
{
    // Both texts go in through one arg call, so a "%2" inside a target stays as it is and is not
    // replaced by the profile.
    return QStringLiteral("%1 on %2?").arg(actionOf(change), profile.toUpper());
}

std::optional<Question> productionQuestion(const ChangeRecord &change)
{
    const ApiConfig &config = ApiConfig::current();
    if (!config.production)
        return std::nullopt;
    // productionQuestionText puts the profile in capitals itself, so it gets the name as
    // configured.
    return Question{config.profileName.toUpper(), productionQuestionText(change, config.profileName),
                    QStringLiteral("Yes"), QStringLiteral("No")};
}
