#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class UiPrompts;

// The From/To range of the report pages (daily logins, trade report), with
// the rule that keeps it to at most 30 calendar days. It lives in the page's
// holder, so the range outlives the page; the page only mirrors it in its
// fields. Nothing here notifies: storing a range never redraws anything.
//
// Both ends are date-times, as the holders keep them (the trade report starts
// with both at "now"); a picked day is stored as its local midnight. Day
// arithmetic is in calendar days, so a summer-time change inside the range
// moves no end to another day.
class DateRange
{
public:
    // To may lie at most this many days after From.
    static constexpr int maxDaysAfterFrom = 29;
    // Bounds of the From picker (the To picker shares the first one).
    static QDate firstSelectableDay() { return QDate(2000, 1, 1); }
    static QDate lastSelectableFromDay() { return QDate(2042, 1, 1); }
    // A day as the date fields show it: "dd-MM-yyyy".
    static QString fieldText(QDate day);

    const std::optional<QDateTime> &from() const { return m_from; }
    const std::optional<QDateTime> &to() const { return m_to; }

    // Stores each end that is given; an omitted end stays as it is.
    void update(std::optional<QDateTime> from, std::optional<QDateTime> to);

    // From := the day; To is pulled in to From + 29 days when it is unset or
    // lies further out. A To before From is kept: the back end gets it as is.
    void applyPickedFrom(QDate day);

    // Asks for From between 1 Jan 2000 and 1 Jan 2042, opening on the current
    // From or today, and applies the answer. Gives the picked day, or nothing
    // when the picker was cancelled (then nothing changes).
    // The range must outlive the task: the holders keep it for the application's life.
    QCoro::Task<std::optional<QDate>> pickFrom(UiPrompts *prompts);
    // Asks for To between 1 Jan 2000 and From + 29 days (days before From are
    // offered), opening on the current To or today, and stores the answer.
    // While From is unset nothing is asked and nothing is given.
    QCoro::Task<std::optional<QDate>> pickTo(UiPrompts *prompts);
    // pickFrom or pickTo, giving the picked day as the date fields show it.
    QCoro::Task<std::optional<QString>> pickFieldText(UiPrompts *prompts, bool isFirstDate);

    // The day count of the trade report's "per day" figures: the time from
    // From to To plus one day, in whole days truncated toward zero, without
    // its sign. So 1..3 March gives 3, the same day twice 1, To one day before
    // From 0, To k >= 2 days before From k - 1. Measured on the clock faces
    // (a summer-time hour does not cost a day). 0 while an end is unset.
    // The days from `first` to `last` counted as countSelectedDates does.
    static int countDays(const QDateTime &first, const QDateTime &last);
    int countSelectedDates() const;

private:
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;
};
