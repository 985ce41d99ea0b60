/*
 * Clicks the two date fields in a shown window, with ScriptedPrompts answering in place of a user,
 * and compares the text that ends up in them. The fields share one DateRange and one set of
 * prompts with the test, which keeps both alive longer than the window. Each text change is also
 * recorded, so the order of the writes can be checked. The last test destroys the window between
 * the opening of a picker and its answer.
 */
#include "ScriptedPrompts.h"

#include "providers/DateRange.h"
#include "services/async/Clock.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/controls/DateRangeFields.h"

#include <QLineEdit>
#include <QPointer>
#include <QPromise>
#include <QTest>

#include <memory>

// Makes the type usable as a column of test data; tapWritesThePick_data has one.
Q_DECLARE_METATYPE(std::optional<QDate>)

// The two date fields of the report pages: what a tap writes, in which order,
// and a page that goes while its picker is still open.
class TestDateRangeFields : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompts m_prompts;
    DateRange m_range; // the holder's: it outlives the fields
    std::unique_ptr<QWidget> m_window;
    // Becomes null when the window deletes the fields, which the last test relies on.
    QPointer<DateRangeFields> m_fields;

    QList<QPair<QString, QString>> m_writes; // field label, text written

    // The click goes to the line edit inside the field.
    void tap(CustomTextField *field) { QTest::mouseClick(field->editor(), Qt::LeftButton); }
    CustomTextField *field(bool from) const { return from ? m_fields->fromField() : m_fields->toField(); }

private Q_SLOTS:
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 0))); }
    void cleanupTestCase() { Clock::setFixed(std::nullopt); }

    void init()
    {
        // Assigned in place, so the addresses passed to the fields below stay the same from test
        // to test.
        m_prompts = ScriptedPrompts();
        m_range = DateRange();
        m_writes.clear();
        m_window = std::make_unique<QWidget>();
        m_fields = new DateRangeFields(&m_range, &m_prompts, m_window.get());
        for (CustomTextField *f : {m_fields->fromField(), m_fields->toField()}) {
            // The label is copied into the handler, so an entry names its field. This is connected
            // after the fields are built, so nothing they write while being built is recorded.
            connect(f->editor(), &QLineEdit::textChanged, this,
                    [this, label = f->label()](const QString &text) { m_writes.append({label, text}); });
        }
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void fieldsAreFoundByName()
    {
        QCOMPARE(m_window->findChild<CustomTextField *>("fromDateField"), m_fields->fromField());
        QCOMPARE(m_window->findChild<CustomTextField *>("toDateField"), m_fields->toField());
        QCOMPARE(m_fields->fromField()->editor()->accessibleName(), QStringLiteral("From Date"));
        QCOMPARE(m_fields->toField()->editor()->accessibleName(), QStringLiteral("To Date"));
        QVERIFY(m_fields->fromField()->editor()->isReadOnly());
    }

    void fromPickWritesToFirst()
    {
        m_prompts.dateAnswers.enqueue(QDate(2025, 3, 10));
        tap(m_fields->fromField());

        // To is written first and From second. 08-04-2025 is 10 March + 29 days, set by the pick
        // of From.
        const QList<QPair<QString, QString>> expected = {{"To Date", "08-04-2025"}, {"From Date", "10-03-2025"}};
        QCOMPARE(m_writes, expected);
    }

    void tapWritesThePick_data()
    {
        QTest::addColumn<bool>("tapFrom");
        QTest::addColumn<QDate>("fromBefore"); // invalid: unset
        QTest::addColumn<std::optional<QDate>>("answer");
        QTest::addColumn<QString>("fromText");
        QTest::addColumn<QString>("toText");

        const QDate march10(2025, 3, 10);
        // 20 March + 29 days is 18 April, so a single tap fills both fields.
        QTest::newRow("From, To kept in range") << true << QDate() << std::optional(QDate(2025, 3, 20))
                                               << "20-03-2025"
                                               << "18-04-2025";
        // From's text stays empty although the range has a From: a pick of To writes To alone.
        QTest::newRow("To alone") << false << march10 << std::optional(QDate(2025, 4, 1)) << ""
                                  << "01-04-2025";
        // The queued answer goes unused, because To cannot be picked without a From.
        QTest::newRow("To while From is unset") << false << QDate() << std::optional(QDate(2025, 4, 1)) << ""
                                                << "";
        QTest::newRow("From cancelled") << true << march10 << std::optional<QDate>() << "" << "";
        QTest::newRow("To cancelled") << false << march10 << std::optional<QDate>() << "" << "";
    }

    void tapWritesThePick()
    {
        QFETCH(bool, tapFrom);
        QFETCH(QDate, fromBefore);
        QFETCH(std::optional<QDate>, answer);
        QFETCH(QString, fromText);
        QFETCH(QString, toText);
        // Changes the range without calling showRange(), so the fields are still blank and any
        // text in them comes from the tap.
        if (fromBefore.isValid())
            m_range.update(fromBefore.startOfDay(), std::nullopt);
        m_prompts.dateAnswers.enqueue(answer);

        tap(field(tapFrom));

        QCOMPARE(m_fields->fromField()->text(), fromText);
        QCOMPARE(m_fields->toField()->text(), toText);
    }

    void showRangeWritesBothEnds()
    {
        m_range.update(Clock::now(), Clock::now()); // as the trade report starts
        m_fields->showRange();
        QCOMPARE(m_fields->fromField()->text(), QStringLiteral("15-03-2025"));
        QCOMPARE(m_fields->toField()->text(), QStringLiteral("15-03-2025"));

        DateRange unset;
        // Has no parent and lives on the stack; declared after the range it points to, it is
        // destroyed before it.
        DateRangeFields empty(&unset, &m_prompts);
        // An unset end has to wipe text that is already there, not just leave the field as it was.
        empty.fromField()->setText(QStringLiteral("stale"));
        empty.showRange();
        QCOMPARE(empty.fromField()->text(), QString());
        QCOMPARE(empty.toField()->text(), QString());
    }

    void pageGoesWhilePickerIsOpen_data()
    {
        QTest::addColumn<bool>("tapFrom");
        QTest::newRow("From") << true;
        QTest::newRow("To") << false;
    }

    void pageGoesWhilePickerIsOpen()
    {
        QFETCH(bool, tapFrom);
        // From is set in both rows, as otherwise a tap on To would open no picker.
        m_range.update(QDate(2025, 3, 1).startOfDay(), std::nullopt);
        QPromise<void> picker;
        picker.start();
        // The next pick waits for this future, which keeps the picker open until finish() is
        // called below.
        m_prompts.holdNextDatePick = picker.future();
        m_prompts.dateAnswers.enqueue(QDate(2025, 3, 10));
        tap(field(tapFrom));
        // The picker has been asked for and is still waiting.
        QCOMPARE(m_prompts.datePicks.size(), 1);

        m_window.reset(); // the page goes, the fields with it
        QVERIFY(!m_fields);
        // The pick goes on now, after the fields are gone, so whatever runs next must not touch
        // them.
        picker.finish();

        // The range, kept above the page, still takes the pick.
        QTRY_COMPARE(tapFrom ? m_range.from().value_or(QDateTime()) : m_range.to().value_or(QDateTime()),
                     QDate(2025, 3, 10).startOfDay());
    }
};

QTEST_MAIN(TestDateRangeFields)
#include "tst_daterangefields.moc"
