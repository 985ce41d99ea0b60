/*
 * Keeps the From and To ends and changes them through update() or through the pickers. pickFrom()
 * may move To as well, while pickTo() needs From to work out its last day. Both store the answer
 * only after the awaited picker returns. update() applies no limit of its own, so a caller can set
 * a longer range.
 */
#include "DateRange.h"

#include "services/async/Clock.h"
#include "services/changes/UiPrompts.h"

#include <cstdlib>

QString DateRange::fieldText(QDate day)
{
    return day.toString(QStringLiteral("dd-MM-yyyy"));
}

void DateRange::update(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    if (from)
        m_from = std::move(from);
    if (to)
        m_to = std::move(to);
}

void DateRange::applyPickedFrom(QDate day)
{
    const QDateTime latestTo = day.addDays(maxDaysAfterFrom).startOfDay();
    m_from = day.startOfDay();
    // With From on 1 March, latestTo is 30 March: a To of 5 April comes back to 30 March, and one
    // of 30 March at 09:00 to the start of that day.
    if (!m_to || *m_to > latestTo)
        m_to = latestTo;
}

QCoro::Task<std::optional<QDate>> DateRange::pickFrom(UiPrompts *prompts)
{
    const QDate initial = m_from ? m_from->date() : Clock::now().date();
    QCoro::Task<std::optional<QDate>> asked = prompts->pickDate(initial, firstSelectableDay(), lastSelectableFromDay());
    const std::optional<QDate> picked = co_await asked;
    if (picked)
        applyPickedFrom(*picked);
    co_return picked;
}

QCoro::Task<std::optional<QDate>> DateRange::pickTo(UiPrompts *prompts)
{
    if (!m_from)
        co_return std::nullopt;
    const QDate initial = m_to ? m_to->date() : Clock::now().date();
    const QDate last = m_from->date().addDays(maxDaysAfterFrom);
    QCoro::Task<std::optional<QDate>> asked = prompts->pickDate(initial, firstSelectableDay(), last);
    const std::optional<QDate> picked = co_await asked;
    if (picked)
        m_to = picked->startOfDay();
    co_return picked;
}

QCoro::Task<std::optional<QString>> DateRange::pickFieldText(UiPrompts *prompts, bool isFirstDate)
{
    QCoro::Task<std::optional<QDate>> picking = isFirstDate ? pickFrom(prompts) : pickTo(prompts);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!picked)
        co_return std::nullopt;
    co_return fieldText(*picked);
}

int DateRange::countSelectedDates() const
{
    if (!m_from || !m_to)
        return 0;
    return countDays(*m_from, *m_to);
}

int DateRange::countDays(const QDateTime &first, const QDateTime &last)
{
    // Clock-face difference: calendar days plus the difference of the times of day.
    constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;
    const QDateTime from = first.toLocalTime();
    const QDateTime to = last.toLocalTime();
    // 1 March 18:00 to 3 March 06:00 is two days minus twelve hours, so 1.5 days; one more makes
    // 2.5, which is cut to 2.
    const qint64 ms = from.date().daysTo(to.date()) * msPerDay + from.time().msecsTo(to.time());
    return static_cast<int>(std::llabs((ms + msPerDay) / msPerDay));
}
