#pragma once

#include <QWidget>

class MailSending;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;

// The log of the current sending: how far it has come ("n of N"), one line
// per recipient with its state (sent in green, failed in red with the
// server's reason), and "Retry failed", which sends again only to the
// recipients that failed. Hidden until the page's first sending.
class SendLogPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SendLogPanel(MailSending &sending, QWidget *parent = nullptr);

    QPushButton *retryButton() const { return m_retry; }
    QListView *list() const { return m_list; }
    QLabel *progressLabel() const { return m_progressText; }

private:
    void redraw();

    MailSending &m_sending;
    QLabel *m_progressText;
    QProgressBar *m_progress;
    QListView *m_list;
    QPushButton *m_retry;
};
