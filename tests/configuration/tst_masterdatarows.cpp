// What the CONFIGURATION lists show for each record: the date texts, and the
// cross-checks' marks on expiry dates, holidays and lot sizes.
#include "models/decode/IsoDateTime.h"
#include "services/text/MasterDataRows.h"

#include <QTest>

using namespace MasterDataRows;

namespace {

ExpirydateMasterModel expiry(qint64 id, std::optional<QString> date, QString instrument = QStringLiteral("BANKNIFTY"))
{
    return {id, std::move(date), std::move(instrument)};
}

// A holiday as the reader stores it: the Indian calendar day at 00:00 UTC.
HolidayMasterModel holiday(qint64 id, QDate day, QString name)
{
    return {id, QDateTime(day, QTime(0, 0), Qt::UTC), std::move(name)};
}

} // namespace

class TestMasterDataRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expiryDateTexts_data();
    void expiryDateTexts();
    void holidayDateText();
    void expiryMarks_data();
    void expiryMarks();
    void holidayMarks();
    void lotSizeMarks_data();
    void lotSizeMarks();
    void lotSizeTitle();
};

void TestMasterDataRows::expiryDateTexts_data()
{
    QTest::addColumn<std::optional<QString>>("date");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Indian midnight as a UTC instant") << std::optional<QString>("2024-01-24T18:30:00.000Z")
                                                      << "Thu 25-Jan-2024";
    QTest::newRow("just before Indian midnight") << std::optional<QString>("2024-01-24T18:29:59Z") << "Wed 24-Jan-2024";
    QTest::newRow("an offset is taken in UTC first") << std::optional<QString>("2024-01-25T00:00:00+05:30")
                                                     << "Thu 25-Jan-2024";
    QTest::newRow("a day without time or zone") << std::optional<QString>("2024-01-25") << "Thu 25-Jan-2024";
    QTest::newRow("local 20:00 moves to the next day") << std::optional<QString>("2024-01-25T20:00:00")
                                                       << "Fri 26-Jan-2024";
    QTest::newRow("not a date: shown as sent") << std::optional<QString>("25/01/2024") << "25/01/2024";
    QTest::newRow("absent") << std::optional<QString>() << "-";
}

void TestMasterDataRows::expiryDateTexts()
{
    QFETCH(std::optional<QString>, date);
    QFETCH(QString, shown);
    QCOMPARE(expiryDateText(date), shown);
}

void TestMasterDataRows::holidayDateText()
{
    // As the reader stores 2024-01-25T18:30:00.000Z: 26 January 00:00.
    const QDateTime stored = indianWallClock(*parseIsoDateTime(u"2024-01-25T18:30:00.000Z"));
    QCOMPARE(MasterDataRows::holidayDateText(stored), "Fri , 26-Jan-2024");
}

void TestMasterDataRows::expiryMarks_data()
{
    QTest::addColumn<QList<ExpirydateMasterModel>>("expiries");
    QTest::addColumn<QStringList>("marks");
    const QString thursday = QStringLiteral("2024-01-24T18:30:00.000Z"); // Thu 25 Jan
    QTest::newRow("a Thursday that is no holiday") << QList{expiry(1, thursday)} << QStringList{""};
    QTest::newRow("on a Saturday") << QList{expiry(1, QStringLiteral("2024-01-26T18:30:00.000Z"))}
                                   << QStringList{"Falls on a Saturday"};
    QTest::newRow("on a Sunday, written as a day") << QList{expiry(1, QStringLiteral("2024-01-28"))}
                                                   << QStringList{"Falls on a Sunday"};
    QTest::newRow("on a listed holiday, named") << QList{expiry(1, QStringLiteral("2024-01-25T18:30:00.000Z"))}
                                                << QStringList{"Falls on a holiday: Republic Day"};
    QTest::newRow("two on one day of one instrument")
        << QList{expiry(1, thursday), expiry(2, QStringLiteral("2024-01-25"))}
        << QStringList{"Another expiry on the same day", "Another expiry on the same day"};
    QTest::newRow("one day, two instruments") << QList{expiry(1, thursday), expiry(2, thursday, "NIFTY")}
                                              << QStringList{"", ""};
    QTest::newRow("a holiday on a Saturday, twice")
        << QList{expiry(1, QStringLiteral("2024-03-09")), expiry(2, QStringLiteral("2024-03-09"))}
        << QStringList{"Falls on a Saturday; Falls on a holiday: Mahashivratri; Another expiry on the same day",
                       "Falls on a Saturday; Falls on a holiday: Mahashivratri; Another expiry on the same day"};
    QTest::newRow("not a date, and none") << QList{expiry(1, QStringLiteral("soon")), expiry(2, std::nullopt)}
                                          << QStringList{"Not a date", "No date"};
}

void TestMasterDataRows::expiryMarks()
{
    QFETCH(QList<ExpirydateMasterModel>, expiries);
    QFETCH(QStringList, marks);
    const QList<HolidayMasterModel> holidays{holiday(7, QDate(2024, 1, 26), QStringLiteral("Republic Day")),
                                             holiday(8, QDate(2024, 3, 9), QStringLiteral("Mahashivratri"))};
    const QList<MasterDataRow> rows = expiryRows(expiries, holidays);
    QCOMPARE(rows.size(), marks.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).mark, marks.at(i));
        QCOMPARE(rows.at(i).id, expiries.at(i).Id);
    }
}

void TestMasterDataRows::holidayMarks()
{
    const QList<MasterDataRow> rows = holidayRows({
        holiday(1, QDate(2024, 1, 26), QStringLiteral("Republic Day")),
        holiday(2, QDate(2024, 1, 27), QStringLiteral("Saturday Fair")),
        holiday(3, QDate(2024, 3, 25), QStringLiteral("Holi")),
        holiday(4, QDate(2024, 3, 25), QStringLiteral("Dhulandi")),
    });
    QCOMPARE(rows.at(0).title, "Fri , 26-Jan-2024");
    QCOMPARE(rows.at(0).subtitle, "Republic Day");
    QCOMPARE(rows.at(0).mark, "");
    QCOMPARE(rows.at(1).mark, "Falls on a Saturday");
    QCOMPARE(rows.at(2).mark, "Same day as: Dhulandi");
    QCOMPARE(rows.at(3).mark, "Same day as: Holi");
    QCOMPARE(rows.at(3).id, 4);
}

void TestMasterDataRows::lotSizeMarks_data()
{
    QTest::addColumn<std::optional<QString>>("qty");
    QTest::addColumn<std::optional<QString>>("maxQty");
    QTest::addColumn<QString>("mark");
    QTest::newRow("a multiple") << std::optional<QString>("15") << std::optional<QString>("900") << "";
    QTest::newRow("lot size 0") << std::optional<QString>("0") << std::optional<QString>("900")
                                << "Lot-Size must be above zero";
    QTest::newRow("negative maximum") << std::optional<QString>("25") << std::optional<QString>("-50")
                                      << "Max-Qty must be above zero";
    QTest::newRow("not a multiple") << std::optional<QString>("25") << std::optional<QString>("1810")
                                    << "Max-Qty 1810 is not a multiple of the Lot-Size 25";
    QTest::newRow("not whole numbers") << std::optional<QString>("25.5") << std::optional<QString>()
                                       << "Lot-Size is not a whole number; Max-Qty is empty";
}

void TestMasterDataRows::lotSizeMarks()
{
    QFETCH(std::optional<QString>, qty);
    QFETCH(std::optional<QString>, maxQty);
    QFETCH(QString, mark);
    QCOMPARE(lotSizeMark(qty, maxQty), mark);
}

void TestMasterDataRows::lotSizeTitle()
{
    QCOMPARE(MasterDataRows::lotSizeTitle({1, QStringLiteral("BANKNIFTY"), QStringLiteral("15"), QStringLiteral("900")}),
             "Lot-Size: 15 | MAX Qty : 900");
    QCOMPARE(MasterDataRows::lotSizeTitle({1, std::nullopt, std::nullopt, QStringLiteral("900")}),
             "Lot-Size: - | MAX Qty : 900");
}

QTEST_GUILESS_MAIN(TestMasterDataRows)
#include "tst_masterdatarows.moc"
