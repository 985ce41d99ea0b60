/*
 * Lists the expiry dates of one instrument and opens the forms that insert, edit and delete them.
 * The forms share one date text in the page's fields, while the instrument of an insert is kept in
 * the provider. Pressing a form's button calls insertion() or update(), which returns either a
 * refusal with its reason or a change that bundles the question, the call, the success text, the
 * reload and the journal record. Deletion has no form and passes the same kind of pieces straight
 * to a confirmation.
 */
#include "ExpirySection.h"

#include "providers/ConfigurationProvider.h"
#include "widgets/cards/MasterDataTile.h"
#include "widgets/controls/OptionDropDown.h"

// The lambdas hold a reference to the provider itself, not to the context parameter, which is gone
// once construction ends. The provider must therefore outlive this section.
ExpirySection::ExpirySection(Context context)
    : MasterDataSection(context, {[&provider = context.provider](QString instrument) {
                                      return provider.getExpiryList(instrument);
                                  },
                                  [&provider = context.provider](const QString &instrument) {
                                      return provider.hasExpiryDatesOf(instrument);
                                  },
                                  context.provider.expiryFetches()})
{
    // The rows are read from the provider by reference, so this section keeps no second copy to
    // update. Any tile action other than Delete opens the edit form.
    buildList(QStringLiteral("expiryList"), QStringLiteral("Expiry dates"), new MasterDataTile(this),
              [&provider = m_provider]() -> const QList<MasterDataRow> & { return provider.expiryRows(); },
              [this](int action, int row) { action == MasterDataTile::Delete ? openDelete(row) : openEdit(row); });
}

// The order is a rule, not just a display order: message() takes the first four as the indices.
// Adding an index means placing it among them and raising that count.
const QStringList &ExpirySection::instruments()
{
    static const QStringList values{QStringLiteral("BANKNIFTY"), QStringLiteral("NIFTY"),
                                    QStringLiteral("FINNIFTY"),  QStringLiteral("MIDCPNIFTY"),
                                    QStringLiteral("STOCK"),     QStringLiteral("EQUITY")};
    return values;
}

// The checks run from the most general to the most specific, and an empty result lets the list
// show. STOCK stops at the first check even if a fetch is still running, whereas NIFTY goes on to
// the loading text until its dates are held. The list is only read after holds() has agreed, so
// another instrument's dates are not judged here.
QString ExpirySection::message(const QString &instrument) const
{
    // The instruments whose expiry dates the page lists: the indices.
    if (!instruments().mid(0, 4).contains(instrument))
        return QStringLiteral("No Data Available");
    if (!holds(instrument))
        return notLoadedText(fetches());
    if (m_provider.expiryDatesList()->isEmpty())
        return QStringLiteral("No Data Found: the back end holds no expiry dates of %1.").arg(instrument);
    return {};
}

// In these rows the subtitle is the instrument and the title is the date, so the text starts
// "NIFTY expiry of" and ends with the id.
QString ExpirySection::target(const MasterDataRow &row)
{
    return QStringLiteral("%1 expiry of %2").arg(row.subtitle, row.title) + idText(row.id);
}

std::function<QCoro::Task<void>()> ExpirySection::reload() const
{
    // Reads the selected chip when the reload runs. An insert for NIFTY made while BANKNIFTY is
    // selected therefore reloads BANKNIFTY, the list on the page.
    return [&provider = m_provider] { return provider.getExpiryList(provider.selectedSectionType()); };
}

FieldKeeping ExpirySection::keeping()
{
    // Clears only the date. The chosen instrument stays in the provider, ready for the next
    // insert.
    return {[&fields = m_fields] { fields.expiryDate.clear(); }};
}

FormField ExpirySection::dateField()
{
    return FormField::date(QStringLiteral("Expiry Date"), QStringLiteral("expiryDateField"), m_fields.expiryDate,
                           datePicker());
}

// The instrument an insert is for, kept by the holder for the next dialog.
QWidget *ExpirySection::instrumentDropDown(QWidget *dialog)
{
    auto *instrument = new OptionDropDown(QStringLiteral("Instrument"), instruments(), dialog);
    instrument->setObjectName(QStringLiteral("instrumentDropDown"));
    // This is the provider's selectedInstrument, which is separate from the instrument chip of the
    // page and may be unset.
    instrument->showValue(m_provider.selectedInstrument());
    connect(instrument, &OptionDropDown::chosen, &m_provider, &ConfigurationProvider::updateSelectedInstrument);
    // The drop-down is the context object, so the connection ends when the dialog destroys it.
    connect(&m_provider, &ConfigurationProvider::changed, instrument,
            [this, instrument] { instrument->showValue(m_provider.selectedInstrument()); });
    return instrument;
}

FormDialog *ExpirySection::openInsert()
{
    // Reads the date and the instrument at each call, so the warning follows what is chosen in the
    // open dialog. An unset instrument is passed as empty text, and the last argument is empty
    // because there is no record yet.
    const auto findings = [this] {
        return m_provider.expiryFindings(m_fields.expiryDate, m_provider.selectedInstrument().value_or(QString()), {});
    };
    return openForm(
        {.title = QStringLiteral("Insert Expiry Data"),
         .objectName = QStringLiteral("expiryInsertDialog"),
         .fields = {FormField::widget([this](QWidget *dialog) { return instrumentDropDown(dialog); }), FormField::gap(),
                    dateField()},
         .warning = dateWarning(findings),
         .actions = {{QStringLiteral("Insert"), QStringLiteral("insertButton"), [this] { return insertion(); }}},
         .keeping = keeping()},
        m_page, m_prompts);
}

FormDialog *ExpirySection::openEdit(int row)
{
    // Copied, because the rows may be reloaded while the dialog is open; the index could then
    // point to another record. The instrument comes from this copy and can't be changed in the
    // form.
    const MasterDataRow record = rowAt(row);
    const auto findings = [this, record] {
        return m_provider.expiryFindings(m_fields.expiryDate, record.subtitle, record.id);
    };
    return openForm(
        {.title = QStringLiteral("Edit Expiry Data"),
         .objectName = QStringLiteral("expiryEditDialog"),
         .recordName = QStringLiteral("Changing the %1 expiry of %2").arg(record.subtitle, record.title),
         .fields = {dateField()},
         .warning = dateWarning(findings),
         .actions = {{QStringLiteral("Update"), QStringLiteral("updateButton"), [this, record] { return update(record); }}},
         .keeping = keeping()},
        m_page, m_prompts);
}

Submission ExpirySection::insertion()
{
    // Checked before the code below dereferences it: *instrument on an unset optional would be
    // undefined behaviour.
    const std::optional<QString> instrument = m_provider.selectedInstrument();
    if (m_fields.expiryDate.isEmpty() || !instrument)
        return Refusal{QStringLiteral("Choose the instrument and the expiry date first.")};
    // The instrument and date are copied into the call, so it sends the values the question was
    // asked about even if the fields are cleared or changed first.
    return Change{.question = insertQuestion(),
                  .call = [&provider = m_provider, instrument, date = m_fields.expiryDate] {
                      return provider.insertExpiryDate(instrument, date);
                  },
                  .doneText = QStringLiteral("Inserted successfully!"),
                  .reload = reload(),
                  .record = configurationChange(QStringLiteral("insert expiry"), *instrument + QStringLiteral(" expiry"),
                                                {{QStringLiteral("Instrument"), *instrument},
                                                 {QStringLiteral("Expiry Date"), m_fields.expiryDate}})};
}

Submission ExpirySection::update(const MasterDataRow &record)
{
    if (m_fields.expiryDate.isEmpty())
        return Refusal{QStringLiteral("Pick the expiry date first.")};
    // The record gets the new date first and the old one, from the row's title, second. Only the
    // id and the date are sent; the instrument is left as it was.
    return Change{.question = updateQuestion(),
                  .call = [&provider = m_provider, id = record.id,
                           date = m_fields.expiryDate] { return provider.updateSelectedExpiryData(id, date); },
                  .doneText = QStringLiteral("update successfully!"),
                  .reload = reload(),
                  .record = configurationChange(QStringLiteral("update expiry"), target(record),
                                                {{QStringLiteral("Expiry Date"), m_fields.expiryDate}},
                                                {{QStringLiteral("Expiry Date"), record.title}})};
}

QWidget *ExpirySection::openDelete(int row)
{
    const MasterDataRow record = rowAt(row);
    // The same clearing step goes to both the after-deletion handler and the confirmation, so a
    // date left over from an earlier form is dropped too.
    const std::function<void()> clear = keeping().clear;
    // The new values are empty and the old ones come from the copied record, so the journal entry
    // can still name what was deleted after the row is gone.
    return openDeleteConfirmation(
        m_page, m_prompts,
        configurationChange(QStringLiteral("delete expiry"), target(record), {},
                            {{QStringLiteral("Instrument"), record.subtitle}, {QStringLiteral("Expiry Date"), record.title}}),
        [&provider = m_provider, id = record.id] { return provider.deleteSelectedExpiryData(id); }, reload(),
        afterDeletion(row, clear), clear);
}
