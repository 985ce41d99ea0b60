#include "DailyLogins.h"

#include "resources/ColorManager.h"
#include "services/UiPrompts.h"
#include "services/api_services.h"

namespace {

QString wireDay(const QDateTime &end)
{
    return end.date().toString(Qt::ISODate); // "yyyy-MM-dd"
}

} // namespace

DailyLogins::DailyLogins(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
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
    std::optional<QList<DailyLoginModel>> logins;
    try {
        QCoro::Task<QList<DailyLoginModel>> fetching =
            api_services::getDailyLoginDetailsList(m_selectedLoginId, wireDay(*m_range.from()), wireDay(*m_range.to()));
        logins = co_await m_fetches.run(std::move(fetching));
    } catch (const RequestAborted &) {
        throw;
    } catch (const std::exception &) {
        m_prompts->notice(QStringLiteral("Could not load the logins; the list shows what it held before."),
                          ColorManager::red(), NoticeKind::Replace);
        throw;
    }
    if (logins)
        updateDailyLoginData(std::move(*logins));
}

void DailyLogins::updateDailyLoginData(QList<DailyLoginModel> logins)
{
    m_dailyLoginList = std::move(logins);
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> DailyLogins::showCustomDatePicker(bool isFirstDate)
{
    return m_range.pickFieldText(m_prompts, isFirstDate);
}

void DailyLogins::updateDate(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    m_range.update(std::move(from), std::move(to));
}
