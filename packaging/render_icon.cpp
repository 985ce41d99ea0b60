// Renders the application's SVG icon to square PNGs, one per size, named
// <size>x<size>.png in the output folder: the sizes an icon theme looks up.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Exits with 2 for wrong usage and 1 when the icon cannot be read or a PNG cannot be written.
// Sizes are handled in order, so PNGs written before a failure stay.
int main(int argc, char *argv[])
{
    // Must precede the application object, which picks its platform when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kavro-render-icon <icon.svg> <output folder> <size>...\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "kavro-render-icon: cannot read %s\n", qUtf8Printable(args[1]));
        return 1;
    }
    const QDir out(args[2]);
    out.mkpath(QStringLiteral("."));
    for (const QString &arg : args.mid(3)) {
        // Text that is not a number gives 0, which the check before saving rejects.
        const int size = arg.toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so the transparent background has to be
        // painted.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // Painting must end before the image is saved.
        painter.end();
        const QString file = out.filePath(QStringLiteral("%1x%1.png").arg(size));
        if (size <= 0 || !image.save(file)) {
            std::fprintf(stderr, "kavro-render-icon: cannot write %s\n", qUtf8Printable(file));
            return 1;
        }
    }
    return 0;
}
