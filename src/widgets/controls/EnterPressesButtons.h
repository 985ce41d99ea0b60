#pragma once

#include <QObject>

// Enter (or the keypad's Enter) presses the push or tool button that has the
// keyboard, as Space does: an operator working from the keyboard expects the
// key that confirms to act on the focused button. Inside a dialog Enter keeps
// its own meaning (the dialog's default button) and is left alone.
class EnterPressesButtons : public QObject
{
public:
    // Watches the whole application while it lives.
    explicit EnterPressesButtons(QObject *parent = nullptr);
    ~EnterPressesButtons() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
