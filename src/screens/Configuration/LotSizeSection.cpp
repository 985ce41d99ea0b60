/*
 * Shows the one lot-size record the provider holds as a single card and lets the user change its
 * two numbers. Each change of the provider rebuilds m_rows through takeRecord, and the list reads
 * that member by reference. Editing copies the record, fills the shared m_fields from it and
 * checks the typed numbers twice: live for the warning line, and again in update, which refuses
 * bad ones before a Change is built.
 */
#include "LotSizeSection.h"

#include "providers/ConfigurationProvider.h"
#include "resources/ThemeManager.h"
#include "services/changes/ChangeRules.h"
#include "widgets/cards/MasterDataTile.h"

#include <QLabel>

namespace {

// The match is exact and case-sensitive; for another instrument the section shows a message
// instead of the card.
bool showsLotSize(const QString &instrument)
{
    return instrument == u"BANKNIFTY" || instrument == u"NIFTY";
}

} // namespace

LotSizeSection::LotSizeSection(Context context)
    : MasterDataSection(context, {[&provider = context.provider](QString instrument) {
                                      return provider.getLotSizeData(instrument);
                                  },
                                  [&provider = context.provider](const QString &instrument) {
                                      return provider.hasLotSizeOf(instrument);
                                  },
                                  context.provider.lotSizeFetches()})
{
    // The card follows the record before the list repaints.
    connect(&m_provider, &ConfigurationProvider::changed, this, &LotSizeSection::takeRecord);
    // Takes over a record the provider already holds, since the signal only reports later changes.
    takeRecord();
    buildList(QStringLiteral("lotSizeTile"), QStringLiteral("Lot size"),
              new MasterDataTile(MasterDataTile::EditOnly, this),
              [this]() -> const QList<MasterDataRow> & { return m_rows; }, [this](int, int) { openEdit(); });
}

// Keeps m_rows at no card or one card, in step with the provider's record. The list holds a
// reference to m_rows, so it is changed in place.
void LotSizeSection::takeRecord()
{
    const std::optional<LotSizeMasterModel> &lot = m_provider.lotSizeDetails();
    if (!lot) {
        m_rows.clear();
        return;
    }
    // A record without an instrument still gets a card, with an empty subtitle. The mark is worked
    // out from the stored numbers by the same function that the dialog applies to the typed ones.
    m_rows = {{lot->id, MasterDataRows::lotSizeTitle(*lot), lot->Instrument.value_or(QString()),
               MasterDataRows::lotSizeMark(lot->Qty, lot->MaxQty)}};
}

QString LotSizeSection::message(const QString &instrument) const
{
    // Checked before the load state, so that an instrument without a lot size is not reported as
    // still loading.
    if (!showsLotSize(instrument))
        return QStringLiteral("No Data Available");
    if (!holds(instrument))
        return notLoadedText(fetches());
    return {};
}

QWidget *LotSizeSection::instrumentHeading(const LotSizeMasterModel &record, QWidget *dialog) const
{
    auto *instrument = new QLabel(record.Instrument.value_or(QString()), dialog);
    instrument->setObjectName(QStringLiteral("lotInstrument"));
    instrument->setFont(ThemeManager::font(FontRole::LotSize));
    return instrument;
}

FormDialog *LotSizeSection::openEdit()
{
    // This check must come before the dereference below: it is what stands between a click and a
    // record that has not arrived.
    if (!holds(m_provider.selectedSectionType()))
        return nullptr;
    // A copy: a fetch that ends while the dialog is open changes neither its
    // fields nor the record it sends for.
    const LotSizeMasterModel record = *m_provider.lotSizeDetails();
    // The fields are filled before the form is built from them. A missing number becomes an empty
    // text, which update refuses until the user enters one.
    m_fields.lotSize = record.Qty.value_or(QString());
    m_fields.maxQty = record.MaxQty.value_or(QString());
    const FormWarning numbers{QStringLiteral("lotSizeMark"),
                              [&fields = m_fields] {
                                  const QString found = MasterDataRows::lotSizeMark(fields.lotSize, fields.maxQty);
                                  // An empty text has to become an empty list; a list holding one
                                  // empty string would count as a finding.
                                  return found.isEmpty() ? QStringList() : QStringList{found};
                              },
                              {},
                              false}; // such numbers are refused, never asked about
    return openForm(
        {.title = QStringLiteral("Edit Lot-Size"),
         .objectName = QStringLiteral("lotSizeDialog"),
         .fields = {FormField::widget([this, record](QWidget *dialog) { return instrumentHeading(record, dialog); }),
                    FormField::gap(),
                    FormField::text(QStringLiteral("Lot-Size"), QStringLiteral("lotSizeField"), m_fields.lotSize),
                    FormField::gap(),
                    FormField::text(QStringLiteral("Max-Qty"), QStringLiteral("maxQtyField"), m_fields.maxQty)},
         .warning = numbers,
         .actions = {{QStringLiteral("Update"), QStringLiteral("updateButton"), [this, record] { return update(record); }}},
         .keeping = {[&fields = m_fields] {
             // Both numbers are cleared together; openEdit fills them afresh from the record the
             // next time.
             fields.lotSize.clear();
             fields.maxQty.clear();
         }}},
        m_page, m_prompts);
}

Submission LotSizeSection::update(const LotSizeMasterModel &record)
{
    // Empty fields get their own plain request, ahead of the number checks.
    if (m_fields.lotSize.isEmpty() || m_fields.maxQty.isEmpty())
        return Refusal{QStringLiteral("Enter the Lot-Size and the Max-Qty first.")};
    const QStringList problems = ChangeRules::lotSizeProblems(m_fields.lotSize, m_fields.maxQty);
    // All problems are told at once: two problems "a" and "b" read "Not sent: a; b."
    if (!problems.isEmpty())
        return Refusal{QStringLiteral("Not sent: ") + problems.join(QStringLiteral("; ")) + u'.'};
    // Both values are dereferenced for the journal below, so lotSizeProblems has to refuse every
    // text that wholeNumber cannot read. Keep the two rules in step when changing either.
    const std::optional<qint64> lotSize = ChangeRules::wholeNumber(m_fields.lotSize);
    const std::optional<qint64> maxQty = ChangeRules::wholeNumber(m_fields.maxQty);
    // The call uses the id of the copied record, while the reload asks for the instrument selected
    // when it runs, which may be another one by then. The journal keeps the new numbers as parsed
    // and the old ones as the texts the record held.
    return Change{
        .question = updateQuestion(),
        .call = [&provider = m_provider, id = record.id, lotSize,
                 maxQty] { return provider.updateSelectedLotSizeData(id, lotSize, maxQty); },
        .doneText = QStringLiteral("update successfully!"),
        .reload = [&provider = m_provider] { return provider.getLotSizeData(provider.selectedSectionType()); },
        .record = configurationChange(
            QStringLiteral("update lot size"), record.Instrument.value_or(QString()) + idText(record.id),
            {{QStringLiteral("Lot-Size"), QString::number(*lotSize)}, {QStringLiteral("Max-Qty"), QString::number(*maxQty)}},
            {{QStringLiteral("Lot-Size"), record.Qty.value_or(QString())},
             {QStringLiteral("Max-Qty"), record.MaxQty.value_or(QString())}})};
}
