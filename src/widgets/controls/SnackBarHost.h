#pragma once

#include "SnackBar.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// Shows the notices of one window, one at a time, each for the standard time
// unless closed; a sticky notice (an error) stays until it is closed or
// replaced. New notices wait in arrival order; a replacing notice first
// cuts the one on screen short. A long run of queued notices (a large mail
// sending) cannot hold the window for minutes: past maxWaitingQueued waiting,
// the rest become one notice "N more notices; the last: ...". Lives as a
// child of the window it serves.
class SnackBarHost : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds standardDuration{4000};
    // Queued notices that may wait at once; later ones are summarised in one.
    static constexpr qsizetype maxWaitingQueued = 3;

    // The host of the context widget's window, created on first use.
    static SnackBarHost *of(QWidget *context);

    // Something a notice offers: a button's text and what it does.
    struct Action
    {
        QString text;
        std::function<void()> run;
    };

    void replaceCurrent(const QString &message, std::optional<QColor> colour, bool sticky = false,
                        Action action = {});
    void enqueue(const QString &message);

    SnackBar *current() const { return m_current; }
    qsizetype pendingCount() const { return m_pending.size(); }

    // How long each notice stays; tests shorten it.
    void setDuration(std::chrono::milliseconds duration) { m_duration = duration; }

Q_SIGNALS:
    void shown(const QString &message);
    void dismissed(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Notice {
        QString message;
        std::optional<QColor> colour;
        SnackBar::Style style;
        int folded = 0; // a summary: how many queued notices it stands for
        bool sticky = false;
        Action action;
    };

    explicit SnackBarHost(QWidget *window);
    void dismissCurrent();
    void showNext();
    qsizetype waitingQueued() const;
    void fold(const QString &message);

    QWidget *m_window;
    QPointer<SnackBar> m_current;
    QQueue<Notice> m_pending;
    QTimer m_timer;
    std::chrono::milliseconds m_duration = standardDuration;
};
