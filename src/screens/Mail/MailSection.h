#pragma once

#include <QWidget>

class HomePage;
class LoadStatusView;
class MailUserListModel;
class MyMailProvider;
class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;
class UiPrompts;

// MAIL SECTION: the user list panel on the left quarter, the composer
// (HomePage) on the rest, under the title bar "Mail Sender" whose gear opens
// the mail settings over the console. The page has a mail state of its own,
// made afresh on every visit (the user list is loaded again); the settings
// page uses the application's (`settings`).
class MailSection : public QWidget
{
    Q_OBJECT

public:
    MailSection(MyMailProvider &settings, UiPrompts &prompts, QWidget *parent = nullptr);

    MyMailProvider &mail() const { return *m_mail; }
    HomePage *homePage() const { return m_home; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QListView *userList() const { return m_users; }
    QLineEdit *userSearch() const { return m_search; }

    void openSettings();

private:
    QWidget *buildUserPanel();
    void loadUsers();
    void redraw();

    MyMailProvider &m_settings;
    UiPrompts &m_prompts;
    MyMailProvider *m_mail;
    MailUserListModel *m_userModel;
    QCheckBox *m_selectAll = nullptr;
    QLineEdit *m_search = nullptr;
    QListView *m_users = nullptr;
    LoadStatusView *m_status = nullptr;
    HomePage *m_home = nullptr;
};
