#include "ThemeManager.h"

#include "ColorManager.h"
#include "StyleSheet.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QPalette>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {

const char *const kStyleProperty = "kavroStyle";
const char *const kColourProperty = "kavroColour";

const char *const fontFiles[] = {
    ":/assets/fonts/Poppins_400Regular.ttf",
    ":/assets/fonts/Poppins_500Medium.ttf",
    ":/assets/fonts/Poppins_600SemiBold.ttf",
    ":/assets/fonts/Poppins_700Bold.ttf",
};

bool loadFonts()
{
    bool allLoaded = true;
    for (const char *file : fontFiles)
        allLoaded = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && allLoaded;
    return allLoaded;
}

QPalette palette()
{
    using R = ColourRole;
    QPalette p;
    p.setColor(QPalette::Window, ColorManager::of(R::Page));
    p.setColor(QPalette::WindowText, ColorManager::of(R::OnLight));
    p.setColor(QPalette::Base, ColorManager::of(R::Paper));
    p.setColor(QPalette::AlternateBase, ColorManager::of(R::Light));
    p.setColor(QPalette::Text, ColorManager::of(R::OnLight));
    p.setColor(QPalette::PlaceholderText, ColorManager::of(R::OnLight));
    p.setColor(QPalette::Button, ColorManager::of(R::ControlFace));
    p.setColor(QPalette::ButtonText, ColorManager::of(R::ButtonLabel));
    p.setColor(QPalette::Highlight, ColorManager::of(R::Panel));
    p.setColor(QPalette::HighlightedText, ColorManager::of(R::Light));
    p.setColor(QPalette::ToolTipBase, ColorManager::of(R::Panel));
    p.setColor(QPalette::ToolTipText, ColorManager::of(R::OnDark));
    return p;
}

} // namespace

bool ThemeManager::apply(QApplication &app)
{
    // The font database keeps every file it is given: load them once per process.
    static const bool fontsLoaded = loadFonts();
    app.setPalette(palette());
    QFont font(fontFamily());
    font.setPointSize(10);
    app.setFont(font);
    app.setStyleSheet(styleSheet());
    // No shared pixmap cache. Qt draws styled controls and scaled icons into
    // it under keys that carry the palette's or the icon's serial number;
    // pages are built afresh on every opening, with palettes and icons of
    // their own, so no key ever comes back. Qt 6.4 keeps the key of every
    // pixmap that leaves the cache (by its limit or by clear()) until that
    // same key is looked up again: about 160 bytes per pixmap ever drawn
    // through it, for the whole session. With no room in the cache nothing
    // is inserted, nothing is remembered, and controls are drawn directly.
    QPixmapCache::setCacheLimit(0);
    return fontsLoaded;
}

QString ThemeManager::fontFamily()
{
    return QStringLiteral("Poppins");
}

QString ThemeManager::styleSheet()
{
    return StyleSheet::application();
}

void ThemeManager::setStyleRole(QWidget *widget, StyleRole role, std::optional<ColourRole> colour)
{
    const QVariant style = QString(StyleSheet::nameOf(role));
    const QVariant shade = colour ? QVariant(QString(ColorManager::nameOf(*colour))) : QVariant();
    if (widget->property(kStyleProperty) == style && widget->property(kColourProperty) == shade)
        return;
    widget->setProperty(kStyleProperty, style);
    widget->setProperty(kColourProperty, shade);
    // A widget already styled keeps its old look until the style sees it again.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
}

QColor ThemeManager::colourOf(const QWidget *widget)
{
    const std::optional<ColourRole> role = ColorManager::roleNamed(widget->property(kColourProperty).toString());
    return role ? ColorManager::of(*role) : QColor();
}

QFont ThemeManager::font(FontRole role)
{
    struct Face
    {
        int pixelSize; // 0: the application font's size
        QFont::Weight weight;
    };
    const auto face = [role]() -> Face {
        switch (role) {
        case FontRole::Strong: return {0, QFont::Bold};
        case FontRole::DialogTitle: return {0, QFont::Bold};
        case FontRole::CardTitle: return {16, QFont::Bold};
        case FontRole::CardHeadline: return {15, QFont::Bold};
        case FontRole::CardText: return {14, QFont::Normal};
        case FontRole::CardStrong: return {14, QFont::DemiBold};
        case FontRole::CardSmall: return {13, QFont::Normal};
        case FontRole::CardSmallStrong: return {13, QFont::DemiBold};
        case FontRole::CardNote: return {12, QFont::Normal};
        case FontRole::Message: return {15, QFont::Normal};
        case FontRole::LotSize: return {18, QFont::Bold};
        case FontRole::UserName: return {24, QFont::Bold};
        case FontRole::UserStatus: return {18, QFont::Bold};
        case FontRole::UserLine: return {14, QFont::Bold};
        case FontRole::UserSmall: return {12, QFont::Bold};
        case FontRole::ChartTick: return {11, QFont::Normal};
        }
        return {0, QFont::Normal};
    }();
    QFont font = QGuiApplication::font();
    if (role == FontRole::DialogTitle)
        font.setPointSize(font.pointSize() + 4);
    if (face.pixelSize > 0)
        font.setPixelSize(face.pixelSize);
    font.setWeight(face.weight);
    return font;
}

QString ThemeManager::inColour(const QString &text, ColourRole colour)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(ColorManager::of(colour).name(), text);
}
