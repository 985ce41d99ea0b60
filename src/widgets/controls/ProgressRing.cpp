/*
 * Draws a three-quarter arc whose start angle follows a looping animation from 0 to 360, one turn
 * a second. Each new value asks for a repaint, and the paint reads the current value back. The
 * animation runs only between show and hide, so a hidden ring causes no repaints.
 */
#include "ProgressRing.h"

#include "resources/ColorManager.h"

#include <QPainter>
#include <QVariantAnimation>

ProgressRing::ProgressRing(QWidget *parent) : QWidget(parent), m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("progressRing"));
    setAccessibleName(QStringLiteral("Loading"));
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    const int side = std::min(width(), height()) - 8;
    const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ColorManager::deepOrange(), 4, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // the minus sign turns the arc clockwise: a value of 90 gives -1440, a start at six o'clock.
    const int start = -m_turn->currentValue().toInt() * 16;
    painter.drawArc(ring, start, 270 * 16);
}

void ProgressRing::showEvent(QShowEvent *)
{
    m_turn->start();
}

void ProgressRing::hideEvent(QHideEvent *)
{
    m_turn->stop();
}
