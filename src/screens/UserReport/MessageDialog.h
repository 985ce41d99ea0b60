#pragma once

#include "services/changes/ChangeJournal.h"
#include "widgets/forms/Form.h"

#include <QDialog>

#include <QCoro/QCoroTask>

#include <functional>

class QLineEdit;
class QPushButton;
class UiPrompts;

// A dialog with one "Message" field and "Update"/"Cancel": the common message
// to all users and a user's personal message both go through it.
// "Update" refuses a text that is blank once trimmed and otherwise asks "Are
// you sure"; "Sure" sends the trimmed text as a confirmed change (ChangeFlow): the
// notice, the reload when there is one, and the dialog closed; the field is
// emptied only when the back end stored the text. A failed send keeps the
// dialog open with the text.
// "Cancel" empties the field; Escape closes the dialog and keeps the text.
// Update is the default button (Enter).
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    // Sends the text: true when stored, false for another success status;
    // raises when the request failed.
    using Sender = std::function<QCoro::Task<bool>(QString)>;
    // Started after a change, not waited for; may be empty.
    using Reload = std::function<QCoro::Task<void>()>;

    // `recordName` says whose message it is, under the title.
    // `journal` says how the change is journalled; the text sent is added to it.
    MessageDialog(const QString &title, const QString &recordName, const QString &text, Sender sender, Reload reload,
                  ChangeRecord journal, UiPrompts &prompts, QWidget *parent);

    QString message() const;
    QLineEdit *field() const { return m_field; }

Q_SIGNALS:
    // The field's text changed, including when it was emptied.
    void messageChanged(const QString &text);

private:
    void clearMessage();
    Submission submission();

    Sender m_sender;
    Reload m_reload;
    ChangeRecord m_journal;
    UiPrompts &m_prompts;
    QLineEdit *m_field;
    QPushButton *m_updateButton;
};
