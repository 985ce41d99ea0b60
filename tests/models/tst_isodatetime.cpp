/*
 * Checks parseIsoDateTime() with one table of texts it must read and one of texts it must refuse,
 * then feeds its results to indianWallClock(). A text without a zone has to come back as local
 * time, one with Z or an offset as UTC. The shift by 5 h 30 min must work on the clock as written
 * and keep that time spec.
 */
#include "ScopedTimeZone.h"
#include "models/decode/IsoDateTime.h"

#include <QTest>

class TestIsoDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");

        const QDate d(2024, 1, 25);
        QTest::newRow("date only") << "2024-01-25" << QDateTime(d, QTime(0, 0), Qt::LocalTime);
        QTest::newRow("T, minutes") << "2024-01-25T18:30" << QDateTime(d, QTime(18, 30), Qt::LocalTime);
        QTest::newRow("space, seconds")
            << "2024-01-25 18:30:05" << QDateTime(d, QTime(18, 30, 5), Qt::LocalTime);
        // The digits after the third are cut off, not rounded: .123987 gives 123 ms, not 124.
        QTest::newRow("fraction truncated to ms")
            << "2024-01-25T18:30:05.123987" << QDateTime(d, QTime(18, 30, 5, 123), Qt::LocalTime);
        // The digits are a decimal fraction, so .5 means 500 ms and not 5 ms.
        QTest::newRow("short fraction")
            << "2024-01-25T18:30:05.5" << QDateTime(d, QTime(18, 30, 5, 500), Qt::LocalTime);
        QTest::newRow("Z is UTC")
            << "2024-01-25T18:30:00.000Z" << QDateTime(d, QTime(18, 30), Qt::UTC);
        // Midnight on the 26th less 5 h 30 min is 18:30 on the 25th.
        QTest::newRow("offset converted to UTC")
            << "2024-01-26T00:00:00+05:30" << QDateTime(d, QTime(18, 30), Qt::UTC);
        QTest::newRow("offset without colon")
            << "2024-01-26T00:00:00+0530" << QDateTime(d, QTime(18, 30), Qt::UTC);
        QTest::newRow("negative hour offset crosses the day")
            << "2024-01-25T22:00-03" << QDateTime(QDate(2024, 1, 26), QTime(1, 0), Qt::UTC);
    }

    void parses()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto parsed = parseIsoDateTime(text);
        QVERIFY(parsed);
        // Spec, date and time are compared one by one, because QDateTime's own equality compares
        // instants. On a machine set to UTC it would let a local result pass for a UTC one.
        QCOMPARE(parsed->timeSpec(), expected.timeSpec());
        QCOMPARE(parsed->date(), expected.date());
        QCOMPARE(parsed->time(), expected.time());
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("day first") << "26-01-2024";
        QTest::newRow("no month padding") << "2024-1-25";
        QTest::newRow("month 13") << "2024-13-01";
        QTest::newRow("30 February") << "2024-02-30";
        QTest::newRow("hour 24") << "2024-01-25T24:00";
        QTest::newRow("seconds 60") << "2024-01-25T10:00:60";
        QTest::newRow("hour only") << "2024-01-25T10";
        QTest::newRow("dangling T") << "2024-01-25T";
        QTest::newRow("dangling fraction") << "2024-01-25T10:00:00.";
        QTest::newRow("zone without time") << "2024-01-25Z";
        QTest::newRow("trailing text") << "2024-01-25T10:00:00Z junk";
        QTest::newRow("leading space") << " 2024-01-25";
        QTest::newRow("bad offset") << "2024-01-25T10:00+5:30";
        QTest::newRow("offset minutes 60") << "2024-01-25T10:00+05:60";
        // These are digits to Unicode, and QChar::isDigit() accepts them, but the format allows
        // ASCII digits alone.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("٢٠٢٤-01-25");
    }

    void rejects()
    {
        QFETCH(QString, text);
        QVERIFY(!parseIsoDateTime(text));
    }

    void indianWallClockIgnoresSummerTime()
    {
        // Central European clocks jump from 02:00 to 03:00 on 30 March 2025.
        const ScopedTimeZone berlin("Europe/Berlin");
        const auto local = parseIsoDateTime(u"2025-03-30 00:30");
        QVERIFY(local && local->timeSpec() == Qt::LocalTime);
        // Makes sure the zone change took effect. Adding elapsed time crosses the skipped hour and
        // gives 07:00; a result of 06:00 would mean that the checks below prove nothing.
        QVERIFY2(local->addSecs(kIndiaOffsetSeconds).time() != QTime(6, 0), "no summer-time change in this zone");

        const QDateTime shifted = indianWallClock(*local);
        QCOMPARE(shifted.date(), QDate(2025, 3, 30));
        QCOMPARE(shifted.time(), QTime(6, 0)); // 5 h 30 min on the clock as written
        QCOMPARE(indianWallClock(*parseIsoDateTime(u"2025-03-30T00:30:00Z")),
                 QDateTime(QDate(2025, 3, 30), QTime(6, 0), Qt::UTC));
    }
};

QTEST_GUILESS_MAIN(TestIsoDateTime)
#include "tst_isodatetime.moc"
