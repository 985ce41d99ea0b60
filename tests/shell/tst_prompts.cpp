#include "RunTask.h"

#include "widgets/dialogs/ConfirmDialog.h"
#include "widgets/dialogs/GuiPrompts.h"
#include "widgets/controls/SnackBar.h"
#include "resources/ColorManager.h"
#include "widgets/controls/SnackBarHost.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

// The real dialogs behind the holders' questions, answered as an operator would.
class TestPrompts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<GuiPrompts> m_prompts;

    template<typename Dialog>
    Dialog *openDialog(const QString &name)
    {
        Dialog *dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = m_window->findChild<Dialog *>(name)) && dialog->isVisible()); }();
        return dialog;
    }

    static void press(QDialog *dialog, QDialogButtonBox::StandardButton which)
    {
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(which), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_prompts = std::make_unique<GuiPrompts>();
        m_prompts->setWindow(m_window.get());
    }

    void cleanup()
    {
        m_prompts.reset();
        m_window.reset();
    }

    void dateStaysBetweenFirstAndLast()
    {
        const QDate first(2024, 1, 1), last(2024, 3, 31);
        auto picked = m_prompts->pickDate(QDate(2024, 2, 10), first, last);
        auto *dialog = openDialog<QDialog>(u"datePickerDialog"_qs);
        QVERIFY(dialog);
        auto *calendar = dialog->findChild<QCalendarWidget *>();
        QCOMPARE(calendar->minimumDate(), first);
        QCOMPARE(calendar->maximumDate(), last);
        QCOMPARE(calendar->selectedDate(), QDate(2024, 2, 10));
        calendar->setSelectedDate(QDate(2024, 6, 1)); // outside: the calendar keeps it in range
        QVERIFY(calendar->selectedDate() <= last);
        calendar->setSelectedDate(QDate(2024, 3, 5));
        press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(runTask(std::move(picked)), std::optional<QDate>(QDate(2024, 3, 5)));
    }

    void cancelledPickersGiveNothing()
    {
        auto date = m_prompts->pickDate(QDate(2024, 2, 10), {}, {});
        press(openDialog<QDialog>(u"datePickerDialog"_qs), QDialogButtonBox::Cancel);
        QCOMPARE(runTask(std::move(date)), std::nullopt);

        auto time = m_prompts->pickTime(QTime(9, 15));
        auto *dialog = openDialog<QDialog>(u"timePickerDialog"_qs);
        QCOMPARE(dialog->findChild<QTimeEdit *>()->time(), QTime(9, 15));
        press(dialog, QDialogButtonBox::Cancel);
        QCOMPARE(runTask(std::move(time)), std::nullopt);
    }

    void timeIsPicked()
    {
        auto time = m_prompts->pickTime(QTime(9, 15));
        auto *dialog = openDialog<QDialog>(u"timePickerDialog"_qs);
        dialog->findChild<QTimeEdit *>()->setTime(QTime(14, 40));
        press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(runTask(std::move(time)), std::optional<QTime>(QTime(14, 40)));
    }

    void confirmAnswersYesOrNo_data()
    {
        QTest::addColumn<QString>("yesLabel");
        QTest::addColumn<bool>("pressYes");
        QTest::newRow("yes") << u"Sure"_qs << true;
        QTest::newRow("no") << u"Sure"_qs << false;
        QTest::newRow("a refusal has only its no button") << QString() << false;
    }

    void confirmAnswersYesOrNo()
    {
        QFETCH(QString, yesLabel);
        QFETCH(bool, pressYes);
        auto answer = m_prompts->confirm({u"Update"_qs, u"Are you sure"_qs, yesLabel, u"Cancel"_qs});
        auto *dialog = openDialog<ConfirmDialog>(u"confirmDialog"_qs);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Update"_qs);
        QCOMPARE(dialog->findChild<QLabel *>(u"dialogTitle"_qs)->text(), u"Update"_qs);
        QCOMPARE(dialog->findChild<QLabel *>(u"promptText"_qs)->text(), u"Are you sure"_qs);
        QCOMPARE(dialog->noButton()->text(), u"Cancel"_qs);
        QCOMPARE(dialog->yesButton() != nullptr, !yesLabel.isEmpty());
        if (dialog->yesButton())
            QCOMPARE(dialog->yesButton()->text(), yesLabel);
        QTest::mouseClick(pressYes ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
        QCOMPARE(runTask(std::move(answer)), pressYes);
    }

    void questionFromADialogStandsOverIt()
    {
        auto *asking = new QDialog(m_window.get());
        asking->open(); // window-modal, as the console's dialogs are
        QTRY_VERIFY(QApplication::activeModalWidget() == asking);
        auto answer = m_prompts->confirm({u"Update"_qs, u"Are you sure"_qs, u"Sure"_qs, u"Cancel"_qs});
        auto *dialog = asking->findChild<ConfirmDialog *>(u"confirmDialog"_qs);
        QVERIFY(dialog); // a child of the dialog that asked, not of the window
        QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
        QCOMPARE(runTask(std::move(answer)), false);
        delete asking;
    }

    void noticesGoToTheWindow()
    {
        m_prompts->notice({u"Mail sent"_qs, Severity::Information, NoticeKind::Queue});
        m_prompts->notice({u"Second"_qs, Severity::Information, NoticeKind::Queue});
        SnackBarHost *host = SnackBarHost::of(m_window.get());
        QCOMPARE(host->current()->message(), u"Mail sent"_qs);
        QCOMPARE(host->pendingCount(), 1);
        m_prompts->notice({u"Saved"_qs, Severity::Success});
        QCOMPARE(host->current()->message(), u"Second"_qs); // queued notices keep their turn
        QCOMPARE(host->pendingCount(), 1);
    }

    // The severity picks the colour in the window; an error stays until it is
    // closed and offers what helps (here the connection settings).
    void errorNoticeStaysAndOffersItsAction()
    {
        SnackBarHost *host = SnackBarHost::of(m_window.get());
        host->setDuration(std::chrono::milliseconds(50));
        m_prompts->notice({u"Saved"_qs, Severity::Success});
        QCOMPARE(host->current()->colour(), ColorManager::green());
        QTRY_VERIFY(!host->current());

        auto *open = new QAction(m_window.get());
        open->setObjectName(u"openConnectionSettings"_qs);
        QSignalSpy opened(open, &QAction::triggered);
        m_prompts->notice({u"The back end refused the access token (HTTP 401): check Connection settings"_qs,
                           Severity::Error, NoticeKind::Replace, {NoticeAction::Kind::ConnectionSettings, {}}});
        SnackBar *bar = host->current();
        QCOMPARE(bar->colour(), ColorManager::red());
        // A passing notice shown after the error in another window has had its
        // time and gone: the error is still there.
        QWidget other;
        SnackBarHost *otherHost = SnackBarHost::of(&other);
        otherHost->setDuration(std::chrono::milliseconds(50));
        otherHost->replaceCurrent(u"Passing"_qs, ColorManager::green());
        QVERIFY(otherHost->current());
        QTRY_VERIFY(!otherHost->current());
        QCOMPARE(host->current(), bar);
        QVERIFY(bar->actionButton());
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        QCOMPARE(opened.count(), 1);
        QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        QVERIFY(!host->current());
        host->setDuration(SnackBarHost::standardDuration);
    }
};

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
