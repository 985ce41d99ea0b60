#pragma once

#include <QDialog>

class MyMailProvider;
class QComboBox;
class QLabel;
class QTextBrowser;

// The message as one user will receive it, before sending: the first ticked
// user, or any user chosen in the box. Lists the placeholders of the content
// that no key of the user's record fills (they would go out as typed).
class MailPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    MailPreviewDialog(const MyMailProvider &mail, QWidget *parent = nullptr);

    QComboBox *userBox() const { return m_users; }
    QLabel *unknownLabel() const { return m_unknown; }
    QTextBrowser *body() const { return m_body; }

private:
    void showUser(int row);

    const MyMailProvider &m_mail;
    QComboBox *m_users;
    QLabel *m_headers;
    QLabel *m_unknown;
    QTextBrowser *m_body;
};
