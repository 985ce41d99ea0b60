#pragma once

#include "services/settings/MailPreferences.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class MailSettings;
class QDialog;
class QLabel;
class UiPrompts;

// The mail settings ("Setting"): Host, Email and Password lines, each with an
// edit icon that opens the edit dialog, and "Reset", which removes every
// stored value and the password once the operator confirms. The values shown
// are read again whenever the mail settings notify; a stored password shows as
// a mask, a missing one says so.
// Opened over the whole console; the back arrow closes it.
class MySettingPage : public QWidget
{
    Q_OBJECT

public:
    MySettingPage(MailSettings &settings, UiPrompts &prompts, QWidget *parent = nullptr);

    // Opens the page over `window`, filling it, until its back arrow is pressed.
    static MySettingPage *openOver(QWidget *window, MailSettings &settings, UiPrompts &prompts);

    // The edit dialog "Update <label>", starting with the current value (the
    // password field empty): Yes or Enter stores the typed text (the empty
    // text too; a host must be host[:port]); when stored the dialog closes and
    // "<label> Changed Successfully" is shown; when not, it stays open.
    QCoro::Task<void> showUpdateDialog(QString label, SharedPrefKeys key);
    QCoro::Task<void> reset();

    QLabel *hostValue() const { return m_host; }
    QLabel *emailValue() const { return m_email; }
    QLabel *passwordValue() const { return m_password; }

    static QString mask() { return QStringLiteral("**********"); }
    static QString notSet() { return QStringLiteral("Not set: mail cannot be sent until one is saved"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab and Shift+Tab go round the page's own controls: the console under
    // it is hidden, so its controls take no keys meanwhile.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QCoro::Task<void> store(QPointer<QDialog> dialog, QString text, QString label, SharedPrefKeys key);
    QWidget *settingLine(const QString &label, QLabel *&value, SharedPrefKeys key);
    void redraw();
    QCoro::Task<void> showPasswordState();

    QList<QWidget *> controls() const;

    // The control that had the keyboard before the page opened (the gear): it has it back on close.
    QPointer<QWidget> m_opener;
    MailSettings &m_mail;
    UiPrompts &m_prompts;
    QLabel *m_host = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_password = nullptr;
};
