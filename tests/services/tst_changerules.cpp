// The rules a change passes before it is sent, as other pages reuse them:
// quantities, allocation percentages, company keys and the date findings.
#include "services/changes/ChangeRules.h"

#include <QTest>

using namespace ChangeRules;

// The rules are plain functions that return texts, so each test only compares those: an empty text
// or list means the value passes. Quantities and allocations run once per table row; the others
// work on small lists built in place.
class TestChangeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quantities_data();
    void quantities();
    void allocations_data();
    void allocations();
    void companyKeysIgnoreCaseAndBlanks();
    void dateFindings();
};

// The whole list of problems is compared, so an extra message or another order fails too.
void TestChangeRules::quantities_data()
{
    QTest::addColumn<QString>("lotSize");
    QTest::addColumn<QString>("maxQty");
    QTest::addColumn<QStringList>("problems");
    // 1800 is 72 lots of 25.
    QTest::newRow("a multiple") << "25" << "1800" << QStringList();
    // Just one problem: with a lot of zero there is no remainder to work out, so the multiple rule
    // must stay silent.
    QTest::newRow("zero") << "0" << "1800" << QStringList{"Lot-Size must be above zero"};
    // 1800 divides evenly by 5, so only the sign is at fault.
    QTest::newRow("negative") << "-5" << "1800" << QStringList{"Lot-Size must be above zero"};
    // 72 lots make 1800, which leaves 10 over.
    QTest::newRow("not a multiple") << "25" << "1810"
                                    << QStringList{"Max-Qty 1810 is not a multiple of the Lot-Size 25"};
    // Beyond what 64 bits hold, so it gets a message of its own instead of being called no whole
    // number.
    QTest::newRow("20 digits") << "25" << "99999999999999999999"
                               << QStringList{"Max-Qty has 20 digits: too long for a number"};
    // A leading blank is refused, not trimmed. Both fields are reported together, Lot-Size first.
    QTest::newRow("decimal, leading blank, plus, exponent")
        << "25.5" << " 1800" << QStringList{"Lot-Size is not a whole number", "Max-Qty is not a whole number"};
    QTest::newRow("plus and exponent") << "+25" << "2e3"
                                       << QStringList{"Lot-Size is not a whole number", "Max-Qty is not a whole number"};
    // An empty field gives only this message, with nothing added about multiples.
    QTest::newRow("empty") << "" << "1800" << QStringList{"Lot-Size is empty"};
}

void TestChangeRules::quantities()
{
    QFETCH(QString, lotSize);
    QFETCH(QString, maxQty);
    QFETCH(QStringList, problems);
    QCOMPARE(lotSizeProblems(lotSize, maxQty), problems);
}

void TestChangeRules::allocations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Both ends of the range, 0 and 100, are allowed, and so are leading zeros.
    for (const char *good : {"0", "25", "12.5", "100", "100.0", "007"})
        QTest::newRow(good) << QString::fromLatin1(good) << true;
    // "1e2" would be 100 and in range, so it's the way of writing that is refused, not the value.
    // The empty text can't name its own row, hence "empty".
    for (const char *bad : {"abc", "99999999999999999999", "100.5", "-1", "", " 25", "1e2", "25%", "NaN"})
        QTest::newRow(bad[0] ? bad : "empty") << QString::fromLatin1(bad) << false;
}

void TestChangeRules::allocations()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const QString refusal = allocationRefusal(text, QStringLiteral("Nifty"));
    QCOMPARE(refusal.isEmpty(), accepted);
    // Only the start is compared; the label passed in must lead the message.
    if (!accepted)
        QVERIFY2(refusal.startsWith("Nifty % Allocation must be a number from 0 to 100"), qPrintable(refusal));
}

void TestChangeRules::companyKeysIgnoreCaseAndBlanks()
{
    // Rows 1 and 3 have the same key once case and outer blanks are ignored; row 4 differs by its
    // exchange.
    const QList<CompanyMasterModel> companies{{1, "TCS", "NSE", "Tata Consultancy Services", {}},
                                              {2, "INFY", "NSE", "Infosys", {}},
                                              {3, " tcs ", "nse", "Tata (old row)", {}},
                                              {4, "TCS", "BSE", "Tata on BSE", {}}};
    QCOMPARE(companiesWithKey(companies, " Tcs", "NSE ").size(), 2);
    // The typed symbol is quoted without its blank but in its own case, and the first match in the
    // list is the one named.
    QCOMPARE(duplicateCompanyRefusal(companies, "tcs ", "NSE", std::nullopt),
             "tcs on NSE is already listed: TCS / NSE / Tata Consultancy Services (id 1)");
    // An edited company is no duplicate of itself; another with its key is.
    QCOMPARE(duplicateCompanyRefusal(companies, "INFY", "NSE", 2), "");
    // Row 1 is the one being edited, so row 3 is found. It's shown as stored, which is why there
    // are two blanks on each side of "tcs".
    QCOMPARE(duplicateCompanyRefusal(companies, "TCS", "NSE", 1),
             "TCS on NSE is already listed:  tcs  / nse / Tata (old row) (id 3)");
    QCOMPARE(duplicateCompanyRefusal(companies, "TCS", "XYZ", std::nullopt), "");
}

// The last argument is the id of the record being edited, or nullopt for a new one.
void TestChangeRules::dateFindings()
{
    const QList<HolidayMasterModel> holidays{{11, QDateTime(QDate(2026, 1, 26), QTime(0, 0)), "Republic Day"}};
    // 2026-01-29 18:30 UTC is Friday 30 January in India.
    const QList<ExpirydateMasterModel> expiries{{1, "2026-01-29T18:30:00.000Z", "BANKNIFTY"}};
    QCOMPARE(expiryDateFindings(QDate(2026, 1, 26), "BANKNIFTY", expiries, holidays, std::nullopt),
             QStringList{"Mon 26-Jan-2026 is a holiday (Republic Day)"});
    QCOMPARE(expiryDateFindings(QDate(2026, 1, 24), "BANKNIFTY", expiries, holidays, std::nullopt),
             QStringList{"Sat 24-Jan-2026 is a Saturday"});
    QCOMPARE(expiryDateFindings(QDate(2026, 1, 30), "BANKNIFTY", expiries, holidays, std::nullopt),
             QStringList{"Fri 30-Jan-2026 is already an expiry of BANKNIFTY"});
    // Expiry 1 keeps its own date, so it doesn't clash with itself.
    QCOMPARE(expiryDateFindings(QDate(2026, 1, 30), "BANKNIFTY", expiries, holidays, 1), QStringList());
    // The same day is free for another instrument.
    QCOMPARE(expiryDateFindings(QDate(2026, 1, 30), "NIFTY", expiries, holidays, std::nullopt), QStringList());
    QCOMPARE(holidayDateFindings(QDate(2026, 1, 26), holidays, std::nullopt),
             QStringList{"Mon 26-Jan-2026 is already a holiday (Republic Day)"});
    // Holiday 11 is likewise left out when it is the one edited.
    QCOMPARE(holidayDateFindings(QDate(2026, 1, 26), holidays, 11), QStringList());
    QCOMPARE(holidayDateFindings(QDate(2026, 1, 25), holidays, std::nullopt), QStringList{"Sun 25-Jan-2026 is a Sunday"});
    QCOMPARE(saveAnywayText({"Mon 26-Jan-2026 is a holiday (Republic Day)"}),
             "Mon 26-Jan-2026 is a holiday (Republic Day). Save anyway?");
}

QTEST_GUILESS_MAIN(TestChangeRules)
#include "tst_changerules.moc"
