/*
 * Carries a user's switches and percentages into the auto-trade update. fromUserDetails takes them
 * from the user record, copyWith swaps single switches on a copy, and toJson writes the result
 * with nulls replaced by zeros.
 */
#include "IsAutoModel.h"

#include "models/decode/JsonWrite.h"
#include "UserDetailsModel.h"

IsAutoModel IsAutoModel::fromUserDetails(const UserDetailsModel &user)
{
    // Designated initializers must follow the declaration order of the members, so a new member
    // takes the same place here as in the struct.
    return {
        .BNIsAuto = user.isAuto,
        .NIsAuto = user.isNiftyOn,
        .NFIsAuto = user.isFinNiftyOn,
        .MCIsAuto = user.isMidCapOn,
        .EQIsAuto = user.isEquityOn,
        .BNPercent = user.BANKNIFTY,
        .NPercent = user.NIFTY,
        .NFPercent = user.NIFTYFIN,
        .MCPercent = user.MIDCAP,
        .EQPercent = user.EQUITY,
        .loginId = user.LoginId.value_or(QString()),
    };
}

IsAutoModel IsAutoModel::copyWith(const IsAutoSwitches &switches) const
{
    IsAutoModel copy = *this;
    // Tests whether a value was given, not whether it is nonzero: 0 overwrites 1, while a switch
    // cannot be set back to null.
    if (switches.bnIsAuto)
        copy.BNIsAuto = switches.bnIsAuto;
    if (switches.nIsAuto)
        copy.NIsAuto = switches.nIsAuto;
    if (switches.nfIsAuto)
        copy.NFIsAuto = switches.nfIsAuto;
    if (switches.mcIsAuto)
        copy.MCIsAuto = switches.mcIsAuto;
    if (switches.eqIsAuto)
        copy.EQIsAuto = switches.eqIsAuto;
    return copy;
}

nlohmann::ordered_json IsAutoModel::toJson() const
{
    // Only null becomes "0"; an empty text is sent as it is.
    const auto percent = [](const std::optional<QString> &value) {
        return json_write::text(value.value_or(QStringLiteral("0")));
    };
    return {
        {"BNIsAuto", BNIsAuto.value_or(0)},
        {"NIsAuto", NIsAuto.value_or(0)},
        {"NFIsAuto", NFIsAuto.value_or(0)},
        {"MCIsAuto", MCIsAuto.value_or(0)},
        {"EQIsAuto", EQIsAuto.value_or(0)},
        {"BNPercent", percent(BNPercent)},
        {"NPercent", percent(NPercent)},
        {"NFPercent", percent(NFPercent)},
        {"MCPercent", percent(MCPercent)},
        {"EQPercent", percent(EQPercent)},
        {"loginId", json_write::text(loginId)},
    };
}
