/*
 * Builds one button per chip inside a scrolled strip and keeps buttons and chips in parallel
 * lists, so one index serves both. Clicks leave as chipTapped with the chip's value, and the
 * checked state changes when setSelectedValue is called. An event filter on the buttons handles
 * the arrow and Enter keys and scrolls a newly focused chip into view.
 */
#include "ChipRow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
constexpr int chipSpacing = 8;
} // namespace

ChipRow::ChipRow(QList<Chip> chips, QWidget *parent) : QScrollArea(parent), m_chips(std::move(chips))
{
    setFixedHeight(rowHeight);
    setFrameShape(QFrame::NoFrame);
    // No scroll bar would fit in 35 pixels: the wheel and the focus scroll the row.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip widens with the viewport but does not shrink below its minimum width; from there
    // on the row scrolls.
    setWidgetResizable(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("chipStrip"));
    strip->setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(chipSpacing);
    for (const Chip &chip : std::as_const(m_chips)) {
        auto *button = new ChipButton(chip.label, strip);
        button->setObjectName(QStringLiteral("chip_") + chip.value);
        button->installEventFilter(this);
        // The value is copied into the lambda, so it does not depend on the loop's reference.
        connect(button, &QAbstractButton::clicked, this, [this, value = chip.value] { Q_EMIT chipTapped(value); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    // Takes the spare width, which keeps the chips together at the left.
    layout->addStretch(1);
    setWidget(strip);
}

void ChipRow::setSelectedValue(const QString &value)
{
    m_selectedValue = value;
    // setChecked does not emit clicked, so passing the selection in cannot cause another
    // chipTapped.
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_buttons[i]->setChecked(m_chips[i].value == value);
}

ChipButton *ChipRow::chip(const QString &value) const
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        if (m_chips[i].value == value)
            return m_buttons[i];
    }
    return nullptr;
}

void ChipRow::moveFocus(int from, int step)
{
    const int to = from + step;
    if (to < 0 || to >= m_buttons.size())
        return; // the ends do not wrap around
    m_buttons[to]->setFocus(Qt::OtherFocusReason);
}

bool ChipRow::eventFilter(QObject *watched, QEvent *event)
{
    const int index = m_buttons.indexOf(watched);
    if (index < 0)
        return QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The margin of one spacing keeps the focused chip off the row's edge. Returning false
        // lets the button handle its focus event too.
        ensureWidgetVisible(m_buttons[index], chipSpacing, 0);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // Space is the button's own key (press, then tap on release).
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Left:
        moveFocus(index, -1);
        // True consumes the key even at an end of the row, where the focus stays put.
        return true;
    case Qt::Key_Right:
        moveFocus(index, +1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_buttons[index]->click();
        return true;
    default:
        return false;
    }
}

void ChipRow::wheelEvent(QWheelEvent *event)
{
    // A plain mouse wheel turns only vertically: use either direction for the row.
    const QPoint delta = event->angleDelta();
    const int steps = (delta.x() != 0 ? delta.x() : delta.y());
    QScrollBar *bar = horizontalScrollBar();
    // A turn of 120 with a single step of 20 moves the row 60 pixels; a positive turn goes left.
    // The bar itself keeps the value within its range.
    bar->setValue(bar->value() - steps * bar->singleStep() / 40);
    event->accept();
}
