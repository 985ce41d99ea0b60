#pragma once

#include "models/CompanyMasterModel.h"
#include "widgets/forms/Form.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class CardListView;
class FocusNote;
class LoadStatusView;
class CompanyDirectory;
class CompanyTile;
class FormDialog;
class QLineEdit;
class QPushButton;
class QToolButton;
class UiPrompts;
template<class Record> class RecordListModel;

// ZEROZO DARARUD: the equity companies the engine trades. A "Search" field
// (the search runs from its icon only, over the symbols, ignoring case), a
// refresh button that empties it and fetches every company, one numbered
// card per company with its edit button, and a round plus button at the
// lower right that adds a company.
//
// The page is built afresh on every visit and fetches the companies at once.
// The edit dialog acts on the company of the row it was opened from: an
// update is sent for its id, and Delete removes that company by its stored
// symbol and exchange, whatever the fields hold meanwhile. Texts are sent
// trimmed; a company whose symbol and exchange another already has is refused.
class EquityAchiverScreen : public QWidget
{
    Q_OBJECT

public:
    EquityAchiverScreen(CompanyDirectory &companies, UiPrompts &prompts, QWidget *parent = nullptr);
    // Leaving the page lets go of a focus another page set (see focusCompanies).
    ~EquityAchiverScreen() override;

    // What the search icon and the refresh button do.
    void search();
    void reload();

    FormDialog *_editcard(int row);
    FormDialog *_insertcard();

    QLineEdit *searchField() const { return m_searchField; }
    CardListView *listView() const { return m_list; }
    QString symbolText() const { return m_symbol; }
    QString companyNameText() const { return m_companyName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSearchRow();
    void buildList();
    QList<FormField> companyFields();
    QWidget *exchangeDropDown(QWidget *dialog);
    void clearFields();
    // The company as it is sent: trimmed texts and the chosen exchange.
    struct Entry
    {
        QString symbol;
        QString exchange;
        QString name;

        static Entry of(const CompanyMasterModel &company);
        JournalValues values() const;
    };
    // The change `make` makes of the form, or why it is not sent: a blank
    // text, no exchange, or another company (any but `editedId`) with the
    // same symbol and exchange.
    Submission submission(std::optional<qint64> editedId, const std::function<Change(const Entry &)> &make);
    // The companies checked against: the full list of the last fetch.
    const QList<CompanyMasterModel> &knownCompanies() const;
    // "Are you sure", or, when the back end would delete several rows with
    // this company's symbol and exchange, a question that lists them.
    Question deletionQuestion(const CompanyMasterModel &company) const;

    // A change journalled as `record`, after which every company is fetched again.
    Change companyChange(Question question, QString doneText, ChangeRecord record,
                         std::function<QCoro::Task<bool>()> call);
    static ChangeRecord journalRecord(QString operation, QString target, JournalValues sent, JournalValues before = {});

    CompanyDirectory &m_companies;
    UiPrompts &m_prompts;
    QString m_symbol;
    QString m_companyName;
    QLineEdit *m_searchField = nullptr;
    CardListView *m_list = nullptr;
    RecordListModel<CompanyMasterModel> *m_model = nullptr;
    CompanyTile *m_tile = nullptr;
    QToolButton *m_add = nullptr;
    LoadStatusView *m_status = nullptr;
    FocusNote *m_focus = nullptr;
};
