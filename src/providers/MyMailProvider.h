#pragma once

#include "MailComposer.h"
#include "MailRecipients.h"
#include "MailSending.h"
#include "MailSettings.h"

#include <QObject>

class UiPrompts;

// State of the mail composer and the mail settings screen, made of parts
// that each announce their own changes: a screen listens only to the part it
// shows.
// - who a mail goes to: the users, the ticked ones, the typed addresses (recipients());
// - what it says: content kind, fields, attachments, previews (composer());
// - the sending and its log (sending());
// - the mail settings (settings()).
class MyMailProvider : public QObject
{
    Q_OBJECT

public:
    // The operator's own mail settings.
    explicit MyMailProvider(UiPrompts *prompts, QObject *parent = nullptr);
    MyMailProvider(UiPrompts *prompts, MailPreferences preferences, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData() { m_recipients.forgetServerData(); }

    MailRecipients &recipients() { return m_recipients; }
    const MailRecipients &recipients() const { return m_recipients; }
    MailComposer &composer() { return m_composer; }
    const MailComposer &composer() const { return m_composer; }
    MailSending &sending() { return m_sending; }
    MailSettings &settings() { return m_settings; }
    const MailSettings &settings() const { return m_settings; }

private:
    MailSettings m_settings;
    MailRecipients m_recipients;
    MailComposer m_composer; // after the settings and the recipients, which it reads
    MailSending m_sending;   // after every part it reads
};
