/*
 * Builds the labels, layouts and buttons that dialogs share, and supplies the coroutine that opens
 * a dialog and waits for its end. Much of the code settles what Enter does: buttons give up Qt's
 * auto-default, and a field can keep the key to itself. Widgets belong to the parent passed in,
 * while a button row belongs to no layout until its caller adds it.
 */
#include "DialogParts.h"

#include "resources/ThemeManager.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace {

class EnterKeeper : public QObject
{
public:
    // The filter is a child of the field, so it is deleted with the field and needs no other
    // owner.
    explicit EnterKeeper(QLineEdit *field) : QObject(field), m_field(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // The key is consumed here, so the line edit does not see it and its two signals have to
        // be sent by hand.
        Q_EMIT m_field->returnPressed();
        Q_EMIT m_field->editingFinished();
        return true;
    }

private:
    QLineEdit *m_field;
};

} // namespace

void keepEnterInField(QLineEdit *field)
{
    new EnterKeeper(field);
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ThemeManager::font(FontRole::Strong));
    return label;
}

QLabel *dialogTitle(const QString &text, QWidget *parent)
{
    QLabel *title = boldLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitle"));
    // Replaces the Strong font that boldLabel has just set.
    title->setFont(ThemeManager::font(FontRole::DialogTitle));
    return title;
}

QVBoxLayout *dialogLayout(QWidget *dialog)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    return layout;
}

QHBoxLayout *dialogButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    // Enter anywhere in the dialog presses its first button, the action it is for.
    if (buttons.size() > 0)
        (*buttons.begin())->setDefault(true);
    return row;
}

QPushButton *dialogButton(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    // A push button in a QDialog starts as auto-default, and would then take Enter whenever it has
    // the focus.
    button->setAutoDefault(false);
    return button;
}

void makeDefault(QPushButton *button)
{
    button->setAutoDefault(true);
    button->setDefault(true);
}

void reserveLine(QLabel *label)
{
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    // The size policy covers a hidden label, this a visible one without text. The height is
    // measured now, so the label's font must be set before.
    label->setMinimumHeight(label->fontMetrics().lineSpacing());
}

QCoro::Task<bool> waitAccepted(QDialog *dialog)
{
    dialog->open();
    // Only Accepted (1) gives true: Rejected (0) and ConfirmDialog::AnsweredNo (2) both come out
    // as false.
    const int result = co_await qCoro(dialog, &QDialog::finished);
    co_return result == QDialog::Accepted;
}
