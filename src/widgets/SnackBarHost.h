#pragma once

#include "SnackBar.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>

#include <chrono>
#include <optional>

// Shows the notices of one window, one at a time, each for the standard time
// unless closed. New notices wait in arrival order; a replacing notice first
// cuts the one on screen short. Lives as a child of the window it serves.
class SnackBarHost : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds standardDuration{4000};

    // The host of the context widget's window, created on first use.
    static SnackBarHost *of(QWidget *context);

    void replaceCurrent(const QString &message, std::optional<QColor> colour);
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
    };

    explicit SnackBarHost(QWidget *window);
    void dismissCurrent();
    void showNext();

    QWidget *m_window;
    QPointer<SnackBar> m_current;
    QQueue<Notice> m_pending;
    QTimer m_timer;
    std::chrono::milliseconds m_duration = standardDuration;
};
