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

UserDetailsPtr mailUser(qint64 id, const QString &firstName, const QString &email)
{
    auto u = std::make_shared<UserDetailsModel>(user(id, firstName + QStringLiteral(" Rao")));
    u->FirstName = firstName;
    u->Email = email;
    return u;
}

QStringList texts(const QJsonArray &array)
{
    QStringList list;
    for (const QJsonValue &value : array)
        list.append(value.toString());
    return list;
}

QStringList noticeTexts(const ScriptedPrompts &prompts)
{
    QStringList list;
    for (const auto &notice : prompts.notices)
        list.append(notice.text);
    return list;
}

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
    void init() { m_prompts.notices.clear(); }
    void personalisedMailToThreeUsers();
    void typedAddressesGetOneMessage();
    void wrongPasswordFailsEveryMessageWithTheServersReason();
    void refusedRecipientFailsAloneAndRetrySendsOnlyToIt();
    void lineBreakInAnAddressIsRefusedBeforeAnythingIsSent();
    void lostConnectionFailsTheRestAndRetrySendsThemOnce();
    void unreadableAttachmentFailsTheMessages();
    void untrustedServerCertificateIsRefused();
    void newSendingWhileOneRunsKeepsBothApart();

private:
    MailSettingsFolder m_settings;
    ScriptedPrompts m_prompts;
};

void TestMailSending::personalisedMailToThreeUsers()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    QTemporaryDir files;
    const QByteArray binary = QByteArray("%PDF-1.4\x00\xff\xfe\r\n.\r\nbinary", 27) + QByteArray(70000, '\x80');
    const QByteArray sheet("name,margin\nAsha,2500\n");
    const QString pdfPath = files.filePath(QStringLiteral("Rapport d'été ₹.pdf"));
    const QString csvPath = files.filePath(QStringLiteral("margins.csv"));
    for (const auto &[path, bytes] : {std::pair{pdfPath, binary}, std::pair{csvPath, sheet}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    const QList<UserDetailsPtr> users{mailUser(1, QStringLiteral("Asha"), QStringLiteral("asha@example.test")),
                                      mailUser(2, QStringLiteral("Bhavin"), QStringLiteral("bhavin@example.test")),
                                      mailUser(3, QStringLiteral("Chitra"), QStringLiteral("chitra@example.test"))};
    users[2]->FirstName.reset();
    mail.updateUserList(users);
    for (qint64 id : {3, 1, 2})
        mail.addSelectedUser(id);
    mail.setSubject(QStringLiteral("Grüße — margin report ₹"));
    mail.setContent(QStringLiteral("<p>Dear user.FirstName, login user.LoginId, margin user.margin,"
                                   " NIFTYFIN user.NIFTYFIN % and NIFTY user.NIFTY %. User.Name stays.</p>"));
    mail.updateContentType(MyMailProvider::ContentType::HTML);
    mail.updateAttachmentFiles({{pdfPath, QStringLiteral("Rapport d'été ₹.pdf")},
                                {csvPath, QStringLiteral("margins.csv")}});

    runTask(mail.sendMail());

    QCOMPARE(noticeTexts(m_prompts), (QStringList{QStringLiteral("Email send to chitra@example.test"),
                                                  QStringLiteral("Email send to asha@example.test"),
                                                  QStringLiteral("Email send to bhavin@example.test")}));
    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Sent, Sent, Sent}));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 3);
    const QStringList expectedTo{QStringLiteral("chitra@example.test"), QStringLiteral("asha@example.test"),
                                 QStringLiteral("bhavin@example.test")};
    const QStringList expectedBody{
        QStringLiteral("<p>Dear , login LOGIN3, margin 1003.0, NIFTYFIN 10 % and NIFTY 25 %. User.Name stays.</p>"),
        QStringLiteral("<p>Dear Asha, login LOGIN1, margin 1001.0, NIFTYFIN 10 % and NIFTY 25 %. User.Name stays.</p>"),
        QStringLiteral("<p>Dear Bhavin, login LOGIN2, margin 1002.0, NIFTYFIN 10 % and NIFTY 25 %. User.Name stays.</p>")};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject message = stored.at(i).toObject();
        QCOMPARE(texts(message[u"envelopeTo"].toArray()), QStringList{expectedTo.at(i)});
        QCOMPARE(texts(message[u"to"].toArray()), QStringList{expectedTo.at(i)});
        QCOMPARE(message[u"from"].toString(), server.user());
        QCOMPARE(message[u"subject"].toString(), QStringLiteral("Grüße — margin report ₹"));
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
        QCOMPARE(attachments[1][u"encoding"].toString(), QStringLiteral("base64"));
        QCOMPARE(QByteArray::fromBase64(attachments[1][u"bytes"].toString().toLatin1()), sheet);
    }
}

void TestMailSending::typedAddressesGetOneMessage()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.updateCustomEmails(QStringLiteral("one@example.test,,two@example.test,"));
    mail.setSubject(QStringLiteral("Holiday notice"));
    const QString content = QStringLiteral("Markets closed on Friday.\n.\nuser.Name is not filled here.\n");
    mail.setContent(content);

    runTask(mail.sendMailUsingCustomEmails());

    QCOMPARE(noticeTexts(m_prompts), QStringList{QStringLiteral("Email sent successfully")});
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 1);
    const QJsonObject message = stored.at(0).toObject();
    const QStringList both{QStringLiteral("one@example.test"), QStringLiteral("two@example.test")};
    QCOMPARE(texts(message[u"envelopeTo"].toArray()), both);
    QCOMPARE(texts(message[u"to"].toArray()), both);
    QCOMPARE(texts(message[u"text"].toArray()), QStringList{content});
    QVERIFY(message[u"html"].toArray().isEmpty());
    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Sent, Sent}));
}

void TestMailSending::wrongPasswordFailsEveryMessageWithTheServersReason()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, QStringLiteral("not-the-password")));
    mail.updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test"))});
    mail.selectAllUsers();
    mail.setContent(QStringLiteral("Hello"));

    runTask(mail.sendMail());

    const QStringList notices = noticeTexts(m_prompts);
    QCOMPARE(notices.size(), 2);
    for (const QString &notice : notices)
        QVERIFY2(notice.startsWith(QStringLiteral("Error ouccured 535")), qPrintable(notice));
    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Failed, Failed}));
    QVERIFY(server.messages().isEmpty());

    // The right password, then Retry failed: each message arrives once.
    QVERIFY(runTask(mail.storeSharePreference(SharedPrefKeys::adminPassword, server.password())));
    runTask(mail.retryFailed());
    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Sent, Sent}));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(texts(stored[0][u"envelopeTo"].toArray()), QStringList{QStringLiteral("a@example.test")});
    QCOMPARE(texts(stored[1][u"envelopeTo"].toArray()), QStringList{QStringLiteral("b@example.test")});
    // The password never reaches the log or a notice.
    for (const QString &notice : noticeTexts(m_prompts))
        QVERIFY(!notice.contains(server.password()) && !notice.contains(QStringLiteral("not-the-password")));
}

void TestMailSending::refusedRecipientFailsAloneAndRetrySendsOnlyToIt()
{
    MailServerProcess::Options options;
    options.refuseRecipients = QStringList{QStringLiteral("b@example.test")};
    MailServerProcess server(options);
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test")),
                                              mailUser(3, QStringLiteral("C"), QStringLiteral("c@example.test"))});
    mail.selectAllUsers();
    mail.setContent(QStringLiteral("Hello user.FirstName"));

    runTask(mail.sendMail());

    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Sent, Failed, Sent}));
    QCOMPARE(mail.sendLog().entries()[1].reason, QStringLiteral("550 5.1.1 <b@example.test>: recipient refused"));
    QCOMPARE(noticeTexts(m_prompts).at(1), QStringLiteral("Error ouccured 550 5.1.1 <b@example.test>: recipient refused"));
    QCOMPARE(server.messages().size(), 2);

    m_prompts.notices.clear();
    runTask(mail.retryFailed());
    QCOMPARE(noticeTexts(m_prompts).size(), 1); // only the refused one was tried again
    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Sent, Failed, Sent}));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(texts(stored[0][u"envelopeTo"].toArray()), QStringList{QStringLiteral("a@example.test")});
    QCOMPARE(texts(stored[1][u"envelopeTo"].toArray()), QStringList{QStringLiteral("c@example.test")});
}

void TestMailSending::lineBreakInAnAddressIsRefusedBeforeAnythingIsSent()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.updateUserList(QList<UserDetailsPtr>{
        mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test\r\nRCPT TO:<evil@example.test>")),
        mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test"))});
    mail.selectAllUsers();
    mail.setSubject(QStringLiteral("Hi\r\nBcc: evil@example.test"));
    mail.setContent(QStringLiteral("Hello"));

    runTask(mail.sendMail());

    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Failed, Sent}));
    QCOMPARE(mail.sendLog().entries()[0].reason, QStringLiteral("The address holds a line break and was refused"));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(texts(stored[0][u"envelopeTo"].toArray()), QStringList{QStringLiteral("b@example.test")});
    // The subject's line break is encoded inside the subject, not a header of its own.
    QVERIFY(!texts(stored[0][u"headerNames"].toArray()).contains(QStringLiteral("Bcc")));
    QCOMPARE(stored[0][u"subject"].toString(), QStringLiteral("Hi\r\nBcc: evil@example.test"));

    // Typed addresses: the one with a line break fails alone, the message goes to the rest.
    m_prompts.notices.clear();
    mail.updateCustomEmails(QStringLiteral("c@example.test,d@example.test\nDATA,"));
    runTask(mail.sendMailUsingCustomEmails());
    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Sent, Failed}));
    QCOMPARE(server.messages().size(), 2);
    QCOMPARE(texts(server.messages()[1][u"envelopeTo"].toArray()), QStringList{QStringLiteral("c@example.test")});
}

void TestMailSending::lostConnectionFailsTheRestAndRetrySendsThemOnce()
{
    MailServerProcess::Options options;
    options.dropAtRecipients = QStringList{QStringLiteral("b@example.test")};
    MailServerProcess server(options);
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test")),
                                              mailUser(3, QStringLiteral("C"), QStringLiteral("c@example.test")),
                                              mailUser(4, QStringLiteral("D"), QStringLiteral("d@example.test"))});
    mail.selectAllUsers();
    mail.setContent(QStringLiteral("Hello"));

    runTask(mail.sendMail());

    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Sent, Failed, Failed, Failed}));
    const auto &entries = mail.sendLog().entries();
    QCOMPARE(entries[2].reason, entries[1].reason); // the rest fail with the connection's end
    QCOMPARE(server.messages().size(), 1);

    // Retry goes to the three failed ones only; the dropping one ends that
    // connection again, and A is never sent twice.
    runTask(mail.retryFailed());
    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Sent, Failed, Failed, Failed}));
    const QJsonArray stored = server.messages();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(texts(stored[0][u"envelopeTo"].toArray()), QStringList{QStringLiteral("a@example.test")});
}

void TestMailSending::unreadableAttachmentFailsTheMessages()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.updateCustomEmails(QStringLiteral("one@example.test,"));
    mail.updateAttachmentFiles({{QStringLiteral("/nonexistent/report.pdf"), QStringLiteral("report.pdf")}});

    runTask(mail.sendMailUsingCustomEmails());

    QCOMPARE(states(mail.sendLog()), QList<SendLog::State>{Failed});
    QVERIFY2(noticeTexts(m_prompts).at(0).startsWith(QStringLiteral("Error ouccured Cannot read the attachment report.pdf")),
             qPrintable(noticeTexts(m_prompts).at(0)));
    QVERIFY(server.messages().isEmpty());
}

void TestMailSending::untrustedServerCertificateIsRefused()
{
    MailServerProcess::Options options;
    options.trusted = false;
    MailServerProcess server(options);
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.updateCustomEmails(QStringLiteral("one@example.test,two@example.test,"));

    runTask(mail.sendMailUsingCustomEmails());

    QCOMPARE(states(mail.sendLog()), (QList<SendLog::State>{Failed, Failed}));
    QVERIFY2(noticeTexts(m_prompts).at(0).contains(QStringLiteral("certificate")), qPrintable(noticeTexts(m_prompts).at(0)));
    QVERIFY(server.messages().isEmpty());
}

void TestMailSending::newSendingWhileOneRunsKeepsBothApart()
{
    MailServerProcess server;
    MyMailProvider mail(&m_prompts, m_settings.forServer(server, server.password()));
    mail.updateUserList(QList<UserDetailsPtr>{mailUser(1, QStringLiteral("A"), QStringLiteral("a@example.test")),
                                              mailUser(2, QStringLiteral("B"), QStringLiteral("b@example.test"))});
    mail.selectAllUsers();
    mail.updateCustomEmails(QStringLiteral("typed@example.test,"));

    // "Send Mail" stays enabled: a second sending starts while the first runs.
    QCoro::Task<void> first = mail.sendMail();
    QCoro::Task<void> second = mail.sendMailUsingCustomEmails();
    runTask(std::move(first));
    runTask(std::move(second));

    // The log is the newest sending's; every message of both went out once.
    QCOMPARE(mail.sendLog().total(), 1);
    QCOMPARE(mail.sendLog().entries().at(0).recipient, QStringLiteral("typed@example.test"));
    QCOMPARE(states(mail.sendLog()), QList<SendLog::State>{Sent});
    QCOMPARE(server.messages().size(), 3);
    QCOMPARE(m_prompts.notices.size(), 3);
}

QTEST_GUILESS_MAIN(TestMailSending)
#include "tst_mailsending.moc"
