#include "OutsideClickCloser.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QWidget>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define KAVRO_HAS_XCB 1
#endif

OutsideClickCloser::OutsideClickCloser(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

OutsideClickCloser::~OutsideClickCloser()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

bool OutsideClickCloser::pressedOn(QWidget *pressedWindow)
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !pressedWindow)
        return false;
    const QWidget *pressed = pressedWindow->window();
    // The dialog itself, and what belongs to it (a popup list, a picker over it), are inside.
    for (const QWidget *w = pressed; w; w = w->parentWidget())
        if (w == dialog)
            return false;
    // Outside: a window the dialog stands over, directly or through dialogs between.
    for (const QWidget *below = dialog->parentWidget(); below; below = below->parentWidget()) {
        if (below->window() == pressed) {
            dialog->reject();
            return true;
        }
    }
    return false;
}

bool OutsideClickCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
        && QApplication::activeModalWidget() && pressedOn(static_cast<QWidget *>(watched)))
        return true; // the press closed the dialog and goes no further
    return QObject::eventFilter(watched, event);
}

bool OutsideClickCloser::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifndef KAVRO_HAS_XCB
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    return false;
#else
    if (eventType != "xcb_generic_event_t" || !QApplication::activeModalWidget())
        return false;
    const auto *generic = static_cast<const xcb_generic_event_t *>(message);
    xcb_window_t pressed = XCB_WINDOW_NONE;
    if ((generic->response_type & ~0x80) == XCB_BUTTON_PRESS) {
        pressed = static_cast<const xcb_button_press_event_t *>(message)->event;
    } else if ((generic->response_type & ~0x80) == XCB_GE_GENERIC) {
        // Qt reads the mouse through XInput 2: a device event's head, as the
        // protocol lays it out (its header is not installed with libxcb).
        struct DeviceEventHead
        {
            uint8_t responseType;
            uint8_t extension;
            uint16_t sequence;
            uint32_t length;
            uint16_t eventType;
            uint16_t deviceId;
            uint32_t time;
            uint32_t detail;
            uint32_t root;
            uint32_t event;
        };
        constexpr uint16_t xiButtonPress = 4;
        const auto *device = static_cast<const DeviceEventHead *>(message);
        if (device->eventType == xiButtonPress)
            pressed = device->event;
    }
    if (pressed == XCB_WINDOW_NONE)
        return false;
    QWidget *window = QWidget::find(static_cast<WId>(pressed));
    // A press on the dialog's own windows goes on as usual.
    return window && pressedOn(window);
#endif
}
