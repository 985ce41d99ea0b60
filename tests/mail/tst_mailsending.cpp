/*
 * Drives a mail provider from recipients and composer through sending, then compares what a local
 * server process stored with what was asked. Each test starts its own server, builds a provider
 * from settings made for that server, fills in recipients and content, and runs the sending to its
 * end before checking. Results are read from three places that have to agree: the send log for the
 * state of each recipient, the scripted prompts for what the user was told, and the server's
 * journal and stored messages for what went over the connection. The cases cover refused
 * recipients, failed logins, lost connections, retries and two sendings that overlap.
 */
#include "MailFixture.h"
#include "MailServerProcess.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/MyMailProvider.h"

#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using UserFixtures::user;

namespace {

// Starts from the fixture user for the id, so the id also decides the other fields that tests rely
// on: id 3 comes out with login LOGIN3 and margin 1003.0. The surname Rao goes only into the full
// name, which is what log lines show ("B Rao"), while FirstName holds the bare first name for the
// placeholder. The result is shared, so a test can still change or clear a field afterwards.
UserDetailsPtr mailUser(qint64 id, const QString &firstName, const QString &email)
{
    auto u = std::make_shared<UserDetailsModel>(user(id, firstName + QStringLiteral(" Rao")));
    u->FirstName = firstName;
    u->Email = email;
    return u;
}

// Turns a JSON array from the server's report into a list that QCOMPARE can print. A key that is
// absent gives an empty array and so an empty list, which makes the comparison fail instead of
// stopping the test program. A value that is not a string becomes an empty string.
QStringList texts(const QJsonArray &array)
{
    QStringList list;
    for (const QJsonValue &value : array)
        list.append(value.toString());
    return list;
}

// Keeps the order in which the notices were shown, since the tests compare whole sequences. The
// severity is dropped here; a test that cares about it reads the notice itself.
QStringList noticeTexts(const ScriptedPrompts &prompts)
{
    QStringList list;
    for (const auto &notice : prompts.notices)
        list.append(notice.text);
    return list;
}

// One state per log entry, in log order, so a single comparison checks both the number of entries
// and the outcome of each.
QList<SendLog::State> states(const SendLog &log)
{
    QList<SendLog::State> list;
    for (const auto &entry : log.entries())
        list.append(entry.state);
    return list;
}

const auto Sent = SendLog::State::Sent;
const auto Failed = SendLog::State::Failed;

} // namespace

// Sending through the demo mail server (STARTTLS and AUTH required); what it
// stored is parsed back with Python's email package.
class TestMailSending : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so notices,
    // confirmations and unused answers from one run cannot reach the next. The object is assigned
    // to, not replaced, so its address stays the same; the providers that hold that address are
    // locals of the tests and are gone by then.
    void init() { m_prompts = ScriptedPrompts(); }
    void personalisedMailToThreeUsers();
    void typedAddressesGetOneMessage();
    void longLinesArriveWhole_data();
    void longLinesArriveWhole();
    void wrongPasswordFailsEveryMessageWithTheServersReason();
    void refusedRecipientFailsAloneOnTheSameConnection();
    void typedAddressesWithOneRefusedReachTheOthers();
    void unsafeServerGetsNoLoginAndNoMessage_data();
    void unsafeServerGetsNoLoginAndNoMessage();
    void nothingIsSentWithoutARecipient();
    void sendMailAsksWithTheCount_data();
    void sendMailAsksWithTheCount();
    void previewIsWhatGoesOut();
    void lineBreakInAnAddressIsRefusedBeforeAnythingIsSent();
    void lostConnectionFailsTheRestAndRetrySendsThemOnce();
    void unreadableAttachmentFailsTheMessages();
    void messageThatMayHaveArrivedIsNotSentAgain();
    void newSendingWhileOneRunsKeepsBothApart();

private:
    // Unlike the prompts, this is not reset between tests. Each test calls forServer() with its
    // own server and the password it wants to log in with.
    MailSettingsFolder m_settings;
    // Stands in for the user: it records notices and confirmations and hands out the answers
    // queued in confirmAnswers.
    ScriptedPrompts m_prompts;
};

// Sends one HTML template to three ticked users and checks each stored message field by field.
// Besides the placeholders it covers non-ASCII text in the subject and in a file name, and
// attachments that have to come back byte for byte.
void TestMailSending::personalisedMailToThreeUsers()
{
    // The server is declared before the provider, so it is destroyed after it and is still running
    // while the provider is torn down. The other tests keep the same order.
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    QTemporaryDir files;
    const QByteArray binary = QByteArray("%PDF-1.4\x00\xff\xfe\r\n.\r\nbinary", 27) + QByteArray(70000, '\x80');
    const QByteArray sheet("name,margin\nAsha,2500\n");
    const QString pdfPath = files.filePath(QStringLiteral("Rapport d'été ₹.pdf"));
    const QString csvPath = files.filePath(QStringLiteral("margins.csv"));
    // Each QFile is destroyed at the end of its pass, which closes it and flushes its buffer. Both
    // attachments are therefore complete on disk before the sending reads them.
    for (const auto &[path, bytes] : {std::pair{pdfPath, binary}, std::pair{csvPath, sheet}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    const QList<UserDetailsPtr> users{mailUser(1, QStringLiteral("Asha"), QStringLiteral("asha@example.test")),
                                      mailUser(2, QStringLiteral("Bhavin"), QStringLiteral("bhavin@example.test")),
                                      mailUser(3, QStringLiteral("Chitra"), QStringLiteral("chitra@example.test"))};
    // Leaves the first name without a value, not merely empty. The placeholder then has to turn
    // into nothing, which gives "Dear ," in Chitra's message.
    users[2]->FirstName.reset();
    mail.recipients().updateUserList(users);
    // Ticked in a different order from the user list (1, 2, 3), so the expectations below show
    // that messages go out in the order of ticking: Chitra, Asha, Bhavin.
    for (qint64 id : {3, 1, 2})
        mail.recipients().addSelectedUser(id);
    mail.composer().setSubject(QStringLiteral("Grüße — margin report ₹"));
    // Two placeholders share a beginning: user.NIFTY is also the start of user.NIFTYFIN. If the
    // shorter one were replaced first, the longer one would come out as "25FIN" instead of 10.
    // User.Name with a capital U matches no placeholder and has to stay as written.
    mail.composer().setContent(QStringLiteral("<p>Dear user.FirstName, login user.LoginId, margin user.margin,"
                                   " NIFTYFIN user.NIFTYFIN % and NIFTY user.NIFTY %. User.Name stays.</p>"));
    mail.composer().updateContentType(MailComposer::ContentType::HTML);
    mail.composer().updateAttachmentFiles({{pdfPath, QStringLiteral("Rapport d'été ₹.pdf")},
                                {csvPath, QStringLiteral("margins.csv")}});

    runTask(mail.sending().sendMail());

    QCOMPARE(noticeTexts(m_prompts), (QStringList{QStringLiteral("Email send to chitra@example.test"),
                                                  QStringLiteral("Email send to asha@example.test"),
                                                  QStringLiteral("Email send to bhavin@example.test")}));
    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Sent, Sent}));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 3);
    // Three messages over one connection: the login is done once and reused, not repeated for each
    // user.
    QCOMPARE(server.journal().count(QStringLiteral("connect")), 1);
    const QStringList expectedTo{QStringLiteral("chitra@example.test"), QStringLiteral("asha@example.test"),
                                 QStringLiteral("bhavin@example.test")};
    const QStringList expectedBody{
        QStringLiteral("<p>Dear , login LOGIN3, margin 1003.0, NIFTYFIN 10 % and NIFTY 25 %. User.Name stays.</p>"),
        QStringLiteral("<p>Dear Asha, login LOGIN1, margin 1001.0, NIFTYFIN 10 % and NIFTY 25 %. User.Name stays.</p>"),
        QStringLiteral("<p>Dear Bhavin, login LOGIN2, margin 1002.0, NIFTYFIN 10 % and NIFTY 25 %. User.Name stays.</p>")};
    // The server stores messages in the order they arrive, so index i stands for the same user in
    // the stored list, expectedTo and expectedBody.
    for (int i = 0; i < 3; ++i) {
        const QJsonObject message = stored.at(i).toObject();
        // The envelope is what the server was told to deliver to, and the To header is what the
        // reader sees. Both must name this one user, or the recipients of a personalised sending
        // would learn of each other.
        QCOMPARE(texts(message[u"envelopeTo"].toArray()), QStringList{expectedTo.at(i)});
        QCOMPARE(texts(message[u"to"].toArray()), QStringList{expectedTo.at(i)});
        QCOMPARE(message[u"from"].toString(), server.user());
        QCOMPARE(message[u"subject"].toString(), QStringLiteral("Grüße — margin report ₹"));
        // The date and message id differ from run to run, so only their presence and the opening
        // bracket of the id are checked.
        QVERIFY(!message[u"date"].toString().isEmpty());
        QVERIFY(message[u"messageId"].toString().startsWith(u'<'));
        QCOMPARE(message[u"mimeVersion"].toString(), QStringLiteral("1.0"));
        QCOMPARE(texts(message[u"html"].toArray()), QStringList{expectedBody.at(i)});
        QVERIFY(message[u"text"].toArray().isEmpty());
        const QJsonArray attachments = message[u"attachments"].toArray();
        QCOMPARE(attachments.size(), 2);
        QCOMPARE(attachments[0][u"name"].toString(), QStringLiteral("Rapport d'été ₹.pdf"));
        QCOMPARE(attachments[0][u"type"].toString(), QStringLiteral("application/pdf"));
        QCOMPARE(QByteArray::fromBase64(attachments[0][u"bytes"].toString().toLatin1()), binary);
        QCOMPARE(attachments[1][u"name"].toString(), QStringLiteral("margins.csv"));
        // Even a plain text attachment has to travel as base64. As ordinary text its line breaks
        // could be altered on the way, and the byte comparison below would fail.
        QCOMPARE(attachments[1][u"encoding"].toString(), QStringLiteral("base64"));
        QCOMPARE(QByteArray::fromBase64(attachments[1][u"bytes"].toString().toLatin1()), sheet);
    }
}

// With typed addresses there is one message for everybody, yet the log still has an entry per
// address: one stored message, two Sent states. Placeholders are left alone, because there is no
// user to take values from.
void TestMailSending::typedAddressesGetOneMessage()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    // The doubled comma and the trailing one produce empty entries, which have to be dropped: two
    // addresses remain, not four.
    mail.recipients().updateCustomEmails(QStringLiteral("one@example.test,,two@example.test,"));
    mail.composer().setSubject(QStringLiteral("Holiday notice"));
    // A line holding only a dot marks the end of the message in SMTP, so it has to be escaped when
    // sent, or the text would be cut off after the first line. The content ends with a line break,
    // so it can be compared as it is.
    const QString content = QStringLiteral("Markets closed on Friday.\n.\nuser.Name is not filled here.\n");
    mail.composer().setContent(content);

    runTask(mail.sending().sendMailUsingCustomEmails());

    QCOMPARE(noticeTexts(m_prompts), QStringList{QStringLiteral("Email sent successfully")});
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 1);
    const QJsonObject message = stored.at(0).toObject();
    const QStringList both{QStringLiteral("one@example.test"), QStringLiteral("two@example.test")};
    QCOMPARE(texts(message[u"envelopeTo"].toArray()), both);
    QCOMPARE(texts(message[u"to"].toArray()), both);
    QCOMPARE(texts(message[u"text"].toArray()), QStringList{content});
    QVERIFY(message[u"html"].toArray().isEmpty());
    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Sent}));
}

// SMTP allows at most 998 bytes of text on a line, and all three rows go beyond that. The body
// therefore has to be encoded or folded in a way that the reader undoes without a trace.
void TestMailSending::longLinesArriveWhole_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("content");
    QTest::newRow("HTML, 100 KB on one line") << true << QStringLiteral("<p>") + QString(100 * 1024, u'x') + QStringLiteral("</p>");
    QTest::newRow("plain, 2,000 characters") << false << QString(2000, u'y');
    // The character U+05D0 takes two bytes in UTF-8, so 3,000 characters are 6,000 bytes. This row
    // also shows that breaking the encoded text into lines does not damage a character.
    QTest::newRow("right-to-left, 3,000 characters") << false << QString(3000, QChar(0x05D0));
}

void TestMailSending::longLinesArriveWhole()
{
    QFETCH(bool, html);
    QFETCH(QString, content);
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateCustomEmails(QStringLiteral("one@example.test,"));
    mail.composer().setContent(content);
    mail.composer().updateContentType(html ? MailComposer::ContentType::HTML : MailComposer::ContentType::Normal);

    runTask(mail.sending().sendMailUsingCustomEmails());

    QCOMPARE(states(mail.sending().sendLog()), QList<SendLog::State>{Sent});
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 1);
    // value(0) gives an empty string when no part of the expected type arrived, so a message sent
    // with the wrong content type fails the comparison below and does not cause an index error.
    QString body = texts(stored[0][html ? u"html" : u"text"].toArray()).value(0);
    // None of the rows ends with a line break, but the transfer may add one at the end. Just one
    // is removed, so a second would still be noticed.
    if (body.endsWith(u'\n'))
        body.chop(1);
    QCOMPARE(body, content);
}

// A refused login concerns the whole connection, yet each user gets a failed entry and a notice of
// their own. The failures are not permanent, which is what lets the retry further down pick them
// up.
void TestMailSending::wrongPasswordFailsEveryMessageWithTheServersReason()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, QStringLiteral("not-the-password")));
    mail.recipients().updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test"))});
    mail.recipients().selectAllUsers();
    mail.composer().setContent(QStringLiteral("Hello"));

    runTask(mail.sending().sendMail());

    const QStringList notices = noticeTexts(m_prompts);
    QCOMPARE(notices.size(), 2);
    // Only the start is compared, up to the reply code 535 with which a server rejects the
    // credentials; the wording after it belongs to the server.
    for (const QString &notice : notices)
        QVERIFY2(notice.startsWith(QStringLiteral("Error ouccured The mail server refused the login (535")),
                 qPrintable(notice));
    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Failed, Failed}));
    QVERIFY(server.messages().isEmpty());

    // The right password, then Retry failed: each message arrives once.
    QVERIFY(runTask(mail.settings().storeSharePreference(SharedPrefKeys::adminPassword, server.password())));
    // The same provider object is used again, so the retry has to work with the password stored a
    // moment ago and not with the one from the first attempt. Both entries change from Failed to
    // Sent in place, and no new ones are added.
    runTask(mail.sending().retryFailed());
    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Sent}));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(texts(stored[0][u"envelopeTo"].toArray()), QStringList{QStringLiteral("a@example.test")});
    QCOMPARE(texts(stored[1][u"envelopeTo"].toArray()), QStringList{QStringLiteral("b@example.test")});
    // The password never reaches the log or a notice.
    for (const QString &notice : noticeTexts(m_prompts))
        QVERIFY(!notice.contains(server.password()) && !notice.contains(QStringLiteral("not-the-password")));
}

// Two kinds of refusal among four users: b gets a 550, which is final, and d gets a 451, which
// asks the client to try later. Neither may stop the messages to a and c, and only d may be tried
// again.
void TestMailSending::refusedRecipientFailsAloneOnTheSameConnection()
{
    MailServerProcess::Options options;
    options.refuseRecipients = QStringList{QStringLiteral("b@example.test")};
    options.deferRecipients = QStringList{QStringLiteral("d@example.test")};
    MailServerProcess server(options);
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test")),
                                              mailUser(3, QStringLiteral("C"), QStringLiteral("c@example.test")),
                                              mailUser(4, QStringLiteral("D"), QStringLiteral("d@example.test"))});
    mail.recipients().selectAllUsers();
    mail.composer().setContent(QStringLiteral("Hello user.FirstName"));

    runTask(mail.sending().sendMail());

    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Failed, Sent, Failed}));
    const auto &entries = mail.sending().sendLog().entries();
    // The reason is the server's reply word for word. Its first digit decides the permanent flag:
    // 5 sets it, 4 leaves it clear.
    QCOMPARE(entries[1].reason, QStringLiteral("550 5.1.1 <b@example.test>: recipient refused"));
    QVERIFY(entries[1].permanent);
    QCOMPARE(entries[3].reason, QStringLiteral("451 4.3.0 <d@example.test>: try again later"));
    QVERIFY(!entries[3].permanent);
    QCOMPARE(SendLog::lineText(entries[1]),
             QStringLiteral("B Rao <b@example.test> \u2014 failed (permanent): 550 5.1.1 <b@example.test>: recipient refused"));
    QCOMPARE(noticeTexts(m_prompts).at(1), QStringLiteral("Error ouccured 550 5.1.1 <b@example.test>: recipient refused"));
    QCOMPARE(server.messages().size(), 2);
    // One connection; each refused recipient is followed by RSET on it.
    QStringList journal = server.journal();
    QCOMPARE(journal.count(QStringLiteral("connect")), 1);
    QCOMPARE(journal.count(QStringLiteral("RSET")), 2);
    // The count checked above guarantees that RSET is in the list. Without it indexOf() would give
    // -1, and at() would be called with -2.
    QCOMPARE(journal.at(journal.indexOf(QStringLiteral("RSET")) - 1), QStringLiteral("RCPT"));

    // Retry sends only to the deferred one; the refused one is not asked again.
    m_prompts.notices.clear();
    runTask(mail.sending().retryFailed());
    QCOMPARE(noticeTexts(m_prompts), QStringList{QStringLiteral("Error ouccured 451 4.3.0 <d@example.test>: try again later")});
    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Failed, Sent, Failed}));
    // The retried entry is counted again in place, so the total stays at 4 of 4 and does not grow
    // to 5.
    QCOMPARE(mail.sending().sendLog().done(), 4);
    QCOMPARE(mail.sending().sendLog().progressText(), QStringLiteral("4 of 4 \u00b7 2 failed"));
    // The old size is used before the variable is overwritten, so mid() skips the commands of the
    // first sending and leaves only those of the retry. The single RCPT counted next is the one
    // for d.
    journal = server.journal().mid(journal.size());
    QCOMPARE(journal.count(QStringLiteral("RCPT")), 1);
    QCOMPARE(server.messages().size(), 2);
}

// The typed addresses share one message, so a refused one must be left out without dropping the
// message for the others. The user gets a notice for the refused address and then a summary, 2 of
// 3.
void TestMailSending::typedAddressesWithOneRefusedReachTheOthers()
{
    MailServerProcess::Options options;
    options.refuseRecipients = QStringList{QStringLiteral("refuse@example.test")};
    MailServerProcess server(options);
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateCustomEmails(QStringLiteral("good@example.test,refuse@example.test,other@example.test,"));
    mail.composer().setContent(QStringLiteral("Markets closed"));

    runTask(mail.sending().sendMailUsingCustomEmails());

    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Failed, Sent}));
    QCOMPARE(mail.sending().sendLog().entries()[1].reason, QStringLiteral("550 5.1.1 <refuse@example.test>: recipient refused"));
    QCOMPARE(noticeTexts(m_prompts), (QStringList{QStringLiteral("Error ouccured 550 5.1.1 <refuse@example.test>: recipient refused"),
                                                 QStringLiteral("Email sent to 2 of 3 addresses")}));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(texts(stored[0][u"envelopeTo"].toArray()),
             (QStringList{QStringLiteral("good@example.test"), QStringLiteral("other@example.test")}));
}

// Each row breaks exactly one condition for a secure connection and keeps the other two in order,
// so a failing row points to a single cause. The reason is a fragment that has to occur in the
// error text.
void TestMailSending::unsafeServerGetsNoLoginAndNoMessage_data()
{
    QTest::addColumn<bool>("noStartTls");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("otherHost");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no STARTTLS offered") << true << true << false << "does not offer STARTTLS";
    QTest::newRow("certificate of an unknown authority") << false << false << false << "certificate";
    QTest::newRow("certificate for another host") << false << true << true << "certificate";
}

// The sending has to stop before the login, since the password must not go over a connection that
// is unencrypted or whose certificate does not hold.
void TestMailSending::unsafeServerGetsNoLoginAndNoMessage()
{
    QFETCH(bool, noStartTls);
    QFETCH(bool, trusted);
    QFETCH(bool, otherHost);
    QFETCH(QString, reason);
    MailServerProcess::Options options;
    options.noStartTls = noStartTls;
    options.trusted = trusted;
    options.certifiedForOtherHost = otherHost;
    MailServerProcess server(options);
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateCustomEmails(QStringLiteral("one@example.test,two@example.test,"));

    runTask(mail.sending().sendMailUsingCustomEmails());

    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Failed, Failed}));
    QVERIFY2(mail.sending().sendLog().entries()[0].reason.contains(reason), qPrintable(mail.sending().sendLog().entries()[0].reason));
    QVERIFY2(noticeTexts(m_prompts).at(0).contains(reason), qPrintable(noticeTexts(m_prompts).at(0)));
    const QStringList journal = server.journal();
    // The journal may well hold a connect and the opening commands, so it is not expected to be
    // empty. What must be missing is AUTH, which would carry the password, and MAIL, which would
    // begin a message.
    QVERIFY2(!journal.contains(QStringLiteral("AUTH")) && !journal.contains(QStringLiteral("MAIL")),
             qPrintable(journal.join(u' ')));
    QVERIFY(server.messages().isEmpty());
}

// Covers the two ways to have nobody to write to: nothing chosen at all, and a ticked user who has
// no address. They end differently, the first with a warning and the second with a Skipped entry
// in the log.
void TestMailSending::nothingIsSentWithoutARecipient()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    auto noAddress = mailUser(1, QStringLiteral("Asha"), QString());
    // mailUser() has just assigned the field, so it is cleared again here to get a user with no
    // address value at all.
    noAddress->Email.reset();
    mail.recipients().updateUserList(QList<UserDetailsPtr>{noAddress});

    // Nothing ticked, nothing typed: no question, no connection.
    runTask(mail.sending().sendChosen());
    QVERIFY(m_prompts.confirmations.isEmpty());
    QCOMPARE(noticeTexts(m_prompts),
             QStringList{QStringLiteral("Nothing was sent: No recipient: tick users in the list or type addresses in To")});
    QCOMPARE(m_prompts.notices[0].severity, Severity::Warning);

    // A ticked user without an address is skipped, never "sent".
    m_prompts.notices.clear();
    mail.recipients().selectAllUsers();
    QCOMPARE(mail.recipients().sendingPlan().description,
             QStringLiteral("Personalised: 1 ticked user, 1 without an e-mail address (skipped)"));
    runTask(mail.sending().sendChosen());
    QVERIFY(m_prompts.confirmations.isEmpty()); // nothing to ask about
    QCOMPARE(states(mail.sending().sendLog()), QList<SendLog::State>{SendLog::State::Skipped});
    QCOMPARE(SendLog::lineText(mail.sending().sendLog().entries()[0]), QStringLiteral("Asha Rao \u2014 skipped: no e-mail address"));
    QCOMPARE(noticeTexts(m_prompts), QStringList{QStringLiteral("Not sent to Asha Rao: no e-mail address")});
    // The journal would hold at least a connect if the server had been contacted, so an empty one
    // covers both sendings above.
    QVERIFY(server.journal().isEmpty());
}

// Here messages is the number the server should have stored, not the number of addresses: two
// typed addresses still make one message. Ticked users take precedence, so in the third row the
// typed address is neither asked about nor used.
void TestMailSending::sendMailAsksWithTheCount_data()
{
    QTest::addColumn<int>("ticked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("messages");
    QTest::newRow("three ticked") << 3 << "" << "Personalised: 3 ticked users" << "Send 3 personalised messages?" << 3;
    QTest::newRow("one without an address")
        << 4 << "" << "Personalised: 4 ticked users, 1 without an e-mail address (skipped)"
        << "Send 3 personalised messages?" << 3;
    QTest::newRow("ticked wins over typed")
        << 2 << "t@example.test," << "Personalised: 2 ticked users (the addresses in To are not used)"
        << "Send 2 personalised messages?" << 2;
    QTest::newRow("typed") << 0 << "t@example.test,u@example.test," << "One message to 2 typed addresses"
                           << "Send one message to 2 typed addresses?" << 1;
}

void TestMailSending::sendMailAsksWithTheCount()
{
    QFETCH(int, ticked);
    QFETCH(QString, typed);
    QFETCH(QString, plan);
    QFETCH(QString, question);
    QFETCH(int, messages);
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    // The fourth user's address is a single space, which has to count as no address. That is why 4
    // ticked users lead to a question about 3 messages.
    mail.recipients().updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test")),
                                              mailUser(3, QStringLiteral("C"), QStringLiteral("c@example.test")),
                                              mailUser(4, QStringLiteral("D"), QStringLiteral(" "))});
    // Ticks the users with ids 1 up to ticked. With 0 the loop does nothing, and the typed
    // addresses come into play.
    for (int id = 1; id <= ticked; ++id)
        mail.recipients().addSelectedUser(id);
    mail.recipients().updateCustomEmails(typed);
    QCOMPARE(mail.recipients().sendingPlan().description, plan);

    // "No" sends nothing; "Yes" sends what was asked.
    m_prompts.confirmAnswers << false << true;
    // Takes the first queued answer, No. The journal must then be empty, so the question has to
    // come before the connection is made and not merely before the first message.
    runTask(mail.sending().sendChosen());
    QVERIFY(server.journal().isEmpty());
    runTask(mail.sending().sendChosen());
    QCOMPARE(m_prompts.confirmations.size(), 2);
    // Index 1 is the question from the second run, the one answered with Yes.
    QCOMPARE(m_prompts.confirmations.at(1).text, question);
    QCOMPARE(server.messages().size(), messages);
}

// Takes each preview before the matching sending and compares it with what the server stored, so
// the preview and the sent message have to be built in the same way.
void TestMailSending::previewIsWhatGoesOut()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    // The name holds characters that mean something in HTML. In an HTML message the filled-in
    // value has to be escaped, here to "Asha &lt;&amp;&gt;", while the tags of the template itself
    // stay as they are.
    auto asha = mailUser(1, QStringLiteral("Asha <&>"), QStringLiteral("asha@example.test"));
    // Large enough to show the number format: the margin has to read 300000.0 and not 3e+05.
    asha->margin = 300000;
    mail.recipients().updateUserList(QList<UserDetailsPtr>{asha});
    mail.composer().setSubject(QStringLiteral("Margin"));
    mail.composer().setContent(QStringLiteral("<p>Dear user.FirstName, margin user.margin</p>"));
    mail.composer().updateContentType(MailComposer::ContentType::HTML);
    mail.recipients().addSelectedUser(1);
    const MailMessage personal = mail.composer().preview(*asha).message;
    QCOMPARE(personal.content, QStringLiteral("<p>Dear Asha &lt;&amp;&gt;, margin 300000.0</p>"));
    runTask(mail.sending().sendMail());

    mail.recipients().unSelectedAllUsers();
    mail.recipients().updateCustomEmails(QStringLiteral("t@example.test,u@example.test,"));
    // The content is not changed, so the same text with its tags now goes out as plain text, and
    // the server reports it under "text" instead of "html".
    mail.composer().updateContentType(MailComposer::ContentType::Normal);
    const MailMessage typed = mail.composer().previewTyped().message;
    runTask(mail.sending().sendMailUsingCustomEmails());

    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 2);
    for (const auto &[message, sent] : {std::pair{personal, stored[0].toObject()}, std::pair{typed, stored[1].toObject()}}) {
        QCOMPARE(texts(sent[u"to"].toArray()), message.recipients);
        QCOMPARE(sent[u"subject"].toString(), message.subject);
        QCOMPARE(sent[u"from"].toString(), message.sender);
        // The last line of a message always ends with a line break on the wire.
        QString body = texts(sent[message.html ? u"html" : u"text"].toArray()).value(0);
        // The extra break is removed only if the content has none of its own; otherwise a genuine
        // line break at the end would be lost from the comparison.
        if (!message.content.endsWith(u'\n') && body.endsWith(u'\n'))
            body.chop(1);
        QCOMPARE(body, message.content);
    }
}

// SMTP commands and mail headers end at a line break, so one inside an address or subject could be
// read as a further command or header. An address like that is refused, while a subject is encoded
// and arrives with its break intact.
void TestMailSending::lineBreakInAnAddressIsRefusedBeforeAnythingIsSent()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateUserList(QList<UserDetailsPtr>{
        mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test\r\nRCPT TO:<evil@example.test>")),
        mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test"))});
    mail.recipients().selectAllUsers();
    mail.composer().setSubject(QStringLiteral("Hi\r\nBcc: evil@example.test"));
    mail.composer().setContent(QStringLiteral("Hello"));

    runTask(mail.sending().sendMail());

    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Failed, Sent}));
    QCOMPARE(mail.sending().sendLog().entries()[0].reason, QStringLiteral("The address holds a line break and was refused"));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(texts(stored[0][u"envelopeTo"].toArray()), QStringList{QStringLiteral("b@example.test")});
    // The subject's line break is encoded inside the subject, not a header of its own.
    QVERIFY(!texts(stored[0][u"headerNames"].toArray()).contains(QStringLiteral("Bcc")));
    QCOMPARE(stored[0][u"subject"].toString(), QStringLiteral("Hi\r\nBcc: evil@example.test"));

    // Typed addresses: the one with a line break fails alone, the message goes to the rest.
    m_prompts.notices.clear();
    // A bare line feed without a carriage return has to be refused as well. The count of 2 below
    // is the message to b from the first part plus this one to c.
    mail.recipients().updateCustomEmails(QStringLiteral("c@example.test,d@example.test\nDATA,"));
    runTask(mail.sending().sendMailUsingCustomEmails());
    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Failed}));
    QCOMPARE(server.messages().size(), 2);
    QCOMPARE(texts(server.messages()[1][u"envelopeTo"].toArray()), QStringList{QStringLiteral("c@example.test")});
}

// The server closes the connection when it is given b as a recipient. By then a has been sent, b
// fails, and c and d fail with it because they were waiting for the same connection.
void TestMailSending::lostConnectionFailsTheRestAndRetrySendsThemOnce()
{
    MailServerProcess::Options options;
    options.dropAtRecipients = QStringList{QStringLiteral("b@example.test")};
    MailServerProcess server(options);
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test")),
                                              mailUser(3, QStringLiteral("C"), QStringLiteral("c@example.test")),
                                              mailUser(4, QStringLiteral("D"), QStringLiteral("d@example.test"))});
    mail.recipients().selectAllUsers();
    mail.composer().setContent(QStringLiteral("Hello"));

    runTask(mail.sending().sendMail());

    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Failed, Failed, Failed}));
    const auto &entries = mail.sending().sendLog().entries();
    QCOMPARE(entries[2].reason, entries[1].reason); // the rest fail with the connection's end
    QCOMPARE(server.messages().size(), 1);

    // Retry goes to the three failed ones only; the dropping one ends that
    // connection again, and A is never sent twice.
    runTask(mail.sending().retryFailed());
    QCOMPARE(states(mail.sending().sendLog()), (QList<SendLog::State>{Sent, Failed, Failed, Failed}));
    // The retry goes through three entries again. Adding them to the four already finished would
    // give 7, so retried entries have to leave the count before they are tried.
    QCOMPARE(mail.sending().sendLog().done(), 4); // never "7 of 4"
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(texts(stored[0][u"envelopeTo"].toArray()), QStringList{QStringLiteral("a@example.test")});
}

// The path does not exist, so reading the attachment fails. The message must then fail as a whole
// and not go out without its attachment.
void TestMailSending::unreadableAttachmentFailsTheMessages()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateCustomEmails(QStringLiteral("one@example.test,"));
    mail.composer().updateAttachmentFiles({{QStringLiteral("/nonexistent/report.pdf"), QStringLiteral("report.pdf")}});

    runTask(mail.sending().sendMailUsingCustomEmails());

    QCOMPARE(states(mail.sending().sendLog()), QList<SendLog::State>{Failed});
    // The notice gives the file's display name, not its path. Only the start is compared, which
    // leaves the text after the name free.
    QVERIFY2(noticeTexts(m_prompts).at(0).startsWith(QStringLiteral("Error ouccured Cannot read the attachment report.pdf")),
             qPrintable(noticeTexts(m_prompts).at(0)));
    QVERIFY(server.messages().isEmpty());
}

// The server stores the message but drops the connection after the data, so the sender cannot tell
// whether it arrived. The failure is marked permanent to keep a retry from delivering it twice.
void TestMailSending::messageThatMayHaveArrivedIsNotSentAgain()
{
    MailServerProcess::Options options;
    options.dropAfterData = true;
    MailServerProcess server(options);
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateCustomEmails(QStringLiteral("one@example.test,"));

    runTask(mail.sending().sendMailUsingCustomEmails());

    QCOMPARE(states(mail.sending().sendLog()), QList<SendLog::State>{Failed});
    QVERIFY(mail.sending().sendLog().entries()[0].permanent);
    QVERIFY2(mail.sending().sendLog().entries()[0].reason.contains(QStringLiteral("may have been delivered")),
             qPrintable(mail.sending().sendLog().entries()[0].reason));
    m_prompts.notices.clear();
    runTask(mail.sending().retryFailed());
    QCOMPARE(noticeTexts(m_prompts),
             QStringList{QStringLiteral("Nothing to retry: every failure in the log is permanent")});
    // One stored message shows two things: the first attempt did arrive despite its Failed state,
    // and the retry added no second copy.
    QCOMPARE(server.messages().size(), 1);
}

void TestMailSending::newSendingWhileOneRunsKeepsBothApart()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.recipients().updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test"))});
    mail.recipients().selectAllUsers();
    mail.recipients().updateCustomEmails(QStringLiteral("typed@example.test,"));

    // "Send Mail" stays enabled: a second sending starts while the first runs.
    QCoro::Task<void> first = mail.sending().sendMail();
    // QCoro tasks start running when they are called, not when they are awaited, so the first
    // sending is already under way here. Both tasks have to be created before either is run to its
    // end, or they would simply follow one another.
    QCoro::Task<void> second = mail.sending().sendMailUsingCustomEmails();
    // A task can be moved but not copied, so each is handed over to runTask(). The log is read
    // only after both have ended.
    runTask(std::move(first));
    runTask(std::move(second));

    // The log is the newest sending's; every message of both went out once.
    QCOMPARE(mail.sending().sendLog().total(), 1);
    QCOMPARE(mail.sending().sendLog().entries().at(0).recipient, QStringLiteral("typed@example.test"));
    QCOMPARE(states(mail.sending().sendLog()), QList<SendLog::State>{Sent});
    // Two personalised messages and one to the typed address make three, and each of them brings
    // one notice.
    QCOMPARE(server.messages().size(), 3);
    QCOMPARE(m_prompts.notices.size(), 3);
}

// Provides a main() with a QCoreApplication: the sending needs an event loop but no display. The
// moc output is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestMailSending)
#include "tst_mailsending.moc"
