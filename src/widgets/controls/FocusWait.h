#pragma once

class QWidget;

// For a control that rests (is disabled) while its work runs, such as a
// button that starts a check: the keyboard waits on `holder`, where no key
// acts, rather than passing on to the next control, and goes to `control`
// once it is enabled again, unless the operator has moved it meanwhile.
void focusWhenEnabled(QWidget *control, QWidget *holder);
