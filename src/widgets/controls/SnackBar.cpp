/*
 * Lays out one notice, paints its coloured ground and fades it out. The bar does not decide when
 * it goes: its buttons only emit closeRequested and actionRequested, and the owner answers by
 * calling leave. The owner also calls placeIn, again whenever the area changes, because the bar
 * does not watch its parent's size.
 */
#include "SnackBar.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QToolButton>

namespace {
constexpr int floatingMargin = 15;
constexpr int floatingMaxWidth = 640;
} // namespace

// The ground colour is settled here: without one from the caller, the bar takes the notice colour
// of this moment and keeps it.
SnackBar::SnackBar(const QString &message, std::optional<QColor> colour, Style style, QWidget *parent,
                   const QString &actionText)
    : QFrame(parent), m_text(new QLabel(message, this)), m_colour(colour.value_or(defaultColour())), m_style(style)
{
    setObjectName(QStringLiteral("snackBar"));
    setAccessibleName(message);
    setAccessibleDescription(QStringLiteral("Notice"));
    ThemeManager::setStyleRole(this, StyleRole::SnackBar);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    m_text->setObjectName(QStringLiteral("snackBarText"));
    m_text->setTextFormat(Qt::PlainText); // a notice may quote a name from the back end
    m_text->setWordWrap(true);
    // The message alone has a stretch factor, so it takes the spare width and the buttons keep
    // their own size.
    layout->addWidget(m_text, 1);
    if (!actionText.isEmpty()) {
        m_action = new QToolButton(this);
        m_action->setObjectName(QStringLiteral("snackBarAction"));
        m_action->setText(actionText);
        m_action->setAccessibleName(actionText);
        m_action->setCursor(Qt::PointingHandCursor);
        ThemeManager::setStyleRole(m_action, StyleRole::SnackBarAction);
        connect(m_action, &QToolButton::clicked, this, &SnackBar::actionRequested);
        layout->addWidget(m_action, 0, Qt::AlignVCenter);
    }
    if (style == Style::Floating) {
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("snackBarClose"));
        m_close->setText(QStringLiteral("\u2715"));
        m_close->setAccessibleName(QStringLiteral("Close"));
        m_close->setCursor(Qt::PointingHandCursor);
        connect(m_close, &QToolButton::clicked, this, &SnackBar::closeRequested);
        layout->addWidget(m_close, 0, Qt::AlignVCenter);
    }
}

QString SnackBar::message() const
{
    return m_text->text();
}

void SnackBar::placeIn(const QRect &area)
{
    // The height the wrapped message needs at this width.
    const auto heightAt = [this](int width) {
        // The wrapping label makes the layout's height depend on its width. QWidget answers -1
        // when a layout has no such dependence, and then the size hint serves.
        const int height = heightForWidth(width);
        return height > 0 ? height : sizeHint().height();
    };
    if (m_style == Style::Attached) {
        const int height = heightAt(area.width());
        // QRect::bottom() is the last row inside the area, hence the + 1: in an area 600 high from
        // 0, a bar 40 high starts at 599 + 1 - 40 = 560 and covers rows 560 to 599.
        setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
        return;
    }
    // A window 1000 wide gives min(970, 640) = 640; one 400 wide gives 370, leaving 15 on each
    // side.
    const int width = std::min(area.width() - 2 * floatingMargin, floatingMaxWidth);
    const int height = heightAt(width);
    setGeometry(area.center().x() - width / 2, area.bottom() + 1 - floatingMargin - height, width, height);
}

QColor SnackBar::defaultColour()
{
    return ColorManager::of(ColourRole::Notice);
}

void SnackBar::paintEvent(QPaintEvent *event)
{
    // The caller's colour: the bar paints its own ground, floating ones rounded.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    const qreal radius = m_style == Style::Floating ? 4 : 0;
    ground.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(ground, m_colour);
    // The base class opens its own painter on this widget, and only one may be active at a time,
    // so this one must end first.
    painter.end();
    QFrame::paintEvent(event);
}

void SnackBar::leave()
{
    // This covers the child buttons too, so a click during the fade reaches what lies beneath and
    // cannot ask for the close or the action a second time.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade);
    auto *animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(exitAnimationMs);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    // The animation and the effect go with the bar. Deletion is deferred because the signal comes
    // from the animation itself, which must not be destroyed while it is still emitting.
    connect(animation, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    animation->start();
}
