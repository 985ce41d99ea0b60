/*
 * Holds the auto-trade record being edited and sends records to the back end. Sending uses the
 * record passed in and leaves the stored one alone.
 */
#include "AutoTradeDraft.h"

#include "services/net/api_services.h"

void AutoTradeDraft::getIsAutoModel(const UserDetailsModel &user)
{
    updateIsAutoModel(IsAutoModel::fromUserDetails(user));
}

void AutoTradeDraft::updateIsAutoModel(IsAutoModel model)
{
    m_isAutoModel = std::move(model);
    Q_EMIT changed();
}

QCoro::Task<bool> AutoTradeDraft::submitIsAuto(IsAutoModel model)
{
    return api_services::updateAutoTrade(model.toJson());
}

QCoro::Task<bool> AutoTradeDraft::sendIsAuto(IsAutoModel model)
{
    QCoro::Task<std::optional<FailureReason>> sending = api_services::sendAutoTrade(model.toJson());
    const std::optional<FailureReason> failure = co_await std::move(sending);
    if (!failure)
        co_return true;
    // Only an unconfirmed change becomes false; other failures are thrown with their reason for
    // the caller to show.
    if (failure->kind == FailureReason::Kind::Unconfirmed)
        co_return false;
    throw ApiException("Failed to load API", *failure);
}
