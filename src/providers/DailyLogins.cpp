/*
 * Runs the daily login search: the chosen user and the range are frozen into a Query, which
 * travels with the request and is stored beside the rows. That is why emptyText() names what was
 * searched for, even after the operator has picked another user or range. Picking dates changes
 * the range without announcing it; only the rows and the chosen user raise changed().
 */
#include "DailyLogins.h"

#include "services/changes/UiPrompts.h"
#include "services/net/api_services.h"

namespace {

QString wireDay(const QDateTime &end)
{
    return end.date().toString(Qt::ISODate); // "yyyy-MM-dd"
}


QString describe(const DailyLogins::Query &query)
{
    // The three-argument arg() fills all places in one pass, so a login id that itself contains %2
    // is not replaced again.
    return QStringLiteral("the logins of %1 from %2 to %3")
        .arg(query.loginId, DateRange::fieldText(query.from), DateRange::fieldText(query.to));
}

} // namespace

DailyLogins::DailyLogins(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
    connect(&m_logins, &LoadState::stored, this, &DailyLogins::changed);
}

QString DailyLogins::emptyText() const
{
    const auto &query = m_logins.valueQuery();
    // The query is unset before anything is stored and after forgetServerData(), so no claim is
    // made about logins nobody searched for.
    if (!query || !m_logins.value().isEmpty())
        return QString();
    return LoadState::noneOf(describe(*query));
}

void DailyLogins::updateSelectedLoginId(std::optional<QString> loginId)
{
    m_selectedLoginId = std::move(loginId);
    Q_EMIT changed();
}

void DailyLogins::pageOpened()
{
    updateSelectedLoginId(std::nullopt);
}

QCoro::Task<void> DailyLogins::getDailyLoginDetailsListnew()
{
    if (!m_range.from() || !m_range.to() || !hasUser())
        co_return;
    Query query{*m_selectedLoginId, m_range.from()->date(), m_range.to()->date()};
    QCoro::Task<QList<DailyLoginModel>> fetching =
        api_services::getDailyLoginDetailsList(m_selectedLoginId, wireDay(*m_range.from()), wireDay(*m_range.to()));
    const QString description = describe(query);
    co_await m_logins.load(std::move(query), description, std::move(fetching));
}

void DailyLogins::updateDailyLoginData(QList<DailyLoginModel> logins)
{
    // Rows put in place by hand belong to the user and range chosen now.
    const auto day = [](const std::optional<QDateTime> &end) { return end ? end->date() : QDate(); };
    // An unset end becomes an invalid QDate and an unset user an empty id.
    Query query{m_selectedLoginId.value_or(QString()), day(m_range.from()), day(m_range.to())};
    const QString description = describe(query);
    m_logins.store(std::move(logins), std::move(query), description);
}

QCoro::Task<std::optional<QString>> DailyLogins::showCustomDatePicker(bool isFirstDate)
{
    return m_range.pickFieldText(m_prompts, isFirstDate);
}

void DailyLogins::updateDate(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    m_range.update(std::move(from), std::move(to));
}

void DailyLogins::forgetServerData()
{
    m_logins.discard();
}
