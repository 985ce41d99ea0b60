#pragma once

#include <QString>

class QToolButton;
class QWidget;

// The round deep-orange plus button that floats over a page's lower right
// corner and adds a record. keepAtLowerRight() places it again after the page
// was resized (call it from the page's resizeEvent).
QToolButton *floatingAddButton(const QString &objectName, const QString &accessibleName, QWidget *page);
void keepAtLowerRight(QToolButton *button, int rightMargin);
// The height a list under the button leaves free below its last row, so the
// last row can scroll clear of the button.
int floatingButtonRoom();
