#include "ProfileBadge.h"

#include "resources/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kCornerRadius = 6;
}

ProfileBadge::ProfileBadge(QWidget *parent) : QToolButton(parent)
{
    ThemeManager::setStyleRole(this, StyleRole::ProfileBadge);
}

void ProfileBadge::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void ProfileBadge::paintEvent(QPaintEvent *event)
{
    {
        // Drawn as the style sheet draws a rounded ground.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath ground;
        ground.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        if (m_colour.isValid()) // a colour the style sheet could not read drew no ground either
            painter.fillPath(ground, m_colour);
    }
    QToolButton::paintEvent(event);
}
