/*
 * Sees the application's events before their receivers do and turns a plain Enter on a focused
 * button into a click; other events pass on.
 */
#include "EnterPressesButtons.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

EnterPressesButtons::EnterPressesButtons(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

EnterPressesButtons::~EnterPressesButtons()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter carries KeypadModifier, so that one is masked out; Ctrl+Enter or
    // Shift+Enter is not taken.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button))
        || !button->hasFocus() || !button->isEnabled() || qobject_cast<QDialog *>(button->window()))
        return false;
    // Repeats of a held key are consumed without a click, so holding Enter presses once.
    if (!key->isAutoRepeat())
        button->animateClick();
    return true;
}
