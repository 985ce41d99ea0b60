#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

// One drawer button: a raised rounded face in the given colour with a white
// label. A label that does not fit is scaled down as a whole, never wrapped or cut.
class CustomButton : public QAbstractButton
{
    Q_OBJECT

public:
    CustomButton(const QString &label, const QColor &background, std::function<void()> onPressed,
                 QWidget *parent = nullptr);

    QColor background() const { return m_background; }
    void setBackground(const QColor &background);

    // The label font, scaled down so the label fits the face at the current size.
    QFont fittedFont() const;
    QRect faceRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const; // the widget's font, medium weight

    QColor m_background;
};
