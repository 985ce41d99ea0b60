/*
 * Checks that DateText::format turns a moment and a pattern into the expected text; formats_data()
 * fills the table and Qt Test runs formats() once for each row.
 */
#include "services/text/DateText.h"

#include <QTest>

class TestDateText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");

        const QDateTime evening(QDate(2025, 1, 11), QTime(1, 30, 0), Qt::LocalTime);
        QTest::newRow("last login") << evening << "dd-MMM-yyyy hh:mm:ss a" << "11-Jan-2025 01:30:00 AM";
        QTest::newRow("date only") << evening << "dd-MMM-yyyy" << "11-Jan-2025";
        QTest::newRow("weekday") << evening << "EEE dd-MMM-yyyy" << "Sat 11-Jan-2025";
        // HH stays on the 24-hour clock even with the "a" marker: 14:05:09 gives "14:05:09 PM",
        // not "02:05:09 PM".
        QTest::newRow("24h with marker")
            << QDateTime(QDate(2025, 1, 10), QTime(14, 5, 9), Qt::LocalTime)
            << "dd MMM-yyyy HH:mm:ss a" << "10 Jan-2025 14:05:09 PM";
        // A UTC moment prints its own fields: midnight stays 00:00 and isn't moved to the local
        // zone.
        QTest::newRow("utc fields as held")
            << QDateTime(QDate(2024, 1, 26), QTime(0, 0), Qt::UTC) << "yyyy-MM-dd HH:mm"
            << "2024-01-26 00:00";
        QTest::newRow("invalid") << QDateTime() << "dd-MMM-yyyy" << "";
    }

    void formats()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(DateText::format(moment, pattern), expected);
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
