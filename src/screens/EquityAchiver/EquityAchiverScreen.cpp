/*
 * Shows the companies held by a CompanyDirectory and sends inserts, updates and deletions of them.
 * The directory owns the lists, the chosen exchange and the fetches, while the page keeps just the
 * two texts of the open form; the list, status line and focus note read the directory through
 * callbacks and follow its changed signal. A form action runs through submission, which either
 * refuses the entry or hands it to companyChange. That bundles the question, the call, the journal
 * record and the fetch that follows, and openForm receives it. Deletion skips submission and
 * builds its change straight from the stored company.
 */
#include "EquityAchiverScreen.h"

#include "providers/CompanyDirectory.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/async/BoundWork.h"
#include "services/changes/ChangeRules.h"
#include "services/net/ConsoleLog.h"
#include "services/changes/UiPrompts.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/cards/CardListView.h"
#include "widgets/cards/CompanyTile.h"
#include "widgets/controls/FloatingButton.h"
#include "widgets/controls/FocusNote.h"
#include "widgets/controls/OptionDropDown.h"
#include "widgets/controls/PageParts.h"
#include "widgets/cards/RecordListModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

EquityAchiverScreen::EquityAchiverScreen(CompanyDirectory &companies, UiPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_companies(companies), m_prompts(prompts)
{
    setObjectName(QStringLiteral("equityAchiverScreen"));
    setAccessibleName(QStringLiteral("ZEROZO DARARUD"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSearchRow());
    // The view holds no state of the page: it asks the directory for its text, and its retry runs
    // reload, which also empties the search field.
    m_status = new LoadStatusView(
        m_companies.fetches(), [this] { return m_companies.emptyText(); }, [this] { reload(); }, this);
    layout->addWidget(m_status);
    // Status and note fetch their texts through callbacks, so without these connections to changed
    // they would go on showing the previous state.
    connect(&m_companies, &CompanyDirectory::changed, m_status, &LoadStatusView::redraw);
    m_focus = new FocusNote([this] { return m_companies.focusText(); }, [this] { m_companies.clearFocus(); }, this);
    layout->addWidget(m_focus);
    connect(&m_companies, &CompanyDirectory::changed, m_focus, &FocusNote::redraw);
    buildList();
    auto *listBox = new QVBoxLayout;
    listBox->setContentsMargins(8, 0, 0, 0);
    listBox->addWidget(m_list);
    // The stretch of 1 gives the list the height that the search row, status and note leave over.
    layout->addLayout(listBox, 1);

    m_add = floatingAddButton(QStringLiteral("addCompanyButton"), QStringLiteral("Add company"), this);
    connect(m_add, &QToolButton::clicked, this, &EquityAchiverScreen::_insertcard);

    // The capture binds to the directory itself, not to a member of the page, so the call needs
    // only the directory to be alive. The other calls on this page follow the same pattern.
    startBound(this, [&companies = m_companies] { return companies.getCompanyList(); });
}

// The body runs before QWidget deletes the children, so a changed signal raised here still finds
// the status, note and model in place.
EquityAchiverScreen::~EquityAchiverScreen()
{
    m_companies.clearFocus();
}

QWidget *EquityAchiverScreen::buildSearchRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    // outlinedField fills m_searchField, which is null until then, so this has to come before any
    // use of the field.
    QWidget *outline = outlinedField(QStringLiteral("Search"), QStringLiteral("searchField"), m_searchField, row);
    // DashboardManager::focusPageSearch reads this property as a number: true becomes 1, which
    // beats its starting rank of 0, so the window's Find shortcut lands in this field.
    m_searchField->setProperty("kavroPageSearch", true);
    // The search runs from the icon only: typing and Enter do not search.
    auto *searchButton = new QToolButton(outline);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setAccessibleName(QStringLiteral("Search"));
    searchButton->setToolTip(QStringLiteral("Search"));
    searchButton->setIcon(svgIcon(QStringLiteral(":/assets/images/searchicon.svg"), ColorManager::of(ColourRole::OnDark)));
    searchButton->setIconSize(QSize(25, 25));
    ThemeManager::setStyleRole(searchButton, StyleRole::IconButton);
    outline->layout()->addWidget(searchButton);
    connect(searchButton, &QToolButton::clicked, this, &EquityAchiverScreen::search);
    layout->addWidget(outline, 1);

    auto *refreshButton = new QToolButton(row);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setAccessibleName(QStringLiteral("Refresh"));
    refreshButton->setToolTip(QStringLiteral("Refresh"));
    refreshButton->setIcon(svgIcon(QStringLiteral(":/assets/images/refreshicon.svg"), ColorManager::of(ColourRole::OnDark)));
    refreshButton->setIconSize(QSize(28, 28));
    ThemeManager::setStyleRole(refreshButton, StyleRole::IconButton);
    connect(refreshButton, &QToolButton::clicked, this, &EquityAchiverScreen::reload);
    layout->addWidget(refreshButton);
    return row;
}

void EquityAchiverScreen::buildList()
{
    // The written return type keeps the list a reference; with a deduced one the lambda would
    // return a copy on each call. The second lambda gives a row's text as symbol, exchange and
    // name, joined by commas.
    m_model = new RecordListModel<CompanyMasterModel>(
        [&companies = m_companies]() -> const QList<CompanyMasterModel> & { return companies.companyList(); },
        [](const CompanyMasterModel &company) {
            const CompanyTile::Columns columns = CompanyTile::columnsOf(company, 0);
            return QStringList{columns.symbol, columns.exchange, columns.name}.join(QStringLiteral(", "));
        },
        this);
    // The model is the connection's context object, so the connection ends with it.
    connect(&m_companies, &CompanyDirectory::changed, m_model, [this] { m_model->follow(); });
    m_tile = new CompanyTile(this);
    m_list = new CardListView(m_tile, this);
    m_list->setObjectName(QStringLiteral("companyList"));
    m_list->setAccessibleName(QStringLiteral("Companies"));
    m_list->setModel(m_model);
    // The plus button floats over the list's lower corner; the extra room lets the last card
    // scroll clear of it.
    m_list->leaveRoomBelow(floatingButtonRoom());
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ThemeManager::setStyleRole(m_list->verticalScrollBar(), StyleRole::DarkScrollBar);
    connect(m_tile, &CardDelegate::actionRequested, this,
            [this](int, const QModelIndex &index) { _editcard(index.row()); });
}

// The add button is in no layout, so nothing else moves it when the page changes size; it is
// placed again on each resize.
void EquityAchiverScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    keepAtLowerRight(m_add, 34);
}

// The text is passed on as typed, without trimming. An empty field fetches the whole list instead,
// like reload, so emptying it and pressing the icon ends a search.
void EquityAchiverScreen::search()
{
    const QString text = m_searchField->text();
    if (text.isEmpty())
        startBound(this, [&companies = m_companies] { return companies.getCompanyList(); });
    else
        m_companies.searchCompany(text);
}

void EquityAchiverScreen::reload()
{
    m_searchField->clear();
    startBound(this, [&companies = m_companies] { return companies.getCompanyList(); });
}

// The chosen exchange is not reset here, since it lives in the directory and outlasts the dialog.
void EquityAchiverScreen::clearFields()
{
    m_symbol.clear();
    m_companyName.clear();
}

// The checks run in a fixed order, and the first that fails gives the refusal: texts, then
// exchange, then duplicate. Only after all three is `make` called. Example: changing just the name
// of company 7 passes, because the one row with that key is 7 itself; inserting the same key, with
// no editedId, is refused.
Submission EquityAchiverScreen::submission(std::optional<qint64> editedId,
                                           const std::function<Change(const Entry &)> &make)
{
    const std::optional<QString> symbol = ChangeRules::requiredText(m_symbol);
    const std::optional<QString> name = ChangeRules::requiredText(m_companyName);
    if (!symbol || !name) {
        consolePrint(QStringLiteral("NO CompanyName"));
        return Refusal{QStringLiteral("Enter the symbol and the company first.")};
    }
    // This must stay ahead of the duplicate check, which dereferences the selected exchange.
    if (!m_companies.selectedExchange())
        return Refusal{QStringLiteral("Choose the exchange first.")};
    const QString duplicate =
        ChangeRules::duplicateCompanyRefusal(knownCompanies(), *symbol, *m_companies.selectedExchange(), editedId);
    // An empty text means no clash. Otherwise it is set into a sentence here, prefix and full stop
    // included.
    if (!duplicate.isEmpty())
        return Refusal{QStringLiteral("Not sent: ") + duplicate + u'.'};
    return make(Entry{*symbol, *m_companies.selectedExchange(), *name});
}

const QList<CompanyMasterModel> &EquityAchiverScreen::knownCompanies() const
{
    // While the full list is empty, the displayed list stands in for it. The result refers to the
    // directory's own list and not to a snapshot, so use it at once rather than keeping it.
    return m_companies.allCompanyList().isEmpty() ? m_companies.companyList() : m_companies.allCompanyList();
}

Question EquityAchiverScreen::deletionQuestion(const CompanyMasterModel &company) const
{
    const QList<CompanyMasterModel> sharing = ChangeRules::companiesWithKey(
        knownCompanies(), company.symbol.value_or(QString()), company.exchange.value_or(QString()));
    // The list counts the company itself, so one match means nothing else shares its key and the
    // plain question is enough.
    if (sharing.size() < 2)
        return deleteQuestion();
    QStringList rows;
    for (const CompanyMasterModel &row : sharing)
        rows.append(QStringLiteral("\u2022 ") + ChangeRules::companyText(row));
    Question question = deleteQuestion();
    // With three sharing rows, %3 becomes 3 in both places and %4 becomes three bulleted lines.
    // The rows go in last, so a percent sign inside them is not taken for a placeholder.
    question.text = QStringLiteral("The back end deletes every company with the symbol %1 on %2, not only this one. "
                                   "These %3 rows go:\n%4\nDelete all %3?")
                        .arg(company.symbol.value_or(QString()), company.exchange.value_or(QString()))
                        .arg(sharing.size())
                        .arg(rows.join(u'\n'));
    return question;
}

// The directory holds the choice, and the control mirrors it both ways: a pick is written to the
// directory, and changed shows the directory's value again. The options are read once, when the
// control is built.
QWidget *EquityAchiverScreen::exchangeDropDown(QWidget *dialog)
{
    auto *exchange = new OptionDropDown(QStringLiteral("Exchange"), m_companies.exchangeList(), dialog);
    exchange->setObjectName(QStringLiteral("exchangeDropDown"));
    exchange->showValue(m_companies.selectedExchange());
    connect(exchange, &OptionDropDown::chosen, &m_companies,
            [&companies = m_companies](const QString &value) { companies.updateselectedItem(value); });
    // With the drop-down as context object, the connection ends when the control is destroyed, so
    // the captured pointer is not used after that.
    connect(&m_companies, &CompanyDirectory::changed, exchange,
            [this, exchange] { exchange->showValue(m_companies.selectedExchange()); });
    return exchange;
}

// Both dialogs share these fields. The drop-down is given as a function because it needs the
// dialog as its parent, which does not exist yet at this point.
QList<FormField> EquityAchiverScreen::companyFields()
{
    return {FormField::text(QStringLiteral("Symbol"), QStringLiteral("symbolField"), m_symbol), FormField::gap(),
            FormField::widget([this](QWidget *dialog) { return exchangeDropDown(dialog); }), FormField::gap(),
            FormField::text(QStringLiteral("Company"), QStringLiteral("companyField"), m_companyName)};
}

FormDialog *EquityAchiverScreen::_editcard(int row)
{
    // Taken as a copy, because a search or fetch can replace the rows while the dialog is open;
    // the actions must keep to the company it was opened for.
    const CompanyMasterModel company = m_model->recordAt(row);
    // The form shows these members and the selected exchange, so they are set before openForm.
    // Missing values become empty texts.
    m_symbol = company.symbol.value_or(QString());
    m_companyName = company.CompanyName.value_or(QString());
    m_companies.updateselectedItem(company.exchange);

    const auto update = [this, company] {
        // Runs at each press of Update, so it checks the fields as they are then. The inner call
        // copies the id and the entry, since it runs later than this function.
        return submission(company.id, [this, company](const Entry &form) {
            return companyChange(updateQuestion(), QStringLiteral("update successfully!"),
                                 journalRecord(QStringLiteral("update company"), ChangeRules::companyText(company),
                                               form.values(), Entry::of(company).values()),
                                 [&companies = m_companies, id = company.id, form] {
                                     return companies.updateSelectedCompanyData(id, form.symbol, form.exchange,
                                                                                form.name);
                                 });
        });
    };
    // Delete removes the row's company by its stored key, whatever the fields hold.
    const auto remove = [this, company]() -> Submission {
        // No field check stands in the way, so blank fields do not block a deletion. The question
        // is built at the press, from the companies known at that moment.
        return companyChange(deletionQuestion(company), QStringLiteral("Record Deleted successfully!"),
                             journalRecord(QStringLiteral("delete company"), ChangeRules::companyText(company),
                                           {{QStringLiteral("symbol"), company.symbol.value_or(QString())},
                                            {QStringLiteral("exchange"), company.exchange.value_or(QString())}},
                                           Entry::of(company).values()),
                             [&companies = m_companies, company] { return companies.deleteCompany(company); });
    };
    return openForm({.title = QStringLiteral("Edit Compnay Data"),
                     .objectName = QStringLiteral("companyEditDialog"),
                     .recordName = QStringLiteral("Changing ") + ChangeRules::companyText(company),
                     .fields = companyFields(),
                     .actions = {{QStringLiteral("Update"), QStringLiteral("updateButton"), update},
                                 {QStringLiteral("Delete"), QStringLiteral("deleteButton"), remove}},
                     .keeping = {[this] { clearFields(); }}},
                    this, m_prompts);
}

// Sets no starting values: the form opens with what the two texts hold and the exchange the
// directory has selected.
FormDialog *EquityAchiverScreen::_insertcard()
{
    const auto insert = [this] {
        // No id is passed, so no company is exempt from the duplicate check.
        return submission(std::nullopt, [this](const Entry &form) {
            return companyChange(insertQuestion(), QStringLiteral("Inserted successfully!"),
                                 journalRecord(QStringLiteral("insert company"),
                                               QStringLiteral("company %1 on %2").arg(form.symbol, form.exchange),
                                               form.values()),
                                 [&companies = m_companies, form] {
                                     return companies.insertCompany(form.symbol, form.exchange, form.name);
                                 });
        });
    };
    return openForm({.title = QStringLiteral("Insert Compnay Data"),
                     .objectName = QStringLiteral("companyInsertDialog"),
                     .fields = companyFields(),
                     .actions = {{QStringLiteral("Insert"), QStringLiteral("insertButton"), insert}},
                     .keeping = {[this] { clearFields(); }}},
                    this, m_prompts);
}

// Takes the stored texts untrimmed, so the journal's earlier values show what the company really
// held.
EquityAchiverScreen::Entry EquityAchiverScreen::Entry::of(const CompanyMasterModel &company)
{
    return {company.symbol.value_or(QString()), company.exchange.value_or(QString()),
            company.CompanyName.value_or(QString())};
}

// Sent and earlier values use the same three keys, so an update's two sides can be compared key by
// key.
JournalValues EquityAchiverScreen::Entry::values() const
{
    return {{QStringLiteral("symbol"), symbol}, {QStringLiteral("exchange"), exchange}, {QStringLiteral("name"), name}};
}

ChangeRecord EquityAchiverScreen::journalRecord(QString operation, QString target, JournalValues sent,
                                                JournalValues before)
{
    return {QStringLiteral("ZEROZO DARARUD"), std::move(operation), std::move(target), std::move(sent), std::move(before)};
}

// The reload here leaves the search field alone, unlike the page's own reload: after a change the
// whole list is fetched even if a search text is still in the field.
Change EquityAchiverScreen::companyChange(Question question, QString doneText, ChangeRecord record,
                                          std::function<QCoro::Task<bool>()> call)
{
    return {.question = std::move(question),
            .call = std::move(call),
            .doneText = std::move(doneText),
            .reload = [&companies = m_companies] { return companies.getCompanyList(); },
            .record = std::move(record)};
}
