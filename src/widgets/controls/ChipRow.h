#pragma once

#include "ChipButton.h"

#include <QList>
#include <QScrollArea>
#include <QString>

// A row of choice chips, 35 high, that scrolls sideways when it does not fit:
// the instrument and section pickers of the report and configuration pages.
// Each chip is its label in white on a rounded rectangle; the selected one is
// filled deep orange, the others are outlined in white.
//
// The row holds no selection of its own: the page's holder keeps it and the
// page passes it in with setSelectedValue(). A tap only reports the chip's
// value, also for the chip already selected (pages fetch again on such a tap).
// Left/Right move the focus between chips; Enter, Return or Space taps.
class ChipRow : public QScrollArea
{
    Q_OBJECT

public:
    struct Chip
    {
        QString label; // shown, and read by screen readers
        QString value; // reported on a tap and matched by setSelectedValue()
    };

    static constexpr int rowHeight = ChipButton::faceHeight;

    explicit ChipRow(QList<Chip> chips, QWidget *parent = nullptr);

    const QList<Chip> &chips() const { return m_chips; }
    QString selectedValue() const { return m_selectedValue; }
    // Fills the chip with this value; a value no chip has leaves all outlined.
    void setSelectedValue(const QString &value);

    // The chip with this value (objectName "chip_" + value), or nullptr.
    ChipButton *chip(const QString &value) const;

Q_SIGNALS:
    void chipTapped(const QString &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void moveFocus(int from, int step);

    QList<Chip> m_chips;
    QList<ChipButton *> m_buttons; // in m_chips order
    QString m_selectedValue;
};
