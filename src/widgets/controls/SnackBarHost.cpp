/*
 * Runs the queue of notices for one window. Both entry points append to m_pending, and showNext
 * takes the head whenever no bar is on screen. A bar leaves through dismissCurrent, called by the
 * timer, the close button or a replacing notice, and showNext follows each time. The host also
 * filters the window's events to keep the bar in place when the window is resized.
 */
#include "SnackBarHost.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

SnackBarHost *SnackBarHost::of(QWidget *context)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    // Only direct children are searched, which is where the constructor puts the host, so later
    // calls from any widget in this window find the same one.
    if (auto *host = window->findChild<SnackBarHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackBarHost(window);
}

SnackBarHost::SnackBarHost(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("snackBarHost"));
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a notice never leaves before its time
    connect(&m_timer, &QTimer::timeout, this, [this] {
        dismissCurrent();
        showNext();
    });
    window->installEventFilter(this);
}

void SnackBarHost::replaceCurrent(const QString &message, std::optional<QColor> colour, bool sticky, Action action)
{
    dismissCurrent();
    // The notice joins the end of the queue: with others already waiting, the oldest of them is
    // shown first.
    m_pending.enqueue({message, colour, SnackBar::Style::Floating, 0, sticky, std::move(action)});
    showNext();
}

void SnackBarHost::enqueue(const QString &message)
{
    // With one notice on screen and three waiting, a fourth is folded and stands under its own
    // text; a fifth turns that entry into "2 more notices; the last: ...".
    if (waitingQueued() >= maxWaitingQueued) {
        fold(message);
        return;
    }
    m_pending.enqueue({message, std::nullopt, SnackBar::Style::Attached});
    if (!m_current)
        showNext();
    else if (!m_timer.isActive())
        m_timer.start(m_duration); // a sticky notice gives way to what waits after its time

}

qsizetype SnackBarHost::waitingQueued() const
{
    // Floating notices and summaries do not count towards the limit.
    return std::count_if(m_pending.begin(), m_pending.end(), [](const Notice &notice) {
        return notice.style == SnackBar::Style::Attached && notice.folded == 0;
    });
}

void SnackBarHost::fold(const QString &message)
{
    // Only a summary at the very end grows. If another notice was queued behind it, a new summary
    // starts, which keeps the arrival order.
    if (m_pending.isEmpty() || m_pending.last().folded == 0)
        m_pending.enqueue({QString(), std::nullopt, SnackBar::Style::Attached});
    Notice &summary = m_pending.last();
    ++summary.folded;
    // The count is filled in before the message, so a "%1" inside the message is not mistaken for
    // its place.
    summary.message = summary.folded == 1
                          ? message
                          : QStringLiteral("%1 more notices; the last: %2").arg(summary.folded).arg(message);
}

void SnackBarHost::dismissCurrent()
{
    m_timer.stop();
    if (!m_current)
        return;
    const QString message = m_current->message();
    // The leaving notice fades out on its own; the next one need not wait.
    m_current->leave();
    // Cleared before the signal, so a slot that queues a notice finds the place free; the showNext
    // that follows then sees a bar on screen and does nothing.
    m_current = nullptr;
    Q_EMIT dismissed(message);
}

void SnackBarHost::showNext()
{
    if (m_current || m_pending.isEmpty())
        return;
    const Notice notice = m_pending.dequeue();
    auto *bar = new SnackBar(notice.message, notice.colour, notice.style, m_window, notice.action.text);
    connect(bar, &SnackBar::closeRequested, this, [this] {
        dismissCurrent();
        showNext();
    });
    if (notice.action.run)
        connect(bar, &SnackBar::actionRequested, this, notice.action.run);
    m_current = bar;
    bar->placeIn(m_window->rect());
    bar->show();
    bar->raise();
    if (!notice.sticky)
        m_timer.start(m_duration);
    Q_EMIT shown(notice.message);
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: the base class returns false, so the window still handles its
    // own resize.
    if (watched == m_window && event->type() == QEvent::Resize && m_current)
        m_current->placeIn(m_window->rect());
    return QObject::eventFilter(watched, event);
}
