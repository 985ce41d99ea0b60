#include "resources/ThemeManager.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <malloc.h>

namespace {

// A page as the console builds one on every opening: controls that the style
// draws, under a style sheet that gives them palettes of their own.
void buildDrawAndClose()
{
    QWidget page;
    page.setStyleSheet(QStringLiteral("QWidget { color: white; }"));
    auto *layout = new QVBoxLayout(&page);
    for (const QString &instrument : {QStringLiteral("BANKNIFTY"), QStringLiteral("NIFTY")}) {
        auto *combo = new QComboBox(&page);
        combo->addItem(instrument);
        layout->addWidget(combo);
    }
    layout->addWidget(new QScrollBar(Qt::Vertical, &page));
    page.resize(300, 200);
    page.grab();
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ThemeManager::apply(*qApp); }

    // Pages are built afresh on every opening all day long: drawing them must
    // leave next to nothing behind once they are closed. With Qt 6.4's shared
    // pixmap cache in use, every control drawn through it left its key behind
    // (about 2.5 KB per opening here); what remains is a few dozen bytes per
    // control that Qt's style sheet keeps.
    void pagesBuiltAndClosedLeaveNothingBehind()
    {
        for (int i = 0; i < 20; ++i)
            buildDrawAndClose();
        const size_t before = heapInUse();
        constexpr int openings = 400;
        for (int i = 0; i < openings; ++i)
            buildDrawAndClose();
        const qint64 grown = qint64(heapInUse()) - qint64(before);
        qInfo("heap grown by %lld bytes over %d openings", grown, openings);
        QVERIFY2(grown < 400 * openings, qPrintable(QStringLiteral("%1 bytes left behind").arg(grown)));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
