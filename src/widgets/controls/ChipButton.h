#pragma once

#include <QAbstractButton>

// One chip of a ChipRow: its label in white on a rectangle with corners of
// radius 5, filled deep orange when selected (no border), otherwise unfilled
// with a 1-pixel white border. Painted from ColorManager's colours and the
// theme's font, so no page carries a style sheet of its own for chips.
//
// The selection is the button's checked state, which screen readers report;
// only the owner changes it (setChecked): a click never toggles it, because
// the page's holder decides what is selected.
class ChipButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int faceHeight = 35;

    explicit ChipButton(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *event) override;
};
