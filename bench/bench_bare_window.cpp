// The reference for start-up: a bare Qt Widgets window of the console's size,
// reporting its first painted frame the same way the console does.
#include "app/FirstFrameReport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    reportFirstFrame(app);
    QWidget window;
    window.setWindowTitle(QStringLiteral("KAVRO-TOOL"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
