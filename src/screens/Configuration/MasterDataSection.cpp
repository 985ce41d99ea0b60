/*
 * Supplies what the CONFIGURATION sections share: the bound fetch, the card list, the step after a
 * deletion, the date checks and the journal record. A subclass passes its Source to the
 * constructor and calls buildList once; rowAt and follow need the model made there. From then on
 * each change of the provider makes the model follow the rows, and a card's action comes back to
 * the subclass with its row number.
 */
#include "MasterDataSection.h"

#include "providers/ConfigurationProvider.h"
#include "services/async/BoundWork.h"
#include "widgets/cards/CardListView.h"
#include "widgets/cards/MasterDataTile.h"
#include "widgets/cards/RecordListModel.h"

#include <QPointer>

#include <algorithm>

// The page is the QObject parent, so the section is deleted with it.
MasterDataSection::MasterDataSection(Context context, Source source)
    : QObject(context.page), m_provider(context.provider), m_prompts(context.prompts), m_fields(context.fields),
      m_page(context.page), m_source(std::move(source))
{
}

// A fetch of the page's: it ends with the page.
void MasterDataSection::fetch(const QString &instrument)
{
    // The fetch function and the instrument are copied into the lambda, so the work does not reach
    // back into the section.
    startBound(m_page, [fetch = m_source.fetch, instrument] { return fetch(instrument); });
}

void MasterDataSection::buildList(const QString &name, const QString &accessibleName, MasterDataTile *card,
                                  std::function<const QList<MasterDataRow> &()> rows,
                                  std::function<void(int action, int row)> act)
{
    m_model = new RecordListModel<MasterDataRow>(
        std::move(rows),
        [](const MasterDataRow &row) {
            // The text for a row, with the mark only when there is one: "A, B" or "A, B, mark".
            return row.mark.isEmpty() ? row.title + QStringLiteral(", ") + row.subtitle
                                      : row.title + QStringLiteral(", ") + row.subtitle + QStringLiteral(", ") + row.mark;
        },
        this);
    // Qt calls slots in the order they were connected. A subclass that must refresh its rows
    // first, as LotSizeSection does, has to connect before it calls buildList.
    connect(&m_provider, &ConfigurationProvider::changed, this, &MasterDataSection::follow);
    m_view = new CardListView(card, m_page);
    m_view->setObjectName(name);
    m_view->setAccessibleName(accessibleName);
    m_view->setModel(m_model);
    connect(card, &CardDelegate::actionRequested, this,
            [act](int action, const QModelIndex &index) { act(action, index.row()); });
}

MasterDataRow MasterDataSection::rowAt(int row) const
{
    return m_model->recordAt(row);
}

void MasterDataSection::follow()
{
    m_model->follow();
}

std::function<void()> MasterDataSection::afterDeletion(int row, std::function<void()> clear) const
{
    // The reload may outlast the view, hence the guarded pointer; the fields are cleared even when
    // the view is gone.
    return [view = QPointer<CardListView>(m_view), row, clear = std::move(clear)] {
        if (clear)
            clear();
        if (!view)
            return;
        const int rows = view->model()->rowCount();
        if (rows == 0)
            return; // the section shows its message instead
        // With five rows, deleting row 4 leaves four, and min(4, 3) picks row 3; deleting row 1
        // picks the row that moved up to 1.
        view->setCurrentIndex(view->model()->index(std::min(row, rows - 1), 0));
        view->setFocus(Qt::OtherFocusReason);
    };
}

FormDialog::DatePicker MasterDataSection::datePicker() const
{
    return [&provider = m_provider](const QString &shown) { return provider.showCustomDatePicker(shown); };
}

FormWarning MasterDataSection::dateWarning(std::function<QStringList()> find) const
{
    return {QStringLiteral("dateFindings"), std::move(find),
            [&provider = m_provider](QObject *receiver, std::function<void()> redraw) {
                // The receiver is the connection's context, so the redraws stop when it is
                // destroyed.
                connect(&provider, &ConfigurationProvider::changed, receiver, std::move(redraw));
            }};
}

QString MasterDataSection::notLoadedText(const LoadState &fetches)
{
    // Busy is asked first, so a retry after a failure reads as loading.
    if (fetches.busy())
        return QStringLiteral("Loading…");
    if (fetches.failure())
        return QStringLiteral("Not loaded."); // the status line above says why, with Retry
    return QStringLiteral("Not loaded yet.");
}

ChangeRecord MasterDataSection::configurationChange(QString operation, QString target, JournalValues sent,
                                                    JournalValues before)
{
    return {QStringLiteral("CONFIGURATION"), std::move(operation), std::move(target), std::move(sent), std::move(before)};
}

QString MasterDataSection::idText(const std::optional<qint64> &id)
{
    // The leading blank lets callers append the result directly: id 12 gives " (id 12)", no id
    // gives nothing.
    return id ? QStringLiteral(" (id %1)").arg(*id) : QString();
}
