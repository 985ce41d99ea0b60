/*
 * Combines a label with a read-only line edit that acts as a button. The mouse and key events go
 * to the inner editor, so the widget watches them through an event filter and turns a left release
 * or Space into a call of the stored action. The shown text changes through setText, which does
 * not run the action.
 */
#include "CustomTextField.h"

#include "resources/ThemeManager.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

CustomTextField::CustomTextField(const QString &label, std::function<void()> onTap, ColourRole colour,
                                 QWidget *parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_editor(new QLineEdit(this)), m_onTap(std::move(onTap))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_editor);

    ThemeManager::setStyleRole(m_label, StyleRole::ColouredText, colour);
    m_editor->setReadOnly(true);
    m_editor->setCursor(Qt::PointingHandCursor);
    m_editor->setAccessibleName(label);
    m_editor->setObjectName(QStringLiteral("customTextFieldEditor"));
    // Every state (plain, focused, disabled) draws the same outline.
    ThemeManager::setStyleRole(m_editor, StyleRole::PickerField, colour);
    // Without the filter the editor would keep its clicks and keys to itself and tap would not
    // run.
    m_editor->installEventFilter(this);
    m_label->setBuddy(m_editor);
    // Giving focus to this widget passes it to the editor, where the key handling takes place.
    setFocusProxy(m_editor);
}

QString CustomTextField::text() const
{
    return m_editor->text();
}

void CustomTextField::setText(const QString &text)
{
    m_editor->setText(text);
}

QString CustomTextField::label() const
{
    return m_label->text();
}

void CustomTextField::tap()
{
    // The action may be empty, and calling it then would throw.
    if (m_onTap)
        m_onTap();
}

bool CustomTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Releasing after dragging off the editor is not a tap. The position is relative to the
        // editor, hence its own rect.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && m_editor->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            tap();
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Finishing input hands focus back so the field no longer looks focused;
            // the editor passes the key on, so a dialog presses its default button.
            m_editor->clearFocus();
            return false;
        }
        if (key == Qt::Key_Space) {
            // True ends the event here, so Space runs the action once and goes no further.
            tap();
            return true;
        }
        return false; // read-only: typed characters change nothing
    }
    default:
        return false;
    }
}
