#include "ThemeManager.h"

#include "ColorManager.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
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
    return fontsLoaded;
}

QString ThemeManager::fontFamily()
{
    return QStringLiteral("Poppins");
}

QString ThemeManager::styleSheet()
{
    // Dialogs are white with black text; raised buttons keep the light face
    // with the blue label; title bars (kavroRole="titleBar") are deep orange.
    return QStringLiteral(
               "QDialog, QMessageBox { background: %1; }"
               "QDialog QLabel { color: black; }"
               "QPushButton { background: %2; color: %3; border: 1px solid #d0d0d0;"
               " border-radius: 5px; padding: 6px 14px; }"
               "QPushButton:pressed { background: #e8e8e8; }"
               "QPushButton:disabled { color: #9e9e9e; }"
               "QLabel[kavroRole=\"titleBar\"] { background: %4; color: white; font-size: 20px;"
               " font-weight: bold; min-height: 50px; max-height: 50px; qproperty-alignment: AlignCenter; }")
        .arg(rgb(Qt::white), rgb(QColor::fromRgba(kControlFace)), rgb(ColorManager::blueCrayola()),
             rgb(ColorManager::deepOrange()));
}
