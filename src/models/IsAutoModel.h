#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

struct UserDetailsModel;

// The switches that IsAutoModel::copyWith replaces; a left-out switch keeps its value.
struct IsAutoSwitches
{
    std::optional<qint64> bnIsAuto;
    std::optional<qint64> nIsAuto;
    std::optional<qint64> nfIsAuto;
    std::optional<qint64> mcIsAuto;
    std::optional<qint64> eqIsAuto;
};

// The auto-trading switches and allocation percentages of one user, as the
// auto-trade update sends them.
struct IsAutoModel
{
    std::optional<qint64> BNIsAuto;
    std::optional<qint64> NIsAuto;
    std::optional<qint64> NFIsAuto;
    std::optional<qint64> MCIsAuto;
    std::optional<qint64> EQIsAuto;
    std::optional<QString> BNPercent;
    std::optional<QString> NPercent;
    std::optional<QString> NFPercent;
    std::optional<QString> MCPercent;
    std::optional<QString> EQPercent;
    QString loginId;

    // The user's switches and percentages; loginId is empty when the user has none.
    static IsAutoModel fromUserDetails(const UserDetailsModel &user);

    // A copy with the given switches replaced: m.copyWith({.nIsAuto = 1}).
    IsAutoModel copyWith(const IsAutoSwitches &switches) const;

    // Switches as numbers (0 when null), percentages as texts ("0" when null), then "loginId".
    nlohmann::ordered_json toJson() const;
};
