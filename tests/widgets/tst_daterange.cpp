/*
 * Runs DateRange without a window: the test sets a range with update(), queues the user's answer
 * in ScriptedPrompts, runs pickFrom or pickTo to its end, and reads back the result, the stored
 * ends and the dates the picker was offered. The time zone and the clock are fixed for the whole
 * run and released at the end, while the prompts and the range start afresh for each data row. The
 * last test feeds pairs of ends straight into countSelectedDates.
 */
#include "RunTask.h"
#include "ScopedTimeZone.h"
#include "ScriptedPrompts.h"

#include "providers/DateRange.h"
#include "services/async/Clock.h"

#include <QTest>

#include <memory>

// The report range: what each picker offers, how a picked From pulls To in,
// and the day count of the trade report. Runs in a zone with summer time, so
// day arithmetic done in seconds shows up as a day off.
class TestDateRange : public QObject
{
    Q_OBJECT

private:
    static QDate today() { return QDate(2025, 3, 15); }
    // An end of the range from a day; an invalid day leaves it unset.
    static std::optional<QDateTime> day(QDate date)
    {
        return date.isValid() ? std::optional<QDateTime>(date.startOfDay()) : std::nullopt;
    }
    // Unset as an invalid value, so that QCOMPARE can print both sides.
    template<typename T>
    static T shown(const std::optional<T> &value)
    {
        return value.value_or(T());
    }

    // The zone stays set for as long as this object lives.
    std::unique_ptr<ScopedTimeZone> m_zone;
    ScriptedPrompts m_prompts;
    DateRange m_range;

private Q_SLOTS:
    void initTestCase()
    {
        m_zone = std::make_unique<ScopedTimeZone>("Europe/Berlin");
        // The fixed time is given as local time, so the zone has to be in place first.
        Clock::setFixed(QDateTime(today(), QTime(10, 0)));
    }

    void cleanupTestCase()
    {
        // Clock and zone belong to the whole process and are given back in the reverse order.
        Clock::setFixed(std::nullopt);
        m_zone.reset();
    }

    void init()
    {
        m_prompts = ScriptedPrompts();
        m_range = DateRange();
    }

    void pickedFromPullsToIn_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("toBefore"); // invalid: unset
        QTest::addColumn<QDate>("toAfter");

        const QDate march10(2025, 3, 10), april8(2025, 4, 8);
        // 10 March + 21 days is 31 March, and 8 more make 8 April: 30 days with both ends counted.
        // The span includes 30 March, which has 23 hours in this zone.
        QTest::newRow("unset To becomes From + 29 days") << march10 << QDate() << april8;
        QTest::newRow("a To within the 30 days stays") << march10 << QDate(2025, 4, 1) << QDate(2025, 4, 1);
        // 20 April lies past 8 April, the last day allowed, and is cut to it.
        QTest::newRow("a To further out is pulled back") << march10 << QDate(2025, 4, 20) << april8;
        QTest::newRow("a To on the last day stays") << march10 << april8 << april8;
        // Just the upper bound is enforced; a To earlier than From is left alone.
        QTest::newRow("a To before From stays") << march10 << QDate(2025, 3, 1) << QDate(2025, 3, 1);
        // 26 October has 25 hours here, so adding 29 times 24 hours to midnight would end at 23:00
        // on 7 November, a day short.
        QTest::newRow("across the autumn clock change") << QDate(2025, 10, 10) << QDate() << QDate(2025, 11, 8);
    }

    void pickedFromPullsToIn()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, toBefore);
        QFETCH(QDate, toAfter);
        // To is set before From is picked, so the pick meets the old value and has to decide about
        // it.
        m_range.update(std::nullopt, day(toBefore));
        m_prompts.dateAnswers.enqueue(from);

        QCOMPARE(shown(runTask(m_range.pickFrom(&m_prompts))), from);
        // The picked day is stored as its start, midnight in the local zone.
        QCOMPARE(shown(m_range.from()), from.startOfDay());
        QCOMPARE(shown(m_range.to()), toAfter.startOfDay());
    }

    void pickerArguments_data()
    {
        QTest::addColumn<bool>("pickFrom");
        QTest::addColumn<QDateTime>("from"); // invalid: unset
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("last");

        const QDateTime march10 = QDate(2025, 3, 10).startOfDay();
        const QDate year2042(2042, 1, 1), april8(2025, 4, 8);
        // The upper limit for From is fixed and does not depend on To.
        QTest::newRow("From, nothing set: today") << true << QDateTime() << QDate() << today() << year2042;
        QTest::newRow("From: the current From") << true << march10 << QDate(2025, 4, 1) << QDate(2025, 3, 10)
                                                << year2042;
        QTest::newRow("To, unset: today, up to From + 29") << false << march10 << QDate() << today() << april8;
        QTest::newRow("To: the current To") << false << march10 << QDate(2025, 3, 1) << QDate(2025, 3, 1) << april8;
        // The limit is counted from From's day, not its time: 15 March + 29 days is 13 April,
        // although From stands at 14:30.
        QTest::newRow("To after a start at now") << false << QDateTime(today(), QTime(14, 30)) << today() << today()
                                                 << QDate(2025, 4, 13);
    }

    void pickerArguments()
    {
        QFETCH(bool, pickFrom);
        QFETCH(QDateTime, from);
        QFETCH(QDate, initial);
        QFETCH(QDate, to);
        QFETCH(QDate, last);
        m_range.update(from.isValid() ? std::optional(from) : std::nullopt, day(to));

        // No answer is queued, as the checks concern what the picker was asked, not what came of
        // it.
        runTask(pickFrom ? m_range.pickFrom(&m_prompts) : m_range.pickTo(&m_prompts));

        QCOMPARE(m_prompts.datePicks.size(), 1);
        const ScriptedPrompts::DatePick asked = m_prompts.datePicks.first();
        QCOMPARE(asked.initial, initial);
        QCOMPARE(asked.first, QDate(2000, 1, 1));
        QCOMPARE(asked.last, last);
    }

    void pickedToIsStoredAsItsDay()
    {
        m_range.update(day(QDate(2025, 3, 10)), day(QDate(2025, 4, 1)));
        m_prompts.dateAnswers.enqueue(QDate(2025, 3, 2)); // before From: offered and kept

        QCOMPARE(shown(runTask(m_range.pickTo(&m_prompts))), QDate(2025, 3, 2));
        QCOMPARE(shown(m_range.from()), QDate(2025, 3, 10).startOfDay());
        QCOMPARE(shown(m_range.to()), QDate(2025, 3, 2).startOfDay());
    }

    void toAsksNothingWhileFromIsUnset()
    {
        m_range.update(std::nullopt, day(QDate(2025, 4, 1)));
        // Would be stored as To if the picker were opened, so a wrongly asked question shows up in
        // the last check.
        m_prompts.dateAnswers.enqueue(QDate(2025, 3, 20));

        // An invalid date stands for "nothing picked" here.
        QCOMPARE(shown(runTask(m_range.pickTo(&m_prompts))), QDate());
        QVERIFY(m_prompts.datePicks.isEmpty());
        QCOMPARE(shown(m_range.to()), QDate(2025, 4, 1).startOfDay());
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("pickFrom");
        QTest::newRow("From") << true;
        QTest::newRow("To") << false;
    }

    void cancelChangesNothing()
    {
        QFETCH(bool, pickFrom);
        m_range.update(day(QDate(2025, 3, 10)), day(QDate(2025, 4, 20))); // a To the From rule would move
        // An empty answer is how the script cancels the picker.
        m_prompts.dateAnswers.enqueue(std::nullopt);

        QCOMPARE(shown(runTask(pickFrom ? m_range.pickFrom(&m_prompts) : m_range.pickTo(&m_prompts))), QDate());
        // Shows that the picker did open, so the range is unchanged because of the cancel.
        QCOMPARE(m_prompts.datePicks.size(), 1);
        QCOMPARE(shown(m_range.from()), QDate(2025, 3, 10).startOfDay());
        QCOMPARE(shown(m_range.to()), QDate(2025, 4, 20).startOfDay());
    }

    void countSelectedDates_data()
    {
        QTest::addColumn<QDateTime>("from"); // invalid: unset
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("days");

        const auto march = [](int d, QTime time = QTime(0, 0)) { return QDateTime(QDate(2025, 3, d), time); };
        // The rows fit whole days between the ends, plus one, with the sign dropped: 1 to 3 March
        // is 2 + 1 = 3.
        QTest::newRow("1 to 3 March") << march(1) << march(3) << 3;
        QTest::newRow("the same day") << march(3) << march(3) << 1;
        // -1 + 1 = 0, so this reversed range counts no days at all.
        QTest::newRow("To one day before From") << march(3) << march(2) << 0;
        // -3 + 1 = -2, reported as 2.
        QTest::newRow("To three days before From") << march(5) << march(2) << 2;
        QTest::newRow("both now, as at start") << march(15, QTime(14, 30)) << march(15, QTime(14, 30)) << 1;
        // From 14:00 on the 1st to midnight on the 3rd is one whole day and ten hours, so 1 + 1 =
        // 2.
        QTest::newRow("a From with its time of day") << march(1, QTime(14, 0)) << march(3) << 2;
        // The night of 30 March makes the span one hour short of 30 days; counted in seconds it
        // would give 29 + 1 = 30.
        QTest::newRow("over the spring clock change") << march(1) << march(31) << 31;
        // A missing end gives 0, not an error.
        QTest::newRow("From unset") << QDateTime() << march(3) << 0;
    }

    void countSelectedDates()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(int, days);
        m_range.update(from.isValid() ? std::optional(from) : std::nullopt, to);
        QCOMPARE(m_range.countSelectedDates(), days);
    }
};

QTEST_GUILESS_MAIN(TestDateRange)
#include "tst_daterange.moc"
