/*
 * Drives a ChipRow in a real, active window with mouse clicks and key presses, then reads back its
 * signals, the checked state of its buttons and the pixels on the screen. Each test gets a new
 * window and row with BANKNIFTY selected, built in init and destroyed in cleanup. The theme is
 * applied once before them all, because the colour and height checks depend on it. A tap is
 * expected to emit chipTapped and change nothing else; the selection moves through
 * setSelectedValue.
 */
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "widgets/controls/ChipRow.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The chip row as the report and configuration pages use it: what a tap
// reports, which chip is filled, how it looks, and the keyboard.
class TestChipRow : public QObject
{
    Q_OBJECT

private:
    // Owns the row and its chips; m_row points into it and is valid until cleanup resets the
    // window.
    std::unique_ptr<QWidget> m_window;
    ChipRow *m_row = nullptr;

    // The order matters: the keyboard rows address chips by index, 0 for BANKNIFTY to 5 for
    // EQUITY. At index 4 the label and the value differ, which shows which of the two a tap
    // reports.
    static QList<ChipRow::Chip> instruments()
    {
        return {{"BANKNIFTY", "BANKNIFTY"}, {"NIFTY", "NIFTY"},         {"NIFTY-FIN", "NIFTY-FIN"},
                {"MID-CAP", "MID-CAP"},     {"STOCK OPTIONS", "STOCK"}, {"EQUITY", "EQUITY"}};
    }

    // Looks the chip up by object name, "chip_" and its value, and gives null when there is none.
    ChipButton *chipNamed(const QString &value) const
    {
        return m_window->findChild<ChipButton *>(QStringLiteral("chip_") + value);
    }

    // Asks the buttons themselves, not selectedValue(), so a row whose buttons disagree with its
    // stored value is noticed. The values come in the row's order.
    QStringList checkedValues() const
    {
        QStringList values;
        for (const ChipRow::Chip &chip : m_row->chips()) {
            if (m_row->chip(chip.value)->isChecked())
                values << chip.value;
        }
        return values;
    }

    // The chip as it appears in the window, over the window's background.
    QImage onScreen(const QString &value) const
    {
        ChipButton *chip = m_row->chip(value);
        // Grabs that part of the window, not the chip alone, so the pixels outside the rounded
        // corners show the page colour.
        return m_window->grab(QRect(chip->mapTo(m_window.get(), QPoint(0, 0)), chip->size())).toImage();
    }

private Q_SLOTS:
    void initTestCase() { ThemeManager::apply(*qApp); } // the application's font and style sheet

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->setAutoFillBackground(true); // the theme's page background
        auto *layout = new QVBoxLayout(m_window.get());
        m_row = new ChipRow(instruments(), m_window.get());
        layout->addWidget(m_row);
        // Takes up the spare height of the window, so the row keeps its own.
        layout->addStretch();
        m_window->resize(900, 120);
        m_window->show();
        // Key presses are sent to QApplication::focusWidget(), which is null unless a window of
        // the application is active.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_row->setSelectedValue(QStringLiteral("BANKNIFTY"));
    }

    void cleanup() { m_window.reset(); }

    void tapReportsTheValueAndLeavesTheSelection_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("another chip") << "STOCK" << "STOCK OPTIONS";
        QTest::newRow("the selected chip again") << "BANKNIFTY" << "BANKNIFTY";
    }

    void tapReportsTheValueAndLeavesTheSelection()
    {
        QFETCH(QString, value);
        QFETCH(QString, label);
        ChipButton *chip = chipNamed(value);
        QVERIFY(chip);
        // Tells the label from the value: the chip found as STOCK is announced as STOCK OPTIONS.
        QCOMPARE(chip->accessibleName(), label);
        QSignalSpy tapped(m_row, &ChipRow::chipTapped);

        QTest::mouseClick(chip, Qt::LeftButton);

        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.first().first().toString(), value);
        // The holder decides: until it passes the new value in, BANKNIFTY stays filled.
        QCOMPARE(checkedValues(), QStringList{"BANKNIFTY"});
        QCOMPARE(m_row->selectedValue(), QStringLiteral("BANKNIFTY"));
    }

    void selectedValueFillsOneChip()
    {
        m_row->setSelectedValue(QStringLiteral("STOCK"));
        QCOMPARE(checkedValues(), QStringList{"STOCK"});
        // The fill is a matter of colour; the accessible state has to carry the same fact to a
        // screen reader.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_row->chip("STOCK"));
        QVERIFY(accessible && accessible->state().checked);

        m_row->setSelectedValue(QStringLiteral("FINNIFTY")); // a configuration value, not one of these chips
        // A value without a chip empties the row; the chip filled before must not stay filled.
        QCOMPARE(checkedValues(), QStringList());
    }

    void chipsAreFilledOrOutlined()
    {
        QCOMPARE(m_row->height(), 35);
        m_row->setSelectedValue(QStringLiteral("NIFTY"));
        const QImage selected = onScreen(QStringLiteral("NIFTY"));
        const QImage plain = onScreen(QStringLiteral("EQUITY"));
        const int middle = selected.height() / 2;
        // The image is in device pixels, so this and the fixed coordinates below hold at a scale
        // factor of 1.
        QCOMPARE(selected.height(), 35);

        // Selected: deep orange up to its edge, no border; the corner is rounded off.
        QCOMPARE(selected.pixelColor(0, middle), ColorManager::deepOrange());
        QCOMPARE(selected.pixelColor(4, middle), ColorManager::deepOrange());
        QCOMPARE(selected.pixelColor(0, 0), ColorManager::pageBackground());
        // Others: a 1-pixel white edge round the page's own background.
        QCOMPARE(plain.pixelColor(0, middle), ColorManager::whiteA700());
        QCOMPARE(plain.pixelColor(1, middle), ColorManager::pageBackground());
        // The middle of the top edge lies clear of the rounded corners.
        QCOMPARE(plain.pixelColor(plain.width() / 2, 0), ColorManager::whiteA700());
        QCOMPARE(plain.pixelColor(0, 0), ColorManager::pageBackground());

        // The label is white on both.
        const auto hasWhiteText = [](const QImage &image) {
            // The 6-pixel margin skips the white outline, which would otherwise pass for text on a
            // chip that is not selected. One pure white pixel inside is enough.
            for (int x = 6; x < image.width() - 6; ++x) {
                for (int y = 6; y < image.height() - 6; ++y) {
                    if (image.pixelColor(x, y) == ColorManager::whiteA700())
                        return true;
                }
            }
            return false;
        };
        QVERIFY(hasWhiteText(selected));
        QVERIFY(hasWhiteText(plain));
    }

    void keyboardMovesAndTaps_data()
    {
        // Start and focused are indexes into instruments(); taps lists the values reported, in
        // order.
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("focused");
        QTest::addColumn<QStringList>("taps");

        QTest::newRow("Right, Right") << 0 << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2 << QStringList();
        QTest::newRow("Left from the second") << 1 << QList<int>{Qt::Key_Left} << 0 << QStringList();
        QTest::newRow("Left at the first stays") << 0 << QList<int>{Qt::Key_Left} << 0 << QStringList();
        QTest::newRow("Right at the last stays") << 5 << QList<int>{Qt::Key_Right} << 5 << QStringList();
        // Starts at 3, MID-CAP; Right moves to 4, whose value is STOCK, and Return taps it. The
        // move itself reports nothing, hence a single entry.
        QTest::newRow("Enter taps the focused chip")
            << 3 << QList<int>{Qt::Key_Right, Qt::Key_Return} << 4 << QStringList{"STOCK"};
        // Neither key moves the focus, so both taps come from chip 0, which is already selected
        // and still reports.
        QTest::newRow("Space taps, also the selected chip")
            << 0 << QList<int>{Qt::Key_Space, Qt::Key_Enter} << 0 << QStringList{"BANKNIFTY", "BANKNIFTY"};
    }

    void keyboardMovesAndTaps()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, keys);
        QFETCH(int, focused);
        QFETCH(QStringList, taps);
        const QList<ChipRow::Chip> chips = m_row->chips();
        m_row->chip(chips[start].value)->setFocus(Qt::TabFocusReason);
        QSignalSpy tapped(m_row, &ChipRow::chipTapped);

        // The target is looked up again for each key, because an arrow key may have moved the
        // focus to another chip.
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

        QCOMPARE(QApplication::focusWidget(), m_row->chip(chips[focused].value));
        QStringList values;
        for (const QList<QVariant> &signal : tapped)
            values << signal.first().toString();
        QCOMPARE(values, taps);
    }

    void focusScrollsTheChipIntoView()
    {
        m_window->resize(220, 120);
        // The resize reaches the row through its layout; until the row is narrower than its
        // contents there is nothing to scroll.
        QTRY_VERIFY(m_row->width() < m_row->widget()->width());
        // Starting from the left end shows that the later scrolling came from the focus.
        QCOMPARE(m_row->horizontalScrollBar()->value(), 0);
        ChipButton *last = m_row->chip(QStringLiteral("EQUITY"));
        m_row->chip(QStringLiteral("BANKNIFTY"))->setFocus();

        // Five steps lead from index 0 to index 5, the last chip.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);

        QCOMPARE(QApplication::focusWidget(), last);
        // The chip's rectangle in viewport coordinates; contains() asks for all of it, so a chip
        // cut off at the edge fails.
        const QRect shown(last->mapTo(m_row->viewport(), QPoint(0, 0)), last->size());
        QVERIFY2(m_row->viewport()->rect().contains(shown), "the focused chip is scrolled into view");
    }
};

QTEST_MAIN(TestChipRow)
#include "tst_chiprow.moc"
