/*
 * Checks the texts and tones that UserCardText::of builds from a user record and a given time.
 * Tests typically start from sampleUser(), change the field in question and compare the matching
 * parts of the card; the _data functions supply the rows for the test of the same name. The
 * current time is passed in as kNow, so no result depends on the day the tests run.
 */
#include "services/text/UserCardText.h"

#include <QTest>

namespace {

const Tone kGreen = Tone::Good;
const Tone kRed = Tone::Bad;
// The rows below are placed around this moment: the subscription rows lie one minute to either
// side of it, and the last-login rows lie on its date or the day before. Changing it means working
// out those rows again.
const QDateTime kNow(QDate(2025, 1, 10), QTime(14, 5, 9)); // local time

// A text of the record as the card shows it: between FIRST STRONG ISOLATE
// and POP DIRECTIONAL ISOLATE.
QString isolated(const QString &text)
{
    // The pair keeps right-to-left text in a record from reordering the label next to it. An empty
    // text would still get both marks here, so expectations for absent fields use a plain empty
    // string instead.
    return u'\u2068' + text + u'\u2069';
}

// Leaves islocal, DeviceId, LastLogin, SubscriptionDate and the instrument fields unset, so a test
// that needs one sets it itself.
UserDetailsModel sampleUser()
{
    UserDetailsModel user;
    user.userId = 7;
    user.Name = QStringLiteral("Ramesh Kumar");
    user.Broker = QStringLiteral("Zerodha");
    user.InvestLimit = QStringLiteral("50000");
    user.MobileNo = QStringLiteral("9876543210");
    user.LoginId = QStringLiteral("RK01");
    user.margin = 1234.5;
    return user;
}

} // namespace

// The card's texts and colours as the operator reads them.
class TestUserCardText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void margin_data();
    void margin();
    void lines();
    void directionControls_data();
    void directionControls();
    void instruments();
    void deviceId_data();
    void deviceId();
    void lastLogin_data();
    void lastLogin();
    void subscription_data();
    void subscription();
};

void TestUserCardText::margin_data()
{
    QTest::addColumn<double>("margin");
    QTest::addColumn<QString>("shown");
    QTest::newRow("half up") << 1234.5 << "1235";
    // Tells rounding half away from zero from rounding half to even, which would give 2.
    QTest::newRow("two and a half") << 2.5 << "3";
    QTest::newRow("below half") << 2.49 << "2";
    QTest::newRow("negative half away from zero") << -2.5 << "-3";
    // Rounding -0.4 as a floating-point number gives negative zero, which could be printed with
    // its sign.
    QTest::newRow("small negative is zero, not -0") << -0.4 << "0";
    // Lies beyond the 32-bit integer range, so the rounded value has to be held in something
    // wider.
    QTest::newRow("large") << 12345678901.5 << "12345678902";
}

void TestUserCardText::margin()
{
    QFETCH(double, margin);
    QFETCH(QString, shown);
    UserDetailsModel user = sampleUser();
    user.margin = margin;
    // Only the limit is isolated, being text from the record; the margin is a number formatted by
    // the card.
    QCOMPARE(UserCardText::of(user, kNow).marginLimit,
             QStringLiteral("Margin / Limit : ") + shown + " / " + isolated("50000"));
}

void TestUserCardText::lines()
{
    UserDetailsModel user = sampleUser();
    UserCardText card = UserCardText::of(user, kNow);
    QCOMPARE(card.name, isolated("Ramesh Kumar"));
    QCOMPARE(card.broker, isolated("Zerodha"));
    QCOMPARE(card.mobileNo, isolated("9876543210"));
    QCOMPARE(card.loginId, "Login Id : " + isolated("RK01"));
    // islocal is still unset here, and absent reads the same as 0.
    QCOMPARE(card.locationLabel + card.location, "Trade Location : On Server");
    QCOMPARE(card.deviceLabel, "Login Device : ");

    user.islocal = 1;
    QCOMPARE(UserCardText::of(user, kNow).location, "On Local");
    user.islocal = 0;
    QCOMPARE(UserCardText::of(user, kNow).location, "On Server");

    // Absent texts show as empty text, with nothing around it.
    UserDetailsModel bare;
    card = UserCardText::of(bare, kNow);
    QCOMPARE(card.name, QString());
    // A default record still shows a margin of 0, while the missing limit leaves nothing after the
    // slash.
    QCOMPARE(card.marginLimit, "Margin / Limit : 0 / ");
    QCOMPARE(card.loginId, "Login Id : ");
    QCOMPARE(card.lastLogin, "Last Login : ");
    QCOMPARE(card.deviceId, QString());
}

void TestUserCardText::directionControls_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right-to-left override") << u"\u202Egnp.exe"_qs << u"gnp.exe"_qs;
    // Together with the override in the row above, this covers all the embedding, override and
    // isolate controls, U+202A to U+202E and U+2066 to U+2069. Only the letters a, b and c remain.
    QTest::newRow("embeddings and isolates") << u"\u202Aa\u202B\u202Cb\u202D\u2066c\u2067\u2068\u2069"_qs << u"abc"_qs;
    // Hebrew letters have a direction of their own but are not controls, so they must survive.
    QTest::newRow("right-to-left letters stay") << u"\u05D0\u05D1 12"_qs << u"\u05D0\u05D1 12"_qs;
}

// A login id's own direction controls are dropped: it reads as written and
// cannot turn the words around it.
void TestUserCardText::directionControls()
{
    QFETCH(QString, loginId);
    QFETCH(QString, shown);
    UserDetailsModel user = sampleUser();
    user.LoginId = loginId;
    QCOMPARE(UserCardText::of(user, kNow).loginId, "Login Id : " + isolated(shown));
}

// Gives each of the five instruments a different mix of percentage and switch, so one card covers
// the absent, empty, unreadable and ordinary cases.
void TestUserCardText::instruments()
{
    UserDetailsModel user = sampleUser();
    // An absent percentage shows as 0, whereas NIFTYFIN below is present but empty and shows
    // nothing before the percent sign. Text that is no number, such as "abc", is shown as it
    // stands.
    user.BANKNIFTY.reset();
    user.NIFTY = QStringLiteral("25");
    user.NIFTYFIN = QString();
    user.MIDCAP = QStringLiteral("abc");
    user.EQUITY = QStringLiteral("100");
    user.isAuto = 1;
    user.isNiftyOn = 0;
    user.isFinNiftyOn.reset();
    user.isMidCapOn = 2; // only 1 is on
    user.isEquityOn = 1;

    const UserCardText card = UserCardText::of(user, kNow);
    const QStringList labels{"BANKNIFTY", "NIFTY", "FINNIFTY", "MIDCAP", "Equity"};
    const QStringList percents{isolated("0") + " %", isolated("25") + " %", " %", isolated("abc") + " %",
                               isolated("100") + " %"};
    const QStringList onOff{"ON ", "OFF ", "OFF ", "OFF ", "ON "};
    const QList<Tone> colours{kGreen, kRed, kRed, kRed, kGreen};
    // The expected lists are matched by position, so their order is also the order the card must
    // keep.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(card.instruments[i].label, labels[i]);
        QCOMPARE(card.instruments[i].percent, percents[i]);
        QCOMPARE(card.instruments[i].onOff, onOff[i]);
        QCOMPARE(card.instruments[i].onOffTone, colours[i]);
    }
}

void TestUserCardText::deviceId_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QString>("shown");
    QTest::newRow("braces") << "{A1-B2}" << "A1-B2";
    // Braces go wherever they stand, not just as an outer pair.
    QTest::newRow("inner and repeated") << "{{a}b{c}}" << "abc";
    QTest::newRow("plain") << "XYZ" << "XYZ";
}

void TestUserCardText::deviceId()
{
    QFETCH(QString, deviceId);
    QFETCH(QString, shown);
    UserDetailsModel user = sampleUser();
    user.DeviceId = deviceId;
    QCOMPARE(UserCardText::of(user, kNow).deviceId, isolated(shown));
}

void TestUserCardText::lastLogin_data()
{
    QTest::addColumn<QString>("lastLogin");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Tone>("colour");
    // The text moves on 5 h 30 min; the colour tests the date as read.
    QTest::newRow("evening today reads as tomorrow, green") << "2025-01-10 20:00:00" << "11-Jan-2025 01:30:00 AM"
                                                            << kGreen;
    // 03:00 plus 5 h 30 min gives 08:30. The trailing Z makes no difference to the shift: the row
    // above has none and moves by the same amount.
    QTest::newRow("UTC instant today") << "2025-01-10T03:00:00.000Z" << "10-Jan-2025 08:30:00 AM" << kGreen;
    QTest::newRow("late yesterday shifts into today, still red") << "2025-01-09T22:00:00Z"
                                                                 << "10-Jan-2025 03:30:00 AM" << kRed;
    // An unreadable login leaves only the label and counts as not today.
    QTest::newRow("not a date") << "yesterday" << "" << kRed;
}

void TestUserCardText::lastLogin()
{
    QFETCH(QString, lastLogin);
    QFETCH(QString, shown);
    QFETCH(Tone, colour);
    UserDetailsModel user = sampleUser();
    user.LastLogin = lastLogin;
    const UserCardText card = UserCardText::of(user, kNow);
    QCOMPARE(card.lastLogin, "Last Login : " + shown);
    QCOMPARE(card.lastLoginTone, colour);
}

void TestUserCardText::subscription_data()
{
    // A variant can be null, which lets a row say that the field is absent; a string column could
    // not tell that from an empty text.
    QTest::addColumn<QVariant>("subscription"); // null: absent
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Tone>("colour");
    // The tone compares the time as well as the date: 14:06:09 is after 14:05:09 and runs, while
    // 14:04:09 on the same day has ended.
    QTest::newRow("a minute ahead runs") << QVariant("2025-01-10 14:06:09") << "10-Jan-2025" << kGreen;
    QTest::newRow("a minute ago has ended") << QVariant("2025-01-10 14:04:09") << "10-Jan-2025" << kRed;
    QTest::newRow("next year") << QVariant("2026-03-31T00:00:00.000Z") << "31-Mar-2026" << kGreen;
    // Absent or unreadable: today's date, and not counted as running.
    QTest::newRow("absent") << QVariant() << "10-Jan-2025" << kRed;
    QTest::newRow("unreadable") << QVariant("31/03/2026") << "10-Jan-2025" << kRed;
}

void TestUserCardText::subscription()
{
    QFETCH(QVariant, subscription);
    QFETCH(QString, shown);
    QFETCH(Tone, colour);
    UserDetailsModel user = sampleUser();
    // For a null variant the field stays unset, so the absent case is really tested.
    if (!subscription.isNull())
        user.SubscriptionDate = subscription.toString();
    const UserCardText card = UserCardText::of(user, kNow);
    QCOMPARE(card.subscriptionDate, "Subscription Date : " + shown);
    QCOMPARE(card.subscriptionTone, colour);
    // The status takes the same tone as the subscription in every row.
    QCOMPARE(card.statusTone, colour);
}

QTEST_GUILESS_MAIN(TestUserCardText)
#include "tst_usercardtext.moc"
