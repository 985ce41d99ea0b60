/*
 * Sends key presses to a focused button in a live window while an EnterPressesButtons object
 * exists, and counts the resulting clicks with signal spies. One test uses a plain page with a
 * second button beside the focused one; the other uses a dialog whose default button is not the
 * focused one. Both create the helper before the window and wait for that window to become active
 * before they set focus and press the key.
 */
#include "widgets/controls/EnterPressesButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Enter presses the focused button of a page as Space does; in a dialog it
// keeps pressing the dialog's default button.
class TestButtonKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("toolButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("push button, Enter") << false << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        QTest::newRow("tool button, Enter") << true << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        // The keypad key has its own key code and carries KeypadModifier, so a test for "no
        // modifiers at all" would miss it.
        QTest::newRow("keypad Enter") << false << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
        QTest::newRow("Ctrl+Enter is not Enter") << false << int(Qt::Key_Return)
                                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(bool, toolButton);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, clicks);
        EnterPressesButtons enter;
        QWidget page;
        auto *layout = new QHBoxLayout(&page);
        // The two branches have different pointer types, so one is cast to the shared base to give
        // the conditional a common type.
        QAbstractButton *button = toolButton ? static_cast<QAbstractButton *>(new QToolButton(&page))
                                             : new QPushButton(QStringLiteral("Search"), &page);
        auto *other = new QPushButton(QStringLiteral("Refresh"), &page);
        layout->addWidget(button);
        layout->addWidget(other);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        QSignalSpy otherPressed(other, &QAbstractButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key), modifiers);
        QTRY_COMPARE(pressed.size(), clicks);
        // Lets events that are still queued run first, so that a late click on the neighbour would
        // be counted below.
        QTest::qWait(0);
        QCOMPARE(otherPressed.size(), 0);
    }

    void dialogKeepsItsDefaultButton()
    {
        EnterPressesButtons enter;
        QDialog dialog;
        auto *layout = new QHBoxLayout(&dialog);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
        auto *save = new QPushButton(QStringLiteral("Save"), &dialog);
        // A push button in a dialog is auto-default and would take over as default once focused;
        // switching that off leaves Save the default while Cancel has the focus.
        cancel->setAutoDefault(false);
        save->setDefault(true);
        layout->addWidget(cancel);
        layout->addWidget(save);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy cancelled(cancel, &QAbstractButton::clicked);
        QSignalSpy saved(save, &QAbstractButton::clicked);
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(cancelled.size(), 0);
    }
};

QTEST_MAIN(TestButtonKeys)
#include "tst_buttonkeys.moc"
