#pragma once

#include <QWidget>

class EmailChipsField;
class QLabel;
class MyMailProvider;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class SendLogPanel;

// The mail composer: To (chips), Subject, Content Type, Content, Attachment,
// "Preview" and "Send Mail", and the log of the current sending below.
// "Send Mail" sends one personalised message per ticked user when any is
// ticked, otherwise one message to the typed addresses; a line above it says
// which, and it asks with the count before it starts. It returns at once and
// is always enabled.
class HomePage : public QWidget
{
    Q_OBJECT

public:
    explicit HomePage(MyMailProvider &mail, QWidget *parent = nullptr);

    EmailChipsField *toField() const { return m_to; }
    QLineEdit *subjectField() const { return m_subject; }
    QPlainTextEdit *contentField() const { return m_content; }
    QPlainTextEdit *attachmentField() const { return m_attachment; }
    QRadioButton *htmlButton() const { return m_html; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *previewButton() const { return m_preview; }
    QLabel *planLabel() const { return m_plan; }
    SendLogPanel *sendLogPanel() const { return m_log; }

    void send();
    void openPreview();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();

    MyMailProvider &m_mail;
    EmailChipsField *m_to;
    QLineEdit *m_subject;
    QRadioButton *m_normal;
    QRadioButton *m_html;
    QPlainTextEdit *m_content;
    QPlainTextEdit *m_attachment;
    QPushButton *m_preview;
    QPushButton *m_send;
    QLabel *m_plan;
    SendLogPanel *m_log;
};
