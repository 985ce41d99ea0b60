// A declared form (widgets/forms): the dialog it builds and how a press on
// its sending button runs through the change flow.
#include "ScriptedPrompts.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/forms/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// A form over one number: a warning above 10, a refusal when empty.
struct NumberForm
{
    // The edited text: typing in the form's field changes it, and submit() and the warning read it
    // from here.
    QString number;
    // Counts attempts, including those that fail.
    int calls = 0;
    bool fails = false;

    // The handlers hold a pointer to this object, so it must stay in place and outlive the dialog
    // built from the form. The last handler empties the number; the tests use that to tell a
    // finished or declined form from one that keeps its text.
    Form declare()
    {
        return {.title = QStringLiteral("Edit Number"),
                .objectName = QStringLiteral("numberDialog"),
                .recordName = QStringLiteral("Changing the number"),
                .fields = {FormField::text(QStringLiteral("Number"), QStringLiteral("numberField"), number)},
                .warning = FormWarning{QStringLiteral("numberWarning"),
                                       [this] {
                                           // Text that is not a number, or none, converts to 0 and
                                           // gives no warning. The limit itself passes: 10 is
                                           // silent, 12 warns.
                                           return number.toInt() > 10 ? QStringList{QStringLiteral("Above 10")}
                                                                      : QStringList();
                                       }},
                .actions = {{QStringLiteral("Update"), QStringLiteral("updateButton"), [this] { return submit(); }}},
                .keeping = {[this] { number.clear(); }}};
    }

    // Decides what a press on Update leads to: a Refusal is shown as a notice and ends there,
    // while a Change brings a question and the call to make once it is confirmed.
    Submission submit()
    {
        if (number.isEmpty())
            return Refusal{QStringLiteral("Enter the number first.")};
        return Change{.question = updateQuestion(), .call = [this] { return send(); }, .doneText = QStringLiteral("done")};
    }

    QCoro::Task<bool> send()
    {
        ++calls;
        // Thrown inside a coroutine, this is kept in the task and comes out where the task is
        // awaited.
        if (fails)
            throw std::runtime_error("refused");
        co_return true;
    }
};

} // namespace

class TestForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void warningLineIsReservedAndRepeatedInTheQuestion();
    void refusedOrDeclinedSendsNothing();
    void failedCallKeepsTheTextAndEnterSendsAgain();
    void enterOnADateFieldPressesTheDefaultButton();
    void aDateFieldOpensItsPickerOnItsDate();

private:
    // Shared by the tests of this class, so those that count questions or notices after an earlier
    // test start by replacing it.
    ScriptedPrompts m_prompts;
    QWidget m_page;
};

void TestForm::warningLineIsReservedAndRepeatedInTheQuestion()
{
    NumberForm numbers;
    // A guarded pointer, because the dialog may be deleted once it closes; the checks for "closed"
    // accept either a null pointer or a hidden dialog.
    QPointer<FormDialog> dialog = openForm(numbers.declare(), &m_page, m_prompts);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *warning = dialog->findChild<QLabel *>(QStringLiteral("numberWarning"));
    auto *update = dialog->findChild<QPushButton *>(QStringLiteral("updateButton"));
    QVERIFY(!warning->isVisible());
    // Taken while the warning is hidden, to show that its line has its room from the start and
    // nothing moves when it appears.
    const QRect before = update->geometry();
    const QSize size = dialog->size();

    // The warning follows the typing: after "1" there is none, after "12" there is.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("numberField")), QStringLiteral("12"));
    QVERIFY(warning->isVisible());
    QCOMPARE(warning->text(), QStringLiteral("⚠ Above 10"));
    QCoreApplication::sendPostedEvents(); // the layout settles
    QCOMPARE(update->geometry(), before);
    QCOMPARE(dialog->size(), size);

    // Queued before the click, as the question may be asked during it.
    m_prompts.confirmAnswers.enqueue(true);
    QVERIFY(update->isDefault());
    QTest::mouseClick(update, Qt::LeftButton);
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QVERIFY(m_prompts.confirmations.last().text.contains(QStringLiteral("Above 10")));
    QCOMPARE(numbers.calls, 1);
    QCOMPARE(numbers.number, QString()); // stored: emptied
}

void TestForm::refusedOrDeclinedSendsNothing()
{
    m_prompts = ScriptedPrompts();
    NumberForm numbers;
    QPointer<FormDialog> dialog = openForm(numbers.declare(), &m_page, m_prompts);
    auto *update = dialog->findChild<QPushButton *>(QStringLiteral("updateButton"));
    // The number is still empty, so this press ends in the refusal and no question is asked.
    QTest::mouseClick(update, Qt::LeftButton);
    QCOMPARE(m_prompts.notices.last().text, QStringLiteral("Enter the number first."));
    QVERIFY(m_prompts.confirmations.isEmpty());

    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("numberField")), QStringLiteral("5"));
    m_prompts.confirmAnswers.enqueue(false);
    QTest::mouseClick(update, Qt::LeftButton);
    QTRY_VERIFY(!dialog || !dialog->isVisible()); // "Cancel" on the question closes the dialog
    // One question in all, from the second press; the refused one added none.
    QCOMPARE(m_prompts.confirmations.size(), 1);
    QCOMPARE(numbers.calls, 0);
    // Declining also empties the number, unlike Escape, which keeps it.
    QCOMPARE(numbers.number, QString());
}

void TestForm::failedCallKeepsTheTextAndEnterSendsAgain()
{
    m_prompts = ScriptedPrompts();
    NumberForm numbers;
    numbers.fails = true;
    QPointer<FormDialog> dialog = openForm(numbers.declare(), &m_page, m_prompts);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("numberField"));
    QTest::keyClicks(field, QStringLiteral("7"));
    m_prompts.confirmAnswers.enqueue(true);
    QTest::keyClick(field, Qt::Key_Return); // Enter presses Update
    // The call fails after the question is confirmed, and its error arrives as a notice.
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.last().severity, Severity::Error);
    QCOMPARE(numbers.calls, 1);
    QVERIFY(dialog->isVisible());
    QCOMPARE(numbers.number, QStringLiteral("7"));
    // The dialog has to be ready for another try before Escape is pressed.
    QTRY_VERIFY(dialog->findChild<QPushButton *>(QStringLiteral("updateButton"))->isEnabled());

    QTest::keyClick(dialog, Qt::Key_Escape); // Escape closes and keeps the text
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QCOMPARE(numbers.number, QStringLiteral("7"));
}

// Enter on a picked date leaves the field and, as in any other field of the
// dialog, presses its default button.
void TestForm::enterOnADateFieldPressesTheDefaultButton()
{
    m_prompts = ScriptedPrompts();
    NumberForm numbers;
    // Not empty, so the press gets past the refusal, and below the warning's limit.
    numbers.number = QStringLiteral("3");
    QString day = QStringLiteral("2026-12-31");
    Form form = numbers.declare();
    // The picker of this field answers "cancelled" at once. The inner lambda is a coroutine called
    // on the spot and captures nothing, since captures would be gone with the lambda if the task
    // ran on later.
    form.fields.append(FormField::date(QStringLiteral("Date"), QStringLiteral("dayField"), day, [](const QString &) {
        return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
    }));
    QPointer<FormDialog> dialog = openForm(std::move(form), &m_page, m_prompts);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *field = dialog->findChild<CustomTextField *>(QStringLiteral("dayField"))->editor();
    // Focus arrives as if by Tab, so no click opens the picker.
    field->setFocus(Qt::TabFocusReason);
    m_prompts.confirmAnswers.enqueue(false);
    QTest::keyClick(field, Qt::Key_Return);
    // The question shows that Enter reached the dialog's default button.
    QTRY_COMPARE(m_prompts.confirmations.size(), 1);
    QVERIFY(!field->hasFocus());
}

// Opened again, the picker starts at the date the field shows: the one it
// was given, then the one picked last.
void TestForm::aDateFieldOpensItsPickerOnItsDate()
{
    NumberForm numbers;
    QString day = QStringLiteral("2026-12-31");
    QStringList shown;
    Form form = numbers.declare();
    form.fields.append(FormField::date(QStringLiteral("Date"), QStringLiteral("dayField"), day,
                                       [&shown](const QString &text) {
                                           // Records the text the picker is opened with. This
                                           // happens in the outer, ordinary lambda, so the
                                           // coroutine inside needs no captures.
                                           shown << text;
                                           return []() -> QCoro::Task<std::optional<QString>> {
                                               co_return QStringLiteral("2027-01-05");
                                           }();
                                       }));
    QPointer<FormDialog> dialog = openForm(std::move(form), &m_page, m_prompts);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *field = dialog->findChild<CustomTextField *>(QStringLiteral("dayField"));
    QTest::mouseClick(field->editor(), Qt::LeftButton);
    // Waits for the first pick to reach the field before the second click, which should then start
    // from the new date.
    QTRY_COMPARE(field->text(), QStringLiteral("2027-01-05"));
    QTest::mouseClick(field->editor(), Qt::LeftButton);
    // The parentheses keep the macro from splitting the list at its comma.
    QTRY_COMPARE(shown, (QStringList{QStringLiteral("2026-12-31"), QStringLiteral("2027-01-05")}));
    // Closes the dialog while the number and the day it was built from still exist.
    dialog->reject();
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
