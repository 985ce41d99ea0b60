#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Where the main window opens: the operator's last size and position while
// they still lie on a screen, otherwise a size that fits the screen's
// available area (logical pixels, so scaling and panels are counted).
namespace WindowPlacement {

// `preferred` shrunk to fit inside `available` and centred there.
QRect fitted(QSize preferred, const QRect &available);
// True when `geometry` lies wholly inside one of the available areas.
bool liesOnAScreen(const QRect &geometry, const QList<QRect> &availableAreas);

// Places the window as above, before it is first shown.
void place(QWidget *window, QSize preferred);
// Moves and shrinks a shown window so its frame lies on its screen.
void keepFrameOnScreen(QWidget *window);
// Keeps the window's size and position for the next start.
void remember(const QWidget *window);

} // namespace WindowPlacement
