// A long user list is decoded into shared blocks of records and texts; each
// record and text must still behave as if it had its own allocation.

#include "models/decode/DataEnvelope.h"
#include "models/decode/RecordError.h"
#include "models/storage/TextBlocks.h"
#include "models/UserDetailsModel.h"

#include <QTest>

using namespace DataEnvelope;

namespace {

// Texts of every kind the blocks treat differently: empty, ASCII of growing
// length (past the per-text limit), non-ASCII, escaped.
QString nameOf(int i)
{
    switch (i % 6) {
    case 0:
        return QString();
    case 1:
        return u"Zoë Kumar %1"_qs.arg(i);
    case 2:
        return QString(i % 400, QLatin1Char('a' + i % 26));
    case 3:
        return u"Say \"hi\" %1"_qs.arg(i);
    case 4:
        return QString(i % 40, QLatin1Char('b')) + u"é"_qs; // non-ASCII after whole runs of ASCII
    default:
        return u"user %1"_qs.arg(i);
    }
}

QByteArray jsonText(const QString &text)
{
    return '"' + text.toUtf8().replace('"', "\\\"") + '"';
}

QByteArray userList(int count)
{
    QByteArray json = R"({"status":true,"data":[)";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ',';
        json += R"({"userId":)" + QByteArray::number(i) + R"(,"Name":)" + jsonText(nameOf(i))
              + R"(,"MobileNo":"98)" + QByteArray::number(i) + R"(","Email":null,"Broker":"Dhan","margin":")"
              + QByteArray::number(i) + R"(.5"})";
    }
    return json + "]}";
}

} // namespace

class TestSharedBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRecordReadsBack()
    {
        const int count = 20000; // many record and text blocks
        const QList<UserDetailsPtr> users = readUserList(userList(count));
        QCOMPARE(users.size(), count);
        for (int i = 0; i < count; ++i) {
            const UserDetailsModel &user = *users[i];
            QCOMPARE(user.userId, i);
            QCOMPARE(user.Name, nameOf(i));
            QVERIFY(!user.Name->isNull()); // an empty text is still a text
            QCOMPARE(user.Name->utf16()[user.Name->size()], u'\0');
            QCOMPARE(user.MobileNo, u"98%1"_qs.arg(i));
            QCOMPARE(user.Email, std::nullopt);
            QCOMPARE(user.Broker, u"Dhan"_qs);
            QCOMPARE(user.margin, i + 0.5);
        }
    }

    void recordsAndTextsOutliveTheList()
    {
        UserDetailsPtr kept;
        QString keptName;
        {
            const QList<UserDetailsPtr> users = readUserList(userList(3000));
            kept = users[2004];
            keptName = *users[1004]->Name;
        }
        QCOMPARE(kept->Name, nameOf(2004));
        QCOMPARE(keptName, nameOf(1004));

        // Changing one text or record leaves its neighbours as they were.
        const QList<UserDetailsPtr> users = readUserList(userList(100));
        users[4]->Name->append(u" edited");
        users[4]->MobileNo->replace(0, 2, u"77"_qs);
        users[5]->margin = -1;
        QCOMPARE(users[4]->Name, nameOf(4) + u" edited"_qs);
        QCOMPARE(users[4]->MobileNo, u"774"_qs);
        QCOMPARE(users[3]->Name, nameOf(3));
        QCOMPARE(users[5]->Name, nameOf(5));
        QCOMPARE(users[5]->MobileNo, u"985"_qs);
        QCOMPARE(users[4]->margin, 4.5);
        QCOMPARE(users[6]->margin, 6.5);
    }

    // Repeated values of a field share one text; past the table's bound
    // (thousands of distinct values) every value still reads back as sent.
    void repeatedTextsShareOneString()
    {
        QByteArray json = R"({"data":[)";
        const int count = 12000;
        const auto firstNameOf = [](int i) { return i % 2 ? u"F%1"_qs.arg(i) : u"F%1"_qs.arg(i % 10); };
        for (int i = 0; i < count; ++i)
            json += QByteArray(i ? "," : "") + R"({"margin":1,"FirstName":)" + jsonText(firstNameOf(i)) + "}";
        const QList<UserDetailsPtr> users = readUserList(json + "]}");
        QCOMPARE(users.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(*users[i]->FirstName, firstNameOf(i));
        QCOMPARE(users[2]->FirstName->constData(), users[22]->FirstName->constData());
        QCOMPARE(users[count - 8]->FirstName->constData(), users[12]->FirstName->constData());
    }

    void loweredAsQtLowersIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ASCII") << u"Ravi KUMAR 42 @Example.COM"_qs;
        QTest::newRow("non-ASCII") << u"ZOË ÄNGSTRÖM"_qs;
        QTest::newRow("dotted capital I") << u"İSTANBUL"_qs;
        QTest::newRow("longer than a shared text") << QString(300, QLatin1Char('Q'));
    }

    void loweredAsQtLowersIt()
    {
        QFETCH(QString, text);
        TextBlocks blocks;
        const QString first = blocks.lowered(text);
        const QString longer = u"Second "_qs + text;
        const QString second = blocks.lowered(longer);
        QCOMPARE(first, text.toLower());
        QCOMPARE(second, longer.toLower());
    }

    void aFailureKeepsNothing()
    {
        QByteArray json = userList(5000);
        json.replace(R"("margin":"4999.5")", R"("margin":"x")");
        QVERIFY_THROWS_EXCEPTION(RecordError, readUserList(json));
    }
};

QTEST_GUILESS_MAIN(TestSharedBlocks)
#include "tst_sharedblocks.moc"
