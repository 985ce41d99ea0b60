#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class CustomTextField;
class DateRange;
class UiPrompts;

// The "From Date" and "To Date" fields of the report pages, side by side in
// white. A tap on a field runs the range's pick and writes the days as
// "dd-MM-yyyy"; after a From pick the To field is written first, since the
// pick may have moved To. The range belongs to the page's holder and the
// prompts to the application: both outlive this widget, which may itself be
// deleted while a picker is open (the page goes). Picking never searches.
class DateRangeFields : public QWidget
{
    Q_OBJECT

public:
    DateRangeFields(DateRange *range, UiPrompts *prompts, QWidget *parent = nullptr);

    CustomTextField *fromField() const { return m_fromField; }
    CustomTextField *toField() const { return m_toField; }

    // Writes both ends of the range into the fields; an unset end empties its field.
    void showRange();

    // What a tap on a field runs.
    QCoro::Task<void> pickFrom();
    QCoro::Task<void> pickTo();

Q_SIGNALS:
    // An end was picked and written into its field.
    void rangePicked();

private:
    DateRange *m_range;
    UiPrompts *m_prompts;
    CustomTextField *m_fromField;
    CustomTextField *m_toField;
};
