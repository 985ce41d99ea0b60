/*
 * Checks the SVG icons in the resource directory in two steps: first that making an icon is what
 * maps the SVG library into the process, then that each icon renders in the requested colour. Qt
 * Test runs the slots in declaration order, and the load check must stay first because drawing any
 * icon earlier would already have mapped the library.
 */
#include "MappedLibraries.h"
#include "widgets/controls/PageParts.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>

namespace {

QStringList svgAssets()
{
    QStringList paths;
    for (const QFileInfo &file : QDir(QStringLiteral(":/assets/images")).entryInfoList({QStringLiteral("*.svg")}))
        paths << file.filePath();
    return paths;
}

} // namespace

// The pages' SVG icons: drawn through Qt's image plugin, with the SVG library
// loaded by the first icon and not before.
class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void svgLibraryLoadsWithTheFirstIcon();
    void everyIconIsDrawnInItsTint();
};

void TestIcons::svgLibraryLoadsWithTheFirstIcon()
{
    QVERIFY2(!isMapped("libQt6Svg.so.6"), "the SVG library is loaded before any icon");
    QVERIFY(!svgIcon(QStringLiteral(":/assets/images/addicon.svg"), std::nullopt).isNull());
    QVERIFY(isMapped("libQt6Svg.so.6"));
}

void TestIcons::everyIconIsDrawnInItsTint()
{
    const QStringList paths = svgAssets();
    // Without this minimum, an empty resource listing would skip the loop and pass.
    QVERIFY(paths.size() >= 5);
    const QColor tint(0, 128, 0);
    for (const QString &path : paths) {
        const QImage image = svgIcon(path, tint).pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(48, 48));
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Faint edge pixels are stored premultiplied and round far from the tint.
                if (pixel.alpha() < 128)
                    continue;
                ++inked;
                // Undoing premultiplication can shift a channel by one: at alpha 128, green 128 is
                // stored as 64, and 64 * 255 / 128 gives 127.5.
                const bool tinted = pixel.red() <= 1 && qAbs(pixel.green() - 128) <= 1 && pixel.blue() <= 1;
                QVERIFY2(tinted,
                         qPrintable(QStringLiteral("%1 at %2,%3 is %4").arg(path).arg(x).arg(y).arg(pixel.name())));
            }
        }
        // The threshold is one row's worth of the 2304 pixels, so a blank render, which has no
        // pixel to fail the tint check, still fails here.
        QVERIFY2(inked > 48, qPrintable(path + QStringLiteral(" draws almost nothing")));
    }
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
