/*
 * Shows notices in a real window and follows them through the host's current bar, its pending
 * count and its shown and dismissed signals. Notices from showSnackBar replace the current one at
 * once, while those from showCustomSnackBar wait their turn and are summarised when too many wait.
 * Each case gets a new window from init, with the display time cut to 300 ms so that waiting for a
 * notice to expire stays quick. The last two cases check a text field that reacts to taps but not
 * to typing, and the arithmetic that spreads cells over a row.
 */
#include "resources/ColorManager.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/cards/TreadDetailTile.h"
#include "widgets/controls/SnackBarHost.h"
#include "widgets/controls/Utils.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

// Notices at the bottom of the window, and the small shared controls.
class TestNotices : public QObject
{
    Q_OBJECT

private:
    static constexpr auto shortDuration = 300ms;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window: it dangles after cleanup until the next init sets it again.
    QWidget *m_context = nullptr; // a widget deep inside the window, as a page passes

    SnackBarHost *host() { return SnackBarHost::of(m_context); }

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 500);
        auto *layout = new QVBoxLayout(m_window.get());
        m_context = new QLabel(QStringLiteral("page"), m_window.get());
        layout->addWidget(m_context);
        m_window->show();
        // The cases compare geometry and visibility, which are settled only once the window is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Set again for each case, since the window is a new one each time.
        host()->setDuration(shortDuration);
    }

    void cleanup() { m_window.reset(); }

    void snackBarCutsTheCurrentOneShort()
    {
        QSignalSpy dismissed(host(), &SnackBarHost::dismissed);
        Utils::showSnackBar(QStringLiteral("update successfully!"), m_context, ColorManager::green());
        // A QPointer, because the bar is deleted while the case still looks at it; a plain pointer
        // would dangle.
        QPointer<SnackBar> first = host()->current();
        QVERIFY(first);

        Utils::showSnackBar(QStringLiteral("Download failed!"), m_context, ColorManager::red());
        QCOMPARE(dismissed.count(), 1); // the first left at once
        QCOMPARE(dismissed.first().first().toString(), QStringLiteral("update successfully!"));
        QVERIFY(first && first != host()->current()); // leaving with its exit animation

        SnackBar *second = host()->current();
        QCOMPARE(second->message(), QStringLiteral("Download failed!"));
        QCOMPARE(second->colour(), ColorManager::red());
        QCOMPARE(second->style(), SnackBar::Style::Floating);
        QVERIFY(second->isVisible());
        // Floating: clear of the window's bottom edge and sides.
        QVERIFY(second->geometry().bottom() < m_window->height() - 1);
        QVERIFY(second->geometry().left() > 0);
        QTRY_VERIFY(first.isNull()); // gone once its animation has run
        QVERIFY(second->isVisible());
    }

    void snackBarCloseButtonDismisses()
    {
        Utils::showSnackBar(QStringLiteral("Updated Succesfully"), m_context);
        SnackBar *bar = host()->current();
        QCOMPARE(bar->colour(), SnackBar::defaultColour());
        QVERIFY(bar->hasCloseButton());
        QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        // Checked without waiting: a dismissed bar stops being the current one at once, whatever
        // its exit animation still does.
        QVERIFY(!host()->current());
    }

    void customSnackBarWaitsForTheCurrentOne()
    {
        // Connected before the first notice, so both count and the second is the last entry.
        QSignalSpy shown(host(), &SnackBarHost::shown);
        QElapsedTimer sinceFirst;
        Utils::showCustomSnackBar(m_context, QStringLiteral("Mail sent"));
        // Started after the first notice is up, so the measured time can only fall short of its
        // real time on screen, never exceed it.
        sinceFirst.start();
        Utils::showCustomSnackBar(m_context, QStringLiteral("Settings saved"));

        QCOMPARE(host()->current()->message(), QStringLiteral("Mail sent"));
        QCOMPARE(host()->pendingCount(), 1);
        QVERIFY(!host()->current()->hasCloseButton());
        QCOMPARE(host()->current()->style(), SnackBar::Style::Attached);
        // QRect::bottom() is the last row inside the rectangle, 499 in a window 500 high.
        QCOMPARE(host()->current()->geometry().bottom(), m_window->height() - 1); // on the bottom edge

        QTRY_COMPARE(shown.count(), 2);
        QVERIFY(sinceFirst.elapsed() >= shortDuration.count()); // the first had its full time
        QCOMPARE(shown.last().first().toString(), QStringLiteral("Settings saved"));
        QTRY_VERIFY_WITH_TIMEOUT(!host()->current(), 5000); // and the second leaves after its own
    }

    void longRunOfQueuedNoticesIsSummarised()
    {
        // The first notice shows at once, the next maxWaitingQueued wait singly, and the rest fold
        // into one summary, which is the extra one in the pending count below.
        for (int i = 1; i <= 50; ++i)
            Utils::showCustomSnackBar(m_context, QStringLiteral("Email send to u%1@x.test").arg(i));
        QCOMPARE(host()->current()->message(), QStringLiteral("Email send to u1@x.test"));
        QCOMPARE(host()->pendingCount(), SnackBarHost::maxWaitingQueued + 1);

        // Connected after u1 was shown, so entry 0 is u2, entry 2 is u4 and entry 3 is the
        // summary. It stands for u5 to u50, which makes 46 notices, and names the last of them.
        QSignalSpy shown(host(), &SnackBarHost::shown);
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 4, 5000);
        QCOMPARE(shown.at(2).first().toString(), QStringLiteral("Email send to u4@x.test"));
        QCOMPARE(shown.at(3).first().toString(), QStringLiteral("46 more notices; the last: Email send to u50@x.test"));
    }

    void noticesFollowTheWindowSize()
    {
        Utils::showCustomSnackBar(m_context, QStringLiteral("Mail sent"));
        m_window->resize(600, 400);
        // The bar may follow the resize a little later, hence the retry; the position can then be
        // compared directly.
        QTRY_COMPARE(host()->current()->geometry().width(), 600);
        QCOMPARE(host()->current()->geometry().bottom(), 399);
    }

    void textFieldNeverTakesTypedText()
    {
        int taps = 0;
        // The field lives on the stack although the window is its parent. It is destroyed when the
        // case ends, before cleanup deletes the window, and so leaves its parent's children in
        // time and is not deleted twice.
        CustomTextField field(QStringLiteral("From Date"), [&taps] { ++taps; }, ColourRole::OnDark, m_window.get());
        m_window->layout()->addWidget(&field);
        field.setText(QStringLiteral("01-Mar-2024"));
        // Added to a window already shown, the field becomes visible only once events have run.
        QTRY_VERIFY(field.isVisible());

        QTest::mouseClick(field.editor(), Qt::LeftButton);
        QCOMPARE(taps, 1);

        field.editor()->setFocus();
        // The letters hold no space on purpose, since Space counts as a tap.
        QTest::keyClicks(field.editor(), QStringLiteral("abc"));
        QTest::keyClick(field.editor(), Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("01-Mar-2024"));
        QCOMPARE(field.label(), QStringLiteral("From Date"));

        QTest::keyClick(field.editor(), Qt::Key_Space); // the keyboard way to tap
        // Exactly one more than after the click, so neither the letters nor Backspace counted as a
        // tap.
        QCOMPARE(taps, 2);
        field.editor()->setFocus();
        // Without this, the last check would also pass for a field that never had the focus.
        QTRY_VERIFY(field.editor()->hasFocus());
        QTest::keyClick(field.editor(), Qt::Key_Return); // finishing input leaves the field
        QVERIFY(!field.editor()->hasFocus());
    }

    // A trade card's row: the first cell at the start, the last ending at the
    // row's end, the free space shared equally; texts too wide share the row.
    void rowSpreadsItsCells()
    {
        const QRect row(0, 0, 400, 40);
        // A single cell is both first and last; the start of the row wins.
        const TreadDetailTile::RowSlots one = TreadDetailTile::spreadRow({40}, row);
        QCOMPARE(one.cells.size(), 1);
        QCOMPARE(one.cells.at(0).x(), 0);

        const QList<int> widths{30, 35, 40}; // "BUY", "QTY", "SELL"
        // The texts take 105 of the 400 pixels, leaving 295, or 147.5 for each gap.
        const TreadDetailTile::RowSlots three = TreadDetailTile::spreadRow(widths, row);
        QVERIFY(!three.crowded);
        QCOMPARE(three.cells.at(0).x(), 0);
        QCOMPARE(three.cells.at(2).right(), 399);
        const int leftGap = three.cells.at(1).x() - (three.cells.at(0).x() + widths.at(0));
        // right() is the last pixel inside the cell, hence the + 1: 399 + 1 - 40 = 360. The text's
        // start is worked out from its end, so the cell itself may be wider than its text.
        const int lastTextStart = three.cells.at(2).right() + 1 - widths.at(2); // right-aligned
        const int rightGap = lastTextStart - (three.cells.at(1).x() + widths.at(1));
        // Half pixels have to be rounded: with the middle cell at 177 the gaps are 147 and 360 -
        // 212 = 148.
        QVERIFY2(qAbs(leftGap - rightGap) <= 2, qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));

        // The texts need 600 pixels where there are 400, so the cells must shrink to fill the row
        // exactly, without running past its end.
        const TreadDetailTile::RowSlots crowded = TreadDetailTile::spreadRow({300, 300}, row);
        QVERIFY(crowded.crowded);
        QCOMPARE(crowded.cells.at(0).width() + crowded.cells.at(1).width(), 400);
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
