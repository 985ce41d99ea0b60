#include "FirstFrameReport.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(bool quitAfter, QObject *parent) : QObject(parent), m_quitAfter(quitAfter) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window's children may be painted without the window itself: the
        // first paint of any widget starts the first frame, flushed in the same pass.
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, &FirstFrameWatch::report);
        }
        return false;
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stderr);
        if (m_quitAfter)
            QApplication::quit();
    }

    bool m_quitAfter;
};

} // namespace

void reportFirstFrame(QApplication &app)
{
    if (!qEnvironmentVariableIsSet("KAVRO_FIRST_FRAME_REPORT"))
        return;
    const bool quitAfter = qEnvironmentVariable("KAVRO_FIRST_FRAME_REPORT") == QLatin1String("exit");
    app.installEventFilter(new FirstFrameWatch(quitAfter, &app));
}
