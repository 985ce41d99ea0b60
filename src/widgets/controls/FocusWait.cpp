#include "FocusWait.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Lives on the control until the control is enabled again.
class EnabledWatch : public QObject
{
public:
    EnabledWatch(QWidget *control, QWidget *holder) : QObject(control), m_holder(holder)
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *control = static_cast<QWidget *>(watched);
        if (event->type() != QEvent::EnabledChange || !control->isEnabled())
            return false;
        // The window's focus, not the application's: the keyboard still waits
        // while another window is in front.
        if (m_holder && m_holder->window()->focusWidget() == m_holder)
            control->setFocus(Qt::OtherFocusReason);
        control->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_holder;
};

} // namespace

void focusWhenEnabled(QWidget *control, QWidget *holder)
{
    holder->setFocus(Qt::OtherFocusReason);
    new EnabledWatch(control, holder);
}
