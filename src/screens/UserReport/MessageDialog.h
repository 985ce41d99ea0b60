#pragma once

#include <QDialog>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class QLineEdit;
class QPushButton;
class UiPrompts;
class UpdatePromptDialog;

// A dialog with one "Message" field and "Update"/"Cancel": the common message
// to all users and a user's personal message both go through it.
// "Update" refuses the empty text (blanks are text) and otherwise asks "Are
// you sure"; "Sure" sends the text and, when the back end took it (any success
// status), shows "update successfully!", empties the field and closes both
// dialogs. A failed send keeps both dialogs open with the text.
// "Cancel" empties the field; Escape closes a dialog and keeps the text.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    // Sends the text; throws when the request failed.
    using Sender = std::function<QCoro::Task<void>(QString)>;

    MessageDialog(const QString &title, const QString &text, Sender sender, UiPrompts &prompts, QWidget *parent);

    QString message() const;
    QLineEdit *field() const { return m_field; }

Q_SIGNALS:
    // The field's text changed, including when it was emptied.
    void messageChanged(const QString &text);
    // The message was sent, just before the dialogs close.
    void sent();

private:
    void onUpdate();
    void clearMessage();
    QCoro::Task<void> send(QPointer<UpdatePromptDialog> confirm);

    Sender m_sender;
    UiPrompts &m_prompts;
    QLineEdit *m_field;
};
