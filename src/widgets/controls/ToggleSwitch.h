#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track with a round thumb, green when on, with a
// red thumb when off. Space or a click toggles it.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
