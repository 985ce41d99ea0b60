#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// A click outside a dialog, on the window it stands over, closes that dialog
// as Escape does (reject): nothing typed in it is emptied. Only the topmost
// dialog closes, one per click.
//
// A modal dialog blocks its window, and Qt drops presses on a blocked window
// before any event filter sees them; on X11 the press (core or XInput 2) is
// taken from the native event stream instead (the console prefers X11 in a
// Wayland session for this); on Wayland itself Qt's own modality stays.
// Presses that reach a widget of the window
// below (sent to it directly) are handled by the application event filter.
class OutsideClickCloser : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Watches the whole application while it lives.
    explicit OutsideClickCloser(QObject *parent = nullptr);
    ~OutsideClickCloser() override;

    // A press on `pressedWindow`: closes the topmost dialog when the press lies
    // outside it, on a window it stands over. True when a dialog was closed.
    static bool pressedOn(QWidget *pressedWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
};
