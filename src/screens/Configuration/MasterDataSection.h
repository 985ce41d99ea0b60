#pragma once

#include "ConfigurationFields.h"
#include "services/changes/ChangeJournal.h"
#include "services/text/MasterDataRows.h"
#include "widgets/forms/Form.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

class CardListView;
class ConfigurationProvider;
class LoadState;
class MasterDataTile;
class UiPrompts;
template<class Record> class RecordListModel;

// One section of CONFIGURATION: one kind of master data as a list of cards
// (a MasterDataTile paints them) and the forms that change it. A section
// says what its body shows for the selected instrument (its list, or a
// message), fetches its records and opens its forms over the page.
class MasterDataSection : public QObject
{
    Q_OBJECT

public:
    // What every section works with; the page outlives its sections.
    struct Context
    {
        ConfigurationProvider &provider;
        UiPrompts &prompts;
        ConfigurationFields &fields;
        QWidget *page;
    };

    // Where a section's records come from.
    struct Source
    {
        // Fetches the records the section shows for an instrument.
        std::function<QCoro::Task<void>(QString instrument)> fetch;
        // Whether the holder already has the records of an instrument.
        std::function<bool(const QString &instrument)> holds;
        const LoadState &fetches;
    };

    MasterDataSection(Context context, Source source);

    CardListView *view() const { return m_view; }
    void fetch(const QString &instrument);
    bool holds(const QString &instrument) const { return m_source.holds(instrument); }
    const LoadState &fetches() const { return m_source.fetches; }
    // What the body says instead of the list; empty while the list shows.
    virtual QString message(const QString &instrument) const = 0;

protected:
    // Builds the section's list over `rows`, painted by `card`; a card's
    // action opens what `act` opens for it.
    void buildList(const QString &name, const QString &accessibleName, MasterDataTile *card,
                   std::function<const QList<MasterDataRow> &()> rows, std::function<void(int action, int row)> act);
    MasterDataRow rowAt(int row) const;
    void follow();
    // What a deletion of `row` does once the list is reloaded: `clear`, then
    // the row now in its place (the last row, if it was the last) is the
    // current one, with the keyboard on the list to go on from there.
    std::function<void()> afterDeletion(int row, std::function<void()> clear) const;
    FormDialog::DatePicker datePicker() const;
    // The findings line of a date dialog, redrawn as the lists held change.
    FormWarning dateWarning(std::function<QStringList()> find) const;

    // The text of a list that has not arrived: loading, failed or not yet asked.
    static QString notLoadedText(const LoadState &fetches);
    // What the journal keeps of a change of the page.
    static ChangeRecord configurationChange(QString operation, QString target, JournalValues sent,
                                            JournalValues before = {});
    static QString idText(const std::optional<qint64> &id);

    ConfigurationProvider &m_provider;
    UiPrompts &m_prompts;
    ConfigurationFields &m_fields;
    QWidget *m_page;

private:
    Source m_source;
    CardListView *m_view = nullptr;
    RecordListModel<MasterDataRow> *m_model = nullptr;
};
