/*
 * Chooses the main window's geometry at the start and stores it for the next one. The calls have
 * an order: place before the first show, keepFrameOnScreen once the window is shown and its frame
 * is known, and remember while the window still has its geometry. place reads back the two
 * settings that remember writes.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

const QString geometryKey = QStringLiteral("window/geometry");
const QString maximizedKey = QStringLiteral("window/maximized");

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

namespace WindowPlacement {

QRect fitted(QSize preferred, const QRect &available)
{
    // A preferred 1400 by 900 on an area of 1280 by 1024 becomes 1280 by 900: each side is limited
    // on its own, without keeping the proportions.
    const QSize size = preferred.boundedTo(available.size());
    QRect geometry(QPoint(0, 0), size);
    geometry.moveCenter(available.center());
    return geometry;
}

bool liesOnAScreen(const QRect &geometry, const QList<QRect> &availableAreas)
{
    // With nothing stored the rectangle is null, hence not valid. A window that lay across two
    // screens fits in neither area and also gets the default place.
    return geometry.isValid()
           && std::any_of(availableAreas.begin(), availableAreas.end(),
                          [&](const QRect &area) { return area.contains(geometry); });
}

void place(QWidget *window, QSize preferred)
{
    const QSettings settings;
    const QRect remembered = settings.value(geometryKey).toRect();
    if (liesOnAScreen(remembered, availableAreas())) {
        // Set before maximizing, so the window has this geometry to return to when it is restored.
        window->setGeometry(remembered);
        if (settings.value(maximizedKey).toBool())
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(preferred);
        return;
    }
    // The frame the window manager adds is known after the first show (keepFrameOnScreen).
    window->setGeometry(fitted(preferred, screen->availableGeometry()));
}

void keepFrameOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (available.contains(frame))
        return;
    // What the frame adds around the contents. If that is 16 by 39 on an area of 1280 by 720, the
    // contents may take 1264 by 681 at most. resize counts without the frame and move with it, so
    // the centred rectangle is worked out for both together.
    const QSize extra = frame.size() - window->size();
    const QSize size = window->size().boundedTo(available.size() - extra);
    window->resize(size);
    const QRect placed = fitted(size + extra, available);
    window->move(placed.topLeft());
}

void remember(const QWidget *window)
{
    QSettings settings;
    const bool maximized = window->isMaximized();
    settings.setValue(maximizedKey, maximized);
    // A maximized window's own geometry fills the screen; storing the normal one keeps the size it
    // goes back to.
    settings.setValue(geometryKey, maximized ? window->normalGeometry() : window->geometry());
}

} // namespace WindowPlacement
