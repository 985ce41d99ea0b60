/*
 * Shows the two ends of a DateRange in a pair of text fields and runs the range's own pick when
 * one is tapped. The widget keeps no date itself: its texts come from the range or from a finished
 * pick. Both picks are coroutines that suspend until the range answers, so each checks its
 * QPointer before it touches the widget again. The signal is emitted last, once the fields are
 * written.
 */
#include "DateRangeFields.h"

#include "CustomTextField.h"
#include "providers/DateRange.h"
#include "resources/ColorManager.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

// An unset end gives an empty string, which clears the field. For a set end only the day is passed
// on; date() drops the time.
QString fieldText(const std::optional<QDateTime> &end)
{
    return end ? DateRange::fieldText(end->date()) : QString();
}

} // namespace

DateRangeFields::DateRangeFields(DateRange *range, UiPrompts *prompts, QWidget *parent)
    : QWidget(parent), m_range(range), m_prompts(prompts),
      m_fromField(new CustomTextField(QStringLiteral("From Date"), [this] { pickFrom(); }, ColourRole::OnDark,
                                      this)),
      m_toField(new CustomTextField(QStringLiteral("To Date"), [this] { pickTo(); }, ColourRole::OnDark, this))
{
    setObjectName(QStringLiteral("dateRangeFields"));
    setAccessibleName(QStringLiteral("Date range"));
    m_fromField->setObjectName(QStringLiteral("fromDateField"));
    m_fromField->setAccessibleName(QStringLiteral("From Date"));
    m_toField->setObjectName(QStringLiteral("toDateField"));
    m_toField->setAccessibleName(QStringLiteral("To Date"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0); // each field keeps its own margin of 5
    layout->addWidget(m_fromField);
    layout->addWidget(m_toField);
}

void DateRangeFields::showRange()
{
    m_fromField->setText(fieldText(m_range->from()));
    m_toField->setText(fieldText(m_range->to()));
}

QCoro::Task<void> DateRangeFields::pickFrom()
{
    QPointer<DateRangeFields> self(this);
    DateRange *range = m_range;
    QCoro::Task<std::optional<QDate>> pick = range->pickFrom(m_prompts);
    const std::optional<QDate> picked = co_await pick;
    // The range took the pick even when the page has gone; only the fields went with it.
    if (!self || !picked)
        co_return;
    m_toField->setText(fieldText(range->to()));
    m_fromField->setText(DateRange::fieldText(*picked));
    Q_EMIT rangePicked();
}

QCoro::Task<void> DateRangeFields::pickTo()
{
    QPointer<DateRangeFields> self(this);
    QCoro::Task<std::optional<QDate>> pick = m_range->pickTo(m_prompts);
    const std::optional<QDate> picked = co_await pick;
    // An empty result leaves the fields as they were and emits nothing.
    if (!self || !picked)
        co_return;
    // From is not rewritten here, unlike To after a From pick.
    m_toField->setText(DateRange::fieldText(*picked));
    Q_EMIT rangePicked();
}
