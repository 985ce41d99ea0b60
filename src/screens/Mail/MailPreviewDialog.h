#pragma once

#include <QDialog>

class MyMailProvider;
struct MailMessage;
class QComboBox;
class QLabel;
class QTextBrowser;

// Exactly what "Send Mail" would send now: with users ticked, the message as
// each ticked user will receive it (chosen in the box), listing the
// placeholders that no key of the user's record fills; otherwise the one
// message to the typed addresses; with no recipient, why nothing would go.
class MailPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    MailPreviewDialog(const MyMailProvider &mail, QWidget *parent = nullptr);

    QComboBox *userBox() const { return m_users; }
    QLabel *planLabel() const { return m_plan; }
    QLabel *unknownLabel() const { return m_unknown; }
    QTextBrowser *body() const { return m_body; }

private:
    void showUser(int row);
    void showMessage(const MailMessage &message);

    const MyMailProvider &m_mail;
    QComboBox *m_users;
    QLabel *m_plan;
    QLabel *m_headers;
    QLabel *m_unknown;
    QTextBrowser *m_body;
};
