/*
 * Shows the provider's holidays as cards and builds the forms that insert, edit or delete one. The
 * insert and edit forms write into the shared m_fields, and their actions read it back, returning
 * either a Refusal with its reason or a Change that bundles the question, the call, the text on
 * success, the reload and the journal record. Those calls carry copies of the values, taken when
 * the action runs. In a card's row the title is the holiday's date and the subtitle its name,
 * which matters wherever the journal's old values are built.
 */
#include "HolidaySection.h"

#include "providers/ConfigurationProvider.h"
#include "services/changes/ChangeRules.h"
#include "widgets/cards/MasterDataTile.h"

// The source ignores the instrument, as holidays belong to none, and its holds callback answers
// false whatever is asked. The lambdas take the provider from the context because m_provider does
// not exist until the base class is constructed.
HolidaySection::HolidaySection(Context context)
    : MasterDataSection(context, {[&provider = context.provider](QString) { return provider.getHiolidayList(); },
                                  [](const QString &) { return false; },
                                  context.provider.holidayFetches()})
{
    // Any card action other than Delete opens the edit form. The rows come from the provider by
    // reference, so no copy is kept here.
    buildList(QStringLiteral("holidayList"), QStringLiteral("Holidays"), new MasterDataTile(this),
              [&provider = m_provider]() -> const QList<MasterDataRow> & { return provider.holidayRows(); },
              [this](int action, int row) { action == MasterDataTile::Delete ? openDelete(row) : openEdit(row); });
}

QString HolidaySection::message(const QString &) const
{
    // A list that has not arrived and a list that arrived empty are different cases: the first
    // gets the loading or failure text, the second says that there are no holidays.
    if (!m_provider.holidayList())
        return notLoadedText(fetches());
    if (m_provider.holidayList()->isEmpty())
        return QStringLiteral("No Data Found: the back end holds no holidays.");
    return {};
}

QString HolidaySection::target(const MasterDataRow &row)
{
    // For the name Holi, a date D and id 7 this gives "holiday Holi of D (id 7)"; without an id
    // the bracket is left out. Both texts go into one arg call, so a name that itself contains
    // "%2" is not substituted again.
    return QStringLiteral("holiday %1 of %2").arg(row.subtitle, row.title) + idText(row.id);
}

std::function<QCoro::Task<void>()> HolidaySection::reload() const
{
    return [&provider = m_provider] { return provider.getHiolidayList(); };
}

QList<FormField> HolidaySection::fields()
{
    return {FormField::text(QStringLiteral("Holiday"), QStringLiteral("holidayField"), m_fields.holiday),
            FormField::date(QStringLiteral("Date"), QStringLiteral("holidayDateField"), m_fields.holidayDate,
                            datePicker())};
}

FieldKeeping HolidaySection::keeping()
{
    // Captures the page's fields rather than the section. openDelete borrows the same clear
    // function for use after a deletion.
    return {[&fields = m_fields] {
        fields.holiday.clear();
        fields.holidayDate.clear();
    }};
}

FormDialog *HolidaySection::openInsert()
{
    // There is no record yet, so the date check gets an empty id; openEdit passes the id of the
    // record being changed.
    return openForm({.title = QStringLiteral("Insert Holiday Data"),
                     .objectName = QStringLiteral("holidayInsertDialog"),
                     .fields = fields(),
                     .warning = dateWarning([this] { return m_provider.holidayFindings(m_fields.holidayDate, {}); }),
                     .actions = {{QStringLiteral("Insert"), QStringLiteral("insertButton"), [this] { return insertion(); }}},
                     .keeping = keeping()},
                    m_page, m_prompts);
}

FormDialog *HolidaySection::openEdit(int row)
{
    // A copy, so a reload while the dialog is open cannot change which record is updated. The
    // form's fields are not filled from it: they show what m_fields holds, and recordName tells
    // the user the old values.
    const MasterDataRow record = rowAt(row);
    return openForm(
        {.title = QStringLiteral("Edit Holiday Data"),
         .objectName = QStringLiteral("holidayEditDialog"),
         .recordName = QStringLiteral("Changing the holiday %1 of %2").arg(record.subtitle, record.title),
         .fields = fields(),
         .warning = dateWarning([this, id = record.id] { return m_provider.holidayFindings(m_fields.holidayDate, id); }),
         .actions = {{QStringLiteral("Update"), QStringLiteral("updateButton"), [this, record] { return update(record); }}},
         .keeping = keeping()},
        m_page, m_prompts);
}

Submission HolidaySection::insertion()
{
    // Yields no value for a name that cannot be sent; the dereferences of name below rely on the
    // refusal that follows.
    const std::optional<QString> name = ChangeRules::requiredText(m_fields.holiday);
    if (!name || m_fields.holidayDate.isEmpty())
        return Refusal{QStringLiteral("Enter the holiday and pick its date first.")};
    // Name and date are captured by value, so the call sends the same values that the journal
    // record names, even if the fields are cleared in between.
    return Change{.question = insertQuestion(),
                  .call = [&provider = m_provider, date = m_fields.holidayDate,
                           name = *name] { return provider.insertHoliday(date, name); },
                  .doneText = QStringLiteral("Inserted successfully!"),
                  .reload = reload(),
                  .record = configurationChange(QStringLiteral("insert holiday"), QStringLiteral("holiday ") + *name,
                                                {{QStringLiteral("Holiday"), *name},
                                                 {QStringLiteral("Date"), m_fields.holidayDate}})};
}

Submission HolidaySection::update(const MasterDataRow &record)
{
    const std::optional<QString> name = ChangeRules::requiredText(m_fields.holiday);
    if (!name || m_fields.holidayDate.isEmpty())
        return Refusal{QStringLiteral("Enter the holiday and pick its date first.")};
    // The journal gets the new values first and the old ones second, under the same labels, so
    // that the two can be compared.
    return Change{.question = updateQuestion(),
                  .call = [&provider = m_provider, id = record.id, date = m_fields.holidayDate,
                           name = *name] { return provider.updateSelectedHolidayData(id, date, name); },
                  .doneText = QStringLiteral("update successfully!"),
                  .reload = reload(),
                  .record = configurationChange(
                      QStringLiteral("update holiday"), target(record),
                      {{QStringLiteral("Holiday"), *name}, {QStringLiteral("Date"), m_fields.holidayDate}},
                      {{QStringLiteral("Holiday"), record.subtitle}, {QStringLiteral("Date"), record.title}})};
}

QWidget *HolidaySection::openDelete(int row)
{
    const MasterDataRow record = rowAt(row);
    // Nothing is sent but the id, so the journal's sent values are empty and the old ones hold
    // what is lost. The row number is kept for afterDeletion, which uses it to pick the next
    // current card.
    return openDeleteConfirmation(
        m_page, m_prompts,
        configurationChange(QStringLiteral("delete holiday"), target(record), {},
                            {{QStringLiteral("Holiday"), record.subtitle}, {QStringLiteral("Date"), record.title}}),
        [&provider = m_provider, id = record.id] { return provider.deleteSelectedHoliday(id); }, reload(),
        afterDeletion(row, keeping().clear), {});
}
