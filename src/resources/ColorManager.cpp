/*
 * Maps colour roles to colours and style-sheet names through a single table built on first use.
 * of() and nameOf() take the role's enumeration value as the row index, while roleNamed() searches
 * the rows by name, and roleOf() turns a tone into a role for such a lookup. The rows draw on the
 * fixed colours defined first, some of which are parsed by fromHex(). Because of the indexing, the
 * rows must stay in the order of ColourRole.
 */
#include "ColorManager.h"

#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

QColor ColorManager::fromHex(const QString &text)
{
    // Six digits, or seven characters counting the "#", carry no alpha and get an opaque one in
    // front: "#1f64f8" becomes "ff1f64f8". "#FFC91003" has nine characters and keeps its own
    // alpha.
    QString digits = (text.size() == 6 || text.size() == 7) ? QStringLiteral("ff") : QString();
    QString rest = text;
    // Only the first "#" is dropped, wherever it stands; a second one fails the digit check below.
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest.remove(hash, 1);
    digits += rest;

    // Stricter than a plain number parse: every character must be a hex digit,
    // so "+1", " 12" or "0x.." are refused as well.
    bool ok = !digits.isEmpty() && digits.size() <= 8;
    // The length limit above keeps the value within 32 bits. It also refuses seven digits without
    // "#", which become nine once "ff" is added.
    for (const QChar c : digits)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    // Text already refused is not parsed, and the exception quotes the input as it was given.
    const uint argb = ok ? digits.toUInt(&ok, 16) : 0;
    if (!ok)
        throw std::invalid_argument("not a hexadecimal colour: " + text.toStdString());
    // fromRgba() takes the alpha from the top byte, whereas the QColor constructor for a QRgb
    // ignores it.
    return QColor::fromRgba(argb);
}

QColor ColorManager::whiteA700() { return fromHex(QStringLiteral("#ffffff")); }
QColor ColorManager::balck255() { return fromHex(QStringLiteral("#1d1e22")); }
QColor ColorManager::blueCrayola() { return fromHex(QStringLiteral("#1f64f8")); }
// Written as 0xAARRGGBB, so the leading FF makes the colour opaque.
QColor ColorManager::green() { return QColor::fromRgba(0xFF4CAF50); }
QColor ColorManager::red() { return QColor::fromRgba(0xFFF44336); }
QColor ColorManager::orange() { return QColor::fromRgba(0xFFFF9800); }
QColor ColorManager::deepOrange() { return QColor::fromRgba(0xFFFF5722); }
QColor ColorManager::pageBackground() { return QColor::fromRgba(0xFF141414); }

namespace {

// One row of table(). The role repeats the row's own position, which lets entry() check the order,
// and the name is a view of a string literal, so it needs no owner.
struct NamedColour
{
    ColourRole role;
    QLatin1StringView name;
    QColor colour;
};

// White at an alpha from 0 to 255: veil(40) covers what lies beneath with about 16 % white.
QColor veil(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

// Works on a copy, so the colour passed in keeps its own alpha.
QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Every role in enumeration order, each with its style-sheet name.
const std::vector<NamedColour> &table()
{
    using R = ColourRole;
    // A function-local static is built on the first call, so it does not depend on the
    // initialization order of other globals. A new role needs its row at the same position as in
    // ColourRole. lighter(160) multiplies the brightness by 1.6 and darker(120) divides it by 1.2,
    // so the derived shades follow when a base colour changes.
    static const std::vector<NamedColour> colours = {
        {R::Page, "page"_L1, ColorManager::pageBackground()},
        {R::Panel, "panel"_L1, ColorManager::balck255()},
        {R::PanelHover, "panelHover"_L1, ColorManager::balck255().lighter(160)},
        {R::PanelPressed, "panelPressed"_L1, ColorManager::balck255().lighter(200)},
        {R::Light, "light"_L1, ColorManager::whiteA700()},
        {R::Paper, "paper"_L1, QColor(Qt::white)},
        {R::ControlFace, "controlFace"_L1, QColor::fromRgba(0xFFFDFDFD)},
        {R::ControlHover, "controlHover"_L1, QColor::fromRgba(0xFFEEEEEE)},
        {R::ControlPressed, "controlPressed"_L1, QColor::fromRgba(0xFFE0E0E0)},
        {R::ControlBorder, "controlBorder"_L1, QColor::fromRgba(0xFFD0D0D0)},
        {R::Accent, "accent"_L1, ColorManager::deepOrange()},
        {R::AccentHover, "accentHover"_L1, ColorManager::deepOrange().lighter(112)},
        {R::AccentPressed, "accentPressed"_L1, ColorManager::deepOrange().darker(120)},
        {R::SelectedEntry, "selectedEntry"_L1, ColorManager::orange()},
        {R::Notice, "notice"_L1, QColor::fromRgba(0xFF323035)},
        {R::Chip, "chip"_L1, QColor::fromRgba(0xFFEEEEEE)},
        {R::ListSelectionOnLight, "listSelectionOnLight"_L1, QColor::fromRgba(0xFFE0E0E0)},
        {R::DisabledFace, "disabledFace"_L1, QColor::fromRgba(0xFF5D5D5D)},
        {R::ScrollTrack, "scrollTrack"_L1, QColor::fromRgba(0xFF3A3A3A)},
        {R::TableGrid, "tableGrid"_L1, QColor::fromRgba(0xFF3A3B40)},
        {R::DialogFrame, "dialogFrame"_L1, QColor::fromRgba(0xFF6E6E6E)},
        {R::OutlineOnLight, "outlineOnLight"_L1, QColor::fromRgba(0xFF9E9E9E)},
        {R::Divider, "divider"_L1, QColor::fromRgba(0xFFE0E0E0)},
        {R::Shadow, "shadow"_L1, QColor(0, 0, 0, 90)},
        {R::LightVeil, "lightVeil"_L1, veil(30)},
        {R::Veil, "veil"_L1, veil(40)},
        {R::StrongVeil, "strongVeil"_L1, veil(60)},
        {R::HeavyVeil, "heavyVeil"_L1, veil(80)},
        {R::OnDark, "onDark"_L1, QColor(Qt::white)},
        {R::OnLight, "onLight"_L1, QColor(Qt::black)},
        {R::ButtonLabel, "buttonLabel"_L1, ColorManager::blueCrayola()},
        {R::DisabledLabel, "disabledLabel"_L1, QColor::fromRgba(0xFF9E9E9E)},
        {R::DisabledLabelOnDark, "disabledLabelOnDark"_L1, QColor::fromRgba(0xFFBDBDBD)},
        {R::DrawerLink, "drawerLink"_L1, QColor::fromRgba(0xFFB0B0B0)},
        {R::NoticeText, "noticeText"_L1, QColor::fromRgba(0xFFF4EFF4)},
        {R::Muted, "muted"_L1, QColor::fromRgba(0xFF9E9E9E)},
        {R::Pending, "pending"_L1, QColor(Qt::darkGray)},
        {R::CardSubtitle, "cardSubtitle"_L1, QColor::fromRgba(0xFFBDBDBD)},
        {R::CardIcon, "cardIcon"_L1, QColor(Qt::gray)},
        {R::SwitchOff, "switchOff"_L1, QColor::fromRgba(0xFFBDBDBD)},
        {R::Gain, "gain"_L1, ColorManager::green()},
        {R::Loss, "loss"_L1, ColorManager::red()},
        {R::DeepLoss, "deepLoss"_L1, ColorManager::fromHex(QStringLiteral("#FFC91003"))},
        {R::LossOnDark, "lossOnDark"_L1, ColorManager::red().lighter(130)},
        {R::GainFill, "gainFill"_L1, withAlpha(ColorManager::green(), 40)},
        {R::ErrorOnLight, "errorOnLight"_L1, QColor::fromRgba(0xFFC62828)},
        {R::FindingsOnLight, "findingsOnLight"_L1, QColor::fromRgba(0xFFE65100)},
        {R::Warning, "warning"_L1, QColor::fromRgba(0xFFFFC107)},
        {R::Caution, "caution"_L1, ColorManager::orange()},
        {R::Mark, "mark"_L1, QColor::fromRgba(0xFFFFB74D)},
        {R::SearchMatch, "searchMatch"_L1, QColor(0xFF, 0xC1, 0x07, 110)},
        {R::CurrentMatch, "currentMatch"_L1, withAlpha(ColorManager::deepOrange(), 200)},
        {R::ProductionProfile, "productionProfile"_L1, QColor::fromRgba(0xFFC62828)},
        {R::ChartGrid, "chartGrid"_L1, veil(40)},
        {R::ChartZeroLine, "chartZeroLine"_L1, veil(110)},
        {R::ChartStartLine, "chartStartLine"_L1, veil(120)},
        {R::PriceAxis, "priceAxis"_L1, veil(90)},
        {R::PriceGrid, "priceGrid"_L1, veil(30)},
    };
    return colours;
}

const NamedColour &entry(ColourRole role)
{
    // at() throws std::out_of_range for a role beyond the last row, in release builds too.
    const NamedColour &found = table().at(std::size_t(role));
    // Catches a row out of order, which would otherwise give a role its neighbour's colour and
    // name; it is compiled out when Qt's asserts are disabled.
    Q_ASSERT(found.role == role);
    return found;
}

} // namespace

QColor ColorManager::of(ColourRole role)
{
    return entry(role).colour;
}

QLatin1StringView ColorManager::nameOf(ColourRole role)
{
    return entry(role).name;
}

std::optional<ColourRole> ColorManager::roleNamed(QStringView name)
{
    // The comparison is case-sensitive, so "panelhover" does not find "panelHover". An unknown
    // name is left for the caller to handle.
    for (const NamedColour &named : table()) {
        if (named.name == name)
            return named.role;
    }
    return std::nullopt;
}

ColourRole ColorManager::roleOf(Tone tone)
{
    // There is no default label, so compilers can warn when a new Tone is not handled here. Plain
    // leaves the switch and shares the final return.
    switch (tone) {
    case Tone::Good:
        return ColourRole::Gain;
    case Tone::Bad:
        return ColourRole::Loss;
    case Tone::DeepLoss:
        return ColourRole::DeepLoss;
    case Tone::Plain:
        break;
    }
    return ColourRole::OnDark;
}
