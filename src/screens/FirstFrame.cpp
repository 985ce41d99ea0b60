#include "FirstFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTimer>

namespace {

// A window's children may paint without the window itself, so any paint in
// the window counts; `done` then fires on the next turn of the event loop.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget &window, QTimer &done) : m_window(&window), m_done(done)
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            QApplication::instance()->removeEventFilter(this);
            m_done.start(0);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QTimer &m_done;
};

} // namespace

QCoro::Task<void> firstFrameOf(QWidget &window, std::chrono::milliseconds atMost)
{
    QTimer done;
    done.setSingleShot(true);
    PaintWatch watch(window, done);
    done.start(atMost);
    co_await done;
}
