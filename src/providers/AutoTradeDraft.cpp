#include "AutoTradeDraft.h"

#include "services/api_services.h"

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
