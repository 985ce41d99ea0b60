#pragma once

#include "models/UserDetailsModel.h"

#include <QString>
#include <QWidget>

class AutoTradeDraft;
class CardListView;
class ExportBar;
class FocusNote;
class LoadStatusView;
class MessageDialog;
class PrintService;
class QLabel;
class QLineEdit;
class UiPrompts;
class UserDetailTile;
class UserDirectory;
class UserListModel;

// USER REPORT: every user as a card, a search by name, Refresh, the exports
// of the shown list and the common message to all users. The page is built
// afresh on every visit and starts one fetch of the users when created; a
// thin bar shows while a fetch runs.
//
// Keyboard on the current card: Enter or A opens its auto-trade settings,
// M its message, L its trade location.
class UserReportScren : public QWidget
{
    Q_OBJECT

public:
    // The print service outlives the page: a print started here may still be
    // rendering when the operator moves to another page.
    UserReportScren(UserDirectory &directory, AutoTradeDraft &autoTrade, UiPrompts &prompts,
                    PrintService &printService, QWidget *parent = nullptr);
    // Leaving the page lets go of a focus another page set (see focusUsers).
    ~UserReportScren() override;

    void exportToExcel();
    void exportToPdf();
    void exportToPrint();

    // The dialogs of a card, for the record it was opened with.
    void openAutoTrade(const UserDetailsPtr &user);
    MessageDialog *_userMessage(const UserDetailsPtr &user);
    void openTradeLocation(const UserDetailsPtr &user);
    void openCommonMessage();

    CardListView *listView() const { return m_list; }
    UserListModel *listModel() const { return m_model; }
    UserDetailTile *tile() const { return m_tile; }

private:
    QString exportContents() const;
    QWidget *buildSearchRow();
    QWidget *buildCountRow();
    void buildList();
    void openCardAction(int action, const UserDetailsPtr &user);
    void redraw();
    void reload();

    UserDirectory &m_directory;
    AutoTradeDraft &m_autoTrade;
    UiPrompts &m_prompts;
    PrintService &m_printService;
    QString m_commonMessage;
    QLineEdit *m_searchField = nullptr;
    QLabel *m_count = nullptr;
    CardListView *m_list = nullptr;
    ExportBar *m_exports = nullptr;
    UserListModel *m_model = nullptr;
    UserDetailTile *m_tile = nullptr;
    LoadStatusView *m_status = nullptr;
    FocusNote *m_focus = nullptr;
};
