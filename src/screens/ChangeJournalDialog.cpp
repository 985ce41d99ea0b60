/*
 * Shows a journal file in a filterable table and exports the rows shown to a spreadsheet. The
 * constructor wires the controls, then loads the file into the table model, which may go on
 * reading older lines after load() returns and reports the end or a failure by signal. The two
 * boxes and the text field reach the model through one filter call, and the count label is
 * rewritten after each step that can change the row count. The export works from its own copy of
 * the rows, so it doesn't depend on the filter once it has begun.
 */
#include "ChangeJournalDialog.h"

#include "services/async/Clock.h"

#include "services/async/BoundWork.h"
#include "services/changes/ChangeJournalTable.h"
#include "services/reports/ExportNotice.h"
#include "services/reports/ReportExport.h"
#include "services/changes/UiPrompts.h"
#include "widgets/dialogs/DialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each item carries its filter value as item data, and applyFilter() reads that data, not the
// visible text. The first item carries an empty value, so its caption can be reworded without
// touching the filter.
QComboBox *filterBox(const QString &everything, const QStringList &values, const QString &objectName, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(everything);
    box->addItem(everything, QString());
    for (const QString &value : values)
        box->addItem(value, value);
    return box;
}

} // namespace

ChangeJournalDialog::ChangeJournalDialog(const QString &filePath, UiPrompts &prompts, QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_table(new ChangeJournalTable(this)), m_view(new QTableView(this)),
      m_page(filterBox(QStringLiteral("All pages"), ChangeJournal::knownPages(), QStringLiteral("pageFilter"), this)),
      m_operation(filterBox(QStringLiteral("All operations"), ChangeJournal::knownOperations(),
                            QStringLiteral("operationFilter"), this)),
      m_text(new QLineEdit(this)), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("changeJournalDialog"));
    setWindowTitle(QStringLiteral("Change journal"));
    // Closing deletes the dialog, and its child model and view go with it, so a caller must not
    // use a kept pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 640);

    m_text->setObjectName(QStringLiteral("textFilter"));
    m_text->setPlaceholderText(QStringLiteral("Text"));
    m_text->setAccessibleName(QStringLiteral("Filter by text"));
    m_count->setObjectName(QStringLiteral("journalCount"));
    QPushButton *excel = dialogButton(QStringLiteral("Excel"), QStringLiteral("excelButton"), this);
    QPushButton *close = dialogButton(QStringLiteral("Close"), QStringLiteral("closeButton"), this);
    connect(excel, &QPushButton::clicked, this, [this] { startBound(this, [this] { return exportToExcel(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Connected only now that filterBox() has filled the boxes: the first item added to an empty
    // box already changes its index and would start a filter run.
    connect(m_page, &QComboBox::currentIndexChanged, this, &ChangeJournalDialog::applyFilter);
    connect(m_operation, &QComboBox::currentIndexChanged, this, &ChangeJournalDialog::applyFilter);
    connect(m_text, &QLineEdit::returnPressed, this, &ChangeJournalDialog::applyFilter);
    // Enter filters in the text box and closes the journal anywhere else.
    keepEnterInField(m_text);
    close->setDefault(true);

    m_view->setObjectName(QStringLiteral("journalView"));
    m_view->setAccessibleName(QStringLiteral("Changes, newest first"));
    m_view->setModel(m_table);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setDefaultSectionSize(150);

    auto *filters = new QHBoxLayout;
    filters->addWidget(m_page);
    filters->addWidget(m_operation);
    filters->addWidget(m_text, 1);
    filters->addWidget(excel);
    auto *layout = dialogLayout(this);
    layout->addWidget(dialogTitle(QStringLiteral("Change journal"), this));
    layout->addLayout(filters);
    layout->addWidget(m_view, 1);
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_count, 1);
    foot->addWidget(close);
    layout->addLayout(foot);

    // Both signals are connected before load(), so nothing reported while it runs is lost. A
    // failure known at once comes back as load()'s return value, a later one through readFailed;
    // both end in the same notice.
    connect(m_table, &ChangeJournalTable::readFailed, this,
            [this](const QString &reason) { m_prompts.notice({reason, Severity::Error}); });
    connect(m_table, &ChangeJournalTable::completed, this, &ChangeJournalDialog::showCount);
    const QString error = m_table->load(filePath);
    if (!error.isEmpty())
        m_prompts.notice({error, Severity::Error});
    // Also runs after a failed load, so that the label is never left blank.
    showCount();
}

void ChangeJournalDialog::showCount()
{
    // The older lines of a long journal are still being found.
    m_count->setText(m_table->isComplete() ? QStringLiteral("%1 changes").arg(m_table->rowCount())
                                           : QStringLiteral("%1 newest changes; reading older ones\u2026").arg(m_table->rowCount()));
}

void ChangeJournalDialog::applyFilter()
{
    // All three filters are sent together, so changing one keeps the others. Text typed but not
    // yet confirmed with Enter also takes effect when a box changes.
    m_table->setFilter(m_page->currentData().toString(), m_operation->currentData().toString(), m_text->text());
    showCount();
}

QCoro::Task<void> ChangeJournalDialog::exportToExcel()
{
    // The titles are row 0, so an empty journal still gives a sheet with its headings.
    QList<QStringList> rows{ChangeJournalTable::columnTitles()};
    for (const JournalEntry &entry : m_table->shownEntries())
        rows.append(ChangeJournalTable::cells(entry));
    // Taken before the rows are moved into the lambda below, since arguments may be evaluated in
    // any order. It includes the title row: 3 changes give a rowCount of 4, and the sheet's
    // subtitle subtracts 1 to say "3 changes".
    const qsizetype rowCount = rows.size();
    ReportExport::SheetInfo sheet{QStringLiteral("Change journal"), QStringLiteral("Change journal"),
                                  QStringLiteral("%1 changes · made %2")
                                      .arg(rowCount - 1)
                                      .arg(ReportExport::exportTimeText(Clock::now()))};
    // The lambda owns the rows and hands them out by index from 0 to rowCount - 1, without
    // reaching back into the model.
    QCoro::Task<ExportResult> exporting =
        ReportExport::writeXlsx(QStringLiteral("ChangeJournal.xlsx"), std::move(sheet), rowCount,
                                [rows = std::move(rows)](qsizetype row) { return rows[row]; });
    co_await exportAndTell(m_prompts, std::move(exporting));
}
