#pragma once

#include <QString>

#include <optional>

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
};
