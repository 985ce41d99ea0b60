/*
 * Gives the system time unless a moment is fixed; setFixed(std::nullopt) returns to the system
 * time.
 */
#include "Clock.h"

namespace {
std::optional<QDateTime> &fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDateTime Clock::now()
{
    return fixedMoment().value_or(QDateTime::currentDateTime());
}

void Clock::setFixed(std::optional<QDateTime> moment)
{
    fixedMoment() = std::move(moment);
}
