/*
 * Turns typed text into a row of removable address chips. An event filter on the line edit sees
 * each key first; Space, Enter and commitTyped() all go through takeTypedAddress(), which either
 * shows the error or adds a chip. m_chips is the only record of the addresses: the chip widgets
 * are rebuilt from it after each change, and then reported() carries the whole list.
 */
#include "EmailChipsField.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kInvalid = QStringLiteral("Enter a valid email address");
}

EmailChipsField::EmailChipsField(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toField"));
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("toFrame"));
    ThemeManager::setStyleRole(frame, StyleRole::FieldFrame);
    m_frame = frame;
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 4, 6, 4);
    m_chipBox = new QWidget(frame);
    m_chipRow = new QHBoxLayout(m_chipBox);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(6);
    m_editor = new QLineEdit(frame);
    m_editor->setObjectName(QStringLiteral("toEditor"));
    m_editor->setAccessibleName(QStringLiteral("To"));
    m_editor->setPlaceholderText(QStringLiteral("To"));
    m_editor->setFrame(false);
    // Without the filter the line edit would handle Space, Enter and Backspace itself and no chip
    // would be made or removed.
    m_editor->installEventFilter(this);
    row->addWidget(m_chipBox);
    row->addWidget(m_editor, 1);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("toError"));
    ThemeManager::setStyleRole(m_error, StyleRole::ColouredText, ColourRole::Loss);
    m_error->hide();
    // Once shown, the message stays until the text is an address (or gone).
    connect(m_editor, &QLineEdit::textEdited, m_error, [this](const QString &text) {
        // textEdited comes only from the user's edits, so clearing the editor from code does not
        // run this; takeTypedAddress() hides the error itself.
        if (text.trimmed().isEmpty() || isValidAddress(text.trimmed()))
            m_error->hide();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(frame);
    layout->addWidget(m_error);
}

bool EmailChipsField::isValidAddress(const QString &text)
{
    // The hyphens are escaped: PCRE2 refuses "\\w-" as the start of a range.
    // Top-level names run from 2 to 63 characters (".in", ".online").
    static const QRegularExpression pattern(QStringLiteral("^[\\w\\-\\.]+@([\\w\\-]+\\.)+[\\w\\-]{2,63}$"));
    return pattern.match(text).hasMatch();
}

QString EmailChipsField::errorText() const
{
    // isHidden() tells whether the label itself was hidden, so the answer is right even while the
    // window is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

QString EmailChipsField::reportText() const
{
    QString text;
    for (const QString &chip : m_chips)
        text += chip + u',';
    return text;
}

bool EmailChipsField::eventFilter(QObject *watched, QEvent *event)
{
    // Focus changes are only noted here; they go on to the editor through the return below.
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showFocus(event->type() == QEvent::FocusIn);
    if (watched != m_editor || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Space) {
        // A space ends a good address (it becomes a chip); after anything else
        // it is typed like any key, so nothing the operator typed goes missing,
        // and the field says what is wrong.
        const bool blank = m_editor->text().trimmed().isEmpty();
        // True swallows the blank: with nothing typed it would only be a leading space, and after
        // a good address the chip replaces it.
        return blank || takeTypedAddress();
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter in an empty field repeats the report though no chip changed. It is swallowed in
        // each case, so the editor's returnPressed never fires.
        if (m_editor->text().trimmed().isEmpty())
            Q_EMIT reported(reportText());
        else
            takeTypedAddress();
        return true;
    }
    // The text is not trimmed here: while blanks remain in the editor, Backspace deletes those
    // before it touches a chip.
    if (key == Qt::Key_Backspace && m_editor->text().isEmpty() && !m_chips.isEmpty()) {
        removeChip(m_chips.size() - 1);
        return true;
    }
    return false;
}

void EmailChipsField::showFocus(bool focused)
{
    // The frame, not the frameless editor inside it, carries the focus mark.
    m_frame->setProperty("focused", focused);
    // A style sheet rule that selects on a property is evaluated when the widget is polished, so
    // setting "focused" alone would not change the look.
    m_frame->style()->unpolish(m_frame);
    m_frame->style()->polish(m_frame);
}

bool EmailChipsField::commitTyped()
{
    return takeTypedAddress();
}

bool EmailChipsField::takeTypedAddress()
{
    const QString text = m_editor->text().trimmed();
    // Empty counts as success: a caller that commits before sending is not held up when nothing is
    // left to commit.
    if (text.isEmpty())
        return true;
    if (!isValidAddress(text)) {
        m_error->setText(kInvalid);
        m_error->show();
        return false;
    }
    // The editor is emptied before addChip() emits reported(), so a listener never finds the
    // address both as a chip and as typed text.
    m_error->hide();
    m_editor->clear();
    addChip(text);
    return true;
}

// Repeated addresses are kept: the same one entered twice gives two chips and appears twice in the
// report.
void EmailChipsField::addChip(const QString &address)
{
    m_chips.append(address);
    rebuildChips();
    Q_EMIT reported(reportText());
}

// The index must exist in m_chips; Backspace checks for an empty list before it passes the last
// one.
void EmailChipsField::removeChip(qsizetype at)
{
    m_chips.removeAt(at);
    rebuildChips();
    Q_EMIT reported(reportText());
}

void EmailChipsField::rebuildChips()
{
    while (QLayoutItem *item = m_chipRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        auto *chip = new QFrame(m_chipBox);
        chip->setObjectName(QStringLiteral("emailChip"));
        ThemeManager::setStyleRole(chip, StyleRole::EmailChip);
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 2, 4, 2);
        row->addWidget(new QLabel(m_chips.at(i), chip));
        auto *cancel = new QToolButton(chip);
        cancel->setObjectName(QStringLiteral("chipCancel"));
        cancel->setText(QStringLiteral("\u2715"));
        cancel->setAccessibleName(QStringLiteral("Remove ") + m_chips.at(i));
        cancel->setAutoRaise(true);
        // Each button keeps the index it was built with. When chip 0 of three goes, the old chip 1
        // becomes 0, so the whole row has to be rebuilt after a change.
        connect(cancel, &QToolButton::clicked, this, [this, i] { removeChip(i); });
        row->addWidget(cancel);
        m_chipRow->addWidget(chip);
    }
}
