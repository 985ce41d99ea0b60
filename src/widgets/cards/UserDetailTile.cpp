/*
 * Lays out and paints one user's card, and finds what lies under the mouse on it. Paint and
 * tooltip both turn the row's record into a UserCardText, pass it through geometry() for the
 * rectangles and then placedTexts() for the strings, so a tooltip is tested against the same
 * layout that is drawn. The button and word areas given to setActions() in the constructor come
 * from geometry() too. Nothing about a row is kept between calls: only the four fonts are stored,
 * and each call reads the record and the clock again.
 */
#include "UserDetailTile.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/async/Clock.h"
#include "services/text/UserCardText.h"

#include "models/UserDetailsModel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPadding = 14;
constexpr int kButtonSize = 32;

// Vertical bands of the card, from its top.
struct Band
{
    int top;
    int height;
};
// The bands must stay inside kCardHeight: the last one ends at 210 + 32 = 242, which leaves 8
// pixels below it in a card of 250.
constexpr Band kLine1{8, 40};
constexpr Band kLine2{50, 24};
constexpr Band kLine3{74, 24};
constexpr Band kLine4{98, 24};
constexpr Band kLine5{122, 24};
constexpr Band kLine6{148, 60};
constexpr Band kLine7{210, 32};

// Turns a band into a rectangle inside the card's side padding. A card 300 wide gives lines of 300
// - 2 * 14 = 272 pixels.
QRect bandRect(const QRect &card, Band band)
{
    return QRect(card.left() + kPadding, card.top() + band.top, card.width() - 2 * kPadding, band.height);
}

// The result is null when the index holds no record under RecordRole, so callers test it before
// they use it.
UserDetailsPtr recordOf(const QModelIndex &index)
{
    return index.data(RecordRole).value<UserDetailsPtr>();
}

constexpr int kPairGap = 16;

// The widths of a line's left and right texts: each in full when both fit;
// otherwise the longer one gives way, and neither gets less than half of the
// line unless it needs less.
std::pair<int, int> sharedWidths(int lineWidth, int left, int right)
{
    // For a line of 272 the room is 256 and the half 128. Texts of 100 and 200 get 100 and 156;
    // texts of 200 and 150 get 128 each. The two widths never add up to more than the room, so the
    // gap between the texts stays.
    const int room = lineWidth - kPairGap;
    if (left + right <= room)
        return {left, right};
    const int half = room / 2;
    if (left <= half)
        return {left, room - left};
    if (right <= half)
        return {room - right, right};
    return {half, room - half};
}

int naturalWidth(const QString &text, const QFont &font)
{
    // The spare pixel covers the rounding of the measured width; without it a text given exactly
    // its own width could still be elided.
    return QFontMetrics(font).horizontalAdvance(text) + 1;
}

// Keeps the full text beside the shortened one: paintCard draws the short form, and textTipAt
// knows that a text was cut because the two differ. The font measured here must be the one drawn
// with.
void appendText(QList<UserDetailTile::PlacedText> &texts, const QRect &area, int alignment, const QString &text,
                const QFont &font, const QColor &colour)
{
    texts.append({area, alignment, text, QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()), font,
                  colour});
}

// A line with one text at each end, sharing its width (sharedWidths).
void appendPair(QList<UserDetailTile::PlacedText> &texts, const QRect &line, const QString &left,
                const QFont &leftFont, const QColor &leftColour, const QString &right, const QFont &rightFont,
                const QColor &rightColour)
{
    const auto [leftWidth, rightWidth] =
        sharedWidths(line.width(), naturalWidth(left, leftFont), naturalWidth(right, rightFont));
    appendText(texts, QRect(line.left(), line.top(), leftWidth, line.height()), Qt::AlignLeft, left, leftFont,
               leftColour);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 that makes the right
    // text end exactly at the line's end.
    appendText(texts, QRect(line.right() - rightWidth + 1, line.top(), rightWidth, line.height()), Qt::AlignRight,
               right, rightFont, rightColour);
}

void drawThreeDots(QPainter &painter, const QRect &button)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorManager::of(ColourRole::OnDark));
    const QPointF centre = QRectF(button).center();
    // Three dots of radius 2.5, one at the button's centre and the others 7 pixels above and below
    // it.
    for (int step = -1; step <= 1; ++step)
        painter.drawEllipse(centre + QPointF(0, step * 7), 2.5, 2.5);
}

void drawSpeechBubble(QPainter &painter, const QRect &button)
{
    const QRectF body = QRectF(button).adjusted(7, 8, -7, -12);
    QPainterPath bubble;
    bubble.addRoundedRect(body, 4, 4);
    QPainterPath tail;
    // The tail starts 1 pixel inside the body so that the two shapes overlap. united() then merges
    // them into one outline, with no line drawn across the foot of the tail.
    tail.moveTo(body.left() + 5, body.bottom() - 1);
    tail.lineTo(body.left() + 4, body.bottom() + 6);
    tail.lineTo(body.left() + 11, body.bottom() - 1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ColorManager::of(ColourRole::OnDark), 2));
    painter.drawPath(bubble.united(tail));
}

} // namespace

UserDetailTile::UserDetailTile(QObject *parent)
    : CardDelegate(parent), m_nameFont(ThemeManager::font(FontRole::UserName)), m_statusFont(ThemeManager::font(FontRole::UserStatus)),
      m_lineFont(ThemeManager::font(FontRole::UserLine)), m_smallFont(ThemeManager::font(FontRole::UserSmall))
{
    // Makes an area function for one member of Geometry. The rectangle is worked out on each call,
    // so it follows the row's present size and text; the functions hold `this` and must not be
    // used after the tile is gone.
    const auto area = [this](QRect Geometry::*part) {
        return [this, part](const QRect &itemRect, const QModelIndex &index) {
            return geometryAt(itemRect, index).*part;
        };
    };
    setActions({
        {AutoTrade, tr("Auto-trade settings (Enter or A)"), {Qt::Key_Return, Qt::Key_Enter, Qt::Key_A},
         tr("auto-trade settings"), area(&Geometry::autoTradeButton)},
        {Message, tr("User message (M)"), {Qt::Key_M}, tr("user message"), area(&Geometry::messageButton)},
        {Location, tr("Trade location (L)"), {Qt::Key_L}, tr("trade location"), area(&Geometry::locationWord)},
    });
}

UserDetailTile::Geometry UserDetailTile::geometryAt(const QRect &itemRect, const QModelIndex &index) const
{
    const UserDetailsPtr user = recordOf(index);
    // A row without a record gets default rectangles, which contain no point, so no action can be
    // hit there.
    return user ? geometry(itemRect, UserCardText::of(*user, Clock::now())) : Geometry();
}

QSize UserDetailTile::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The view stretches each card over its width.
    return {320, kCardHeight + kGap};
}

UserDetailTile::Geometry UserDetailTile::geometry(const QRect &itemRect, const UserCardText &text) const
{
    Geometry g;
    g.card = QRect(itemRect.left() + kGap, itemRect.top() + kGap / 2, itemRect.width() - 2 * kGap, kCardHeight);
    const QRect line1 = bandRect(g.card, kLine1);
    g.messageButton = QRect(line1.right() - kButtonSize + 1, line1.center().y() - kButtonSize / 2, kButtonSize,
                            kButtonSize);
    g.autoTradeButton = g.messageButton.translated(-kButtonSize - 4, 0);
    const QRect line4 = bandRect(g.card, kLine4);
    // The word starts where its label ends, so its hit area moves with the label's text and font.
    const int labelWidth = naturalWidth(text.locationLabel, m_lineFont);
    const int wordWidth = QFontMetrics(m_lineFont).horizontalAdvance(text.location);
    g.locationWord = QRect(line4.left() + labelWidth, line4.top(), wordWidth, line4.height());
    g.statusDot = QRect(g.autoTradeButton.left() - 8 - 20, line1.center().y() - 10, 20, 20);
    // The same string and font are used in placedTexts(); change both together, or the label is
    // measured for one text and drawn with another.
    const int statusWidth = QFontMetrics(m_statusFont).horizontalAdvance(QStringLiteral("Status : "));
    g.statusLabel = QRect(g.statusDot.left() - 6 - statusWidth, line1.top(), statusWidth, line1.height());
    return g;
}

QList<UserDetailTile::PlacedText> UserDetailTile::placedTexts(const Geometry &g, const UserCardText &text) const
{
    QList<PlacedText> texts;
    const QColor white = ColorManager::of(ColourRole::OnDark);

    // Line 1: the name up to the status on the right.
    const QRect line1 = bandRect(g.card, kLine1);
    // The name's last pixel lies 10 to the left of the status label, so a long name is elided
    // before it reaches the label.
    appendText(texts, line1.adjusted(0, 0, -(line1.right() - g.statusLabel.left() + 10), 0), Qt::AlignLeft,
               text.name, m_nameFont, white);
    appendText(texts, g.statusLabel, Qt::AlignLeft, QStringLiteral("Status : "), m_statusFont, white);

    // Lines 2 and 3: two ends each.
    appendPair(texts, bandRect(g.card, kLine2), text.broker, m_lineFont, white, text.marginLimit, m_lineFont, white);
    appendPair(texts, bandRect(g.card, kLine3), text.mobileNo, m_lineFont, white, text.loginId, m_lineFont, white);

    // Line 4: the location word is a hit area, underlined to show it.
    const QRect line4 = bandRect(g.card, kLine4);
    // This QRect is built from two corners, both inside it: the label ends on the pixel just
    // before the word.
    appendText(texts, QRect(line4.topLeft(), QPoint(g.locationWord.left() - 1, line4.bottom())), Qt::AlignLeft,
               text.locationLabel, m_lineFont, white);
    QFont underlined = m_lineFont;
    underlined.setUnderline(true);
    // The 2 extra pixels keep the word from being elided by rounding, as its area is exactly its
    // measured width. Only the drawn area grows; the hit area stays as geometry() gave it.
    appendText(texts, g.locationWord.adjusted(0, 0, 2, 0), Qt::AlignLeft, text.location, underlined, white);

    // Line 5: subscription date and last login in their colours.
    appendPair(texts, bandRect(g.card, kLine5), text.subscriptionDate, m_lineFont, ColorManager::of(text.subscriptionTone),
               text.lastLogin, m_smallFont, ColorManager::of(text.lastLoginTone));

    placeInstruments(texts, bandRect(g.card, kLine6), text);
    placeDevice(texts, bandRect(g.card, kLine7), text);
    return texts;
}

QString UserDetailTile::textTipAt(const QRect &itemRect, const QModelIndex &index, QPoint at) const
{
    const UserDetailsPtr user = recordOf(index);
    if (!user)
        return {};
    const UserCardText text = UserCardText::of(*user, Clock::now());
    // Repeats the layout that paint() uses for the same row. A text shown in full gives no
    // tooltip.
    for (const PlacedText &placed : placedTexts(geometry(itemRect, text), text)) {
        if (placed.area.contains(at) && placed.shown != placed.text)
            return fullTextTip(placed.text);
    }
    return {};
}

void UserDetailTile::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const UserDetailsPtr user = recordOf(index);
    if (!user)
        return;
    const UserCardText text = UserCardText::of(*user, Clock::now());
    // The view's painter is shared between rows, so the pen, brush, font and render hint set for
    // this card are put back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintCard(*painter, geometry(option.rect, text), text, option.state & QStyle::State_HasFocus);
    painter->restore();
}

void UserDetailTile::paintCard(QPainter &painter, const Geometry &g, const UserCardText &text, bool focused) const
{
    // The focus outline is drawn by the same call that fills the card, so the buttons and texts
    // that follow lie on top of it.
    painter.setPen(focused ? QPen(ColorManager::deepOrange(), 2) : Qt::NoPen);
    painter.setBrush(ColorManager::balck255());
    painter.drawRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorManager::of(text.statusTone));
    painter.drawEllipse(g.statusDot);
    drawThreeDots(painter, g.autoTradeButton);
    drawSpeechBubble(painter, g.messageButton);

    const QRect box = deviceBox(bandRect(g.card, kLine7), text);
    painter.setPen(QPen(ColorManager::of(ColourRole::OnDark), 1));
    painter.setBrush(Qt::NoBrush);
    // Moving the edges in by half a pixel puts the 1-pixel line on pixel centres, which keeps it
    // sharp under antialiasing.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    for (const PlacedText &placed : placedTexts(g, text)) {
        painter.setFont(placed.font);
        painter.setPen(placed.colour);
        painter.drawText(placed.area, placed.alignment | Qt::AlignVCenter | Qt::TextSingleLine, placed.shown);
    }
}

void UserDetailTile::placeInstruments(QList<PlacedText> &texts, const QRect &area, const UserCardText &text) const
{
    const int columns = int(text.instruments.size());
    const int rowHeight = area.height() / 3;
    for (int i = 0; i < columns; ++i) {
        const auto &instrument = text.instruments[i];
        // Each edge is computed from the whole width, so rounding leaves no gap at the end: 272
        // pixels in 5 columns give edges at 0, 54, 108, 163, 217 and 272. With no instruments the
        // loop does not run, so nothing is divided by zero.
        const int left = area.left() + area.width() * i / columns;
        const int right = area.left() + area.width() * (i + 1) / columns;
        const QRect row(left, area.top(), right - left, rowHeight);
        appendText(texts, row, Qt::AlignHCenter, instrument.label, m_smallFont, ColorManager::of(ColourRole::OnDark));
        appendText(texts, row.translated(0, rowHeight), Qt::AlignHCenter, instrument.percent, m_smallFont, ColorManager::of(ColourRole::OnDark));
        appendText(texts, row.translated(0, 2 * rowHeight), Qt::AlignHCenter, instrument.onOff, m_smallFont,
                   ColorManager::of(instrument.onOffTone));
    }
}

// Shared by paintCard(), which draws the frame, and placeDevice(), which puts the id in it, so the
// two cannot drift apart.
QRect UserDetailTile::deviceBox(const QRect &area, const UserCardText &text) const
{
    const int labelWidth = QFontMetrics(m_lineFont).horizontalAdvance(text.deviceLabel);
    return area.adjusted(labelWidth + 4, 2, 0, -2);
}

void UserDetailTile::placeDevice(QList<PlacedText> &texts, const QRect &area, const UserCardText &text) const
{
    const QRect box = deviceBox(area, text);
    // The label's area ends on the pixel before the box, which is 4 pixels more than the label's
    // measured width.
    appendText(texts, area.adjusted(0, 0, -(area.right() - box.left() + 1), 0), Qt::AlignLeft, text.deviceLabel,
               m_lineFont, ColorManager::of(ColourRole::OnDark));
    appendText(texts, box.adjusted(6, 0, -6, 0), Qt::AlignHCenter, text.deviceId, m_lineFont, ColorManager::of(ColourRole::OnDark));
}
