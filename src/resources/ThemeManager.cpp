#include "ThemeManager.h"

#include "ColorManager.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPixmapCache>
#include <QPalette>

namespace {

// The face of the light buttons and controls.
constexpr QRgb kControlFace = 0xFFFDFDFD;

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
    QPalette p;
    p.setColor(QPalette::Window, ColorManager::pageBackground());
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, ColorManager::whiteA700());
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::PlaceholderText, Qt::black);
    p.setColor(QPalette::Button, QColor::fromRgba(kControlFace));
    p.setColor(QPalette::ButtonText, ColorManager::blueCrayola());
    p.setColor(QPalette::Highlight, ColorManager::balck255());
    p.setColor(QPalette::HighlightedText, ColorManager::whiteA700());
    p.setColor(QPalette::ToolTipBase, ColorManager::balck255());
    p.setColor(QPalette::ToolTipText, Qt::white);
    return p;
}

QString rgb(const QColor &c)
{
    return c.name(QColor::HexArgb);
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
    // Dialogs are white with black text; raised buttons keep the light face
    // with the blue label. Shared page controls are picked by "kavroRole":
    // titleBar, action, exportBox, outlinedField, pageText, cardList,
    // busyBar, dialogField, whitePanel, divider, plainField.
    const QString deepOrange = rgb(ColorManager::deepOrange());
    return QStringLiteral(
               "QDialog, QMessageBox { background: %1; }"
               "QDialog QLabel { color: black; }"
               "QPushButton { background: %2; color: %3; border: 1px solid #d0d0d0;"
               " border-radius: 5px; padding: 6px 14px; }"
               "QPushButton:hover { background: #eeeeee; }"
               "QPushButton:pressed { background: #e0e0e0; }"
               "QPushButton:focus { border: 2px solid %4; padding: 5px 13px; }"
               "QPushButton:disabled { color: #9e9e9e; }"
               "QLabel[kavroRole=\"titleBar\"] { background: %4; color: white; font-size: 20px;"
               " font-weight: bold; min-height: 50px; max-height: 50px; qproperty-alignment: AlignCenter; }"
               "QPushButton[kavroRole=\"action\"] { background: %4; color: white; border: none;"
               " border-radius: 6px; font-weight: bold; padding: 0; }"
               "QPushButton[kavroRole=\"action\"]:hover { background: %8; }"
               "QPushButton[kavroRole=\"action\"]:pressed { background: %5; }"
               "QPushButton[kavroRole=\"action\"]:focus { border: 2px solid white; }"
               "QToolButton[kavroRole=\"exportBox\"] { background: %6; color: white; border: none;"
               " border-radius: 5px; padding: 5px; margin: 8px; }"
               "QToolButton[kavroRole=\"exportBox\"]:hover { background: %7; }"
               "QToolButton[kavroRole=\"exportBox\"]:pressed { background: %9; }"
               "QToolButton[kavroRole=\"exportBox\"]:focus { border: 2px solid %4; }"
               // Icon buttons on the dark pages: a faint light face on hover, never the
               // light control face (a white square under a white icon).
               "QToolButton[kavroRole=\"iconButton\"] { background: transparent; border: 2px solid transparent;"
               " border-radius: 5px; }"
               "QToolButton[kavroRole=\"iconButton\"]:hover { background: rgba(255, 255, 255, 40); }"
               "QToolButton[kavroRole=\"iconButton\"]:pressed { background: rgba(255, 255, 255, 80); }"
               "QToolButton[kavroRole=\"iconButton\"]:focus { border-color: %4; }"
               "QToolButton[kavroRole=\"outlinedIconButton\"] { background: transparent; border: 1px solid white;"
               " border-radius: 5px; }"
               "QToolButton[kavroRole=\"outlinedIconButton\"]:hover { background: rgba(255, 255, 255, 30); }"
               "QToolButton[kavroRole=\"outlinedIconButton\"]:pressed { background: rgba(255, 255, 255, 60); }"
               "QToolButton[kavroRole=\"outlinedIconButton\"]:focus { border: 2px solid %4; }"
               "QRadioButton, QCheckBox { border: 1px solid transparent; border-radius: 4px; padding: 2px 4px; }"
               "QRadioButton:focus, QCheckBox:focus { border-color: %4; }"
               "QFrame[kavroRole=\"fieldFrame\"] { border: 1px solid #9e9e9e; border-radius: 5px; background: white; }"
               "QFrame[kavroRole=\"fieldFrame\"][focused=\"true\"] { border: 2px solid %4; }"
               // Dialogs are white over white dialogs: a frame keeps a stacked one apart.
               "QDialog { border: 1px solid #6e6e6e; }"
               "QGroupBox[kavroRole=\"outlinedField\"] { border: 1px solid white; border-radius: 4px;"
               " margin-top: 9px; padding: 4px 8px 0 8px; }"
               "QGroupBox[kavroRole=\"outlinedField\"]::title { subcontrol-origin: margin; left: 10px;"
               " padding: 0 4px; color: white; }"
               "QGroupBox[kavroRole=\"outlinedField\"] QLineEdit { background: transparent; color: white;"
               " selection-background-color: %4; border: none; border-bottom: 2px solid transparent; }"
               "QGroupBox[kavroRole=\"outlinedField\"] QLineEdit:focus { border-bottom-color: %4; }"
               "QLabel[kavroRole=\"pageText\"] { color: white; margin: 8px; }"
               "QListView[kavroRole=\"cardList\"] { background: transparent; }"
               "QProgressBar[kavroRole=\"busyBar\"] { background: transparent; border: none; }"
               "QProgressBar[kavroRole=\"busyBar\"]::chunk { background: %4; }"
               "QLineEdit[kavroRole=\"dialogField\"] { color: black; background: white; border: 1px solid #9e9e9e;"
               " border-radius: 10px; padding: 8px; selection-background-color: %4; }"
               "QLineEdit[kavroRole=\"dialogField\"]:focus { border: 2px solid %4; }"
               "QWidget[kavroRole=\"whitePanel\"] { background: white; }"
               "QFrame[kavroRole=\"divider\"] { color: #e0e0e0; }"
               "QLineEdit[kavroRole=\"plainField\"] { background: transparent; color: black; }")
        .arg(rgb(Qt::white), rgb(QColor::fromRgba(kControlFace)), rgb(ColorManager::blueCrayola()), deepOrange,
             rgb(ColorManager::deepOrange().darker(120)), rgb(ColorManager::balck255()),
             rgb(ColorManager::balck255().lighter(160)), rgb(ColorManager::deepOrange().lighter(112)),
             rgb(ColorManager::balck255().lighter(200)));
}
