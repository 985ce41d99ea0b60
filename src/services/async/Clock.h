#pragma once

#include <QDateTime>

#include <optional>

// The one source of "now" for everything that depends on the date or time
// (colours of last login and subscription, export time stamps). Tests fix it.
class Clock
{
public:
    static QDateTime now();
    static void setFixed(std::optional<QDateTime> moment);
};
