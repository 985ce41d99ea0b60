#pragma once

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class DashboardProvider;
class MyApp;
class PrintService;
class QLabel;
class QLineEdit;
class QListView;
class UiPrompts;
class UserDetailTile;
class UserListModel;

// USER REPORT: every user as a card, a search by name, Refresh, the exports
// of the shown list and the common message to all users. The page is built
// afresh on every visit and starts one fetch of the users when created.
//
// Keyboard on the current card: Enter or A opens its auto-trade settings,
// M its message, L its trade location.
class UserReportScren : public QWidget
{
    Q_OBJECT

public:
    UserReportScren(MyApp &app, QWidget *parent = nullptr);
    // printService may be null: the page then prints through the system dialog.
    UserReportScren(DashboardProvider &provider, UiPrompts &prompts, PrintService *printService,
                    QWidget *parent = nullptr);
    ~UserReportScren() override;

    void exportToExcel();
    void exportToPdf();
    void exportToPrint();

    // The dialogs a card opens, by row of the shown list.
    void openAutoTrade(int row);
    void openUserMessage(int row);
    void openTradeLocation(int row);
    void openCommonMessage();

    QListView *listView() const { return m_list; }
    UserListModel *listModel() const { return m_model; }
    UserDetailTile *tile() const { return m_tile; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSearchRow();
    QWidget *buildCountRow();
    void buildList();
    void showCount();
    void refresh();

    DashboardProvider &m_provider;
    UiPrompts &m_prompts;
    std::unique_ptr<PrintService> m_ownPrintService;
    PrintService *m_printService;
    QString m_commonMessage;
    QLineEdit *m_searchField = nullptr;
    QLabel *m_count = nullptr;
    QListView *m_list = nullptr;
    UserListModel *m_model = nullptr;
    UserDetailTile *m_tile = nullptr;
};
