// 1,000 personalised messages, each with one 100 KB attachment, over one
// connection to the demo mail server (STARTTLS, AUTH; --discard, so the
// peer's disk is out of the figure): the console's sender (MyMailProvider)
// against Python's smtplib sending the same messages in the same run, and the
// console's peak memory growth during its sending. First, on its own, the
// memory case: the same recipients with a 100 KB HTML content (personalised)
// and a 100 KB attachment, whose peak memory growth must stay under 50 MB
// (a sending keeps its template and renders each message when it is sent).
//   bench_mail_send [count]        (in a session with a keyring)
#include "MailFixture.h"
#include "MailServerProcess.h"
#include "ProcessUsage.h"
#include "StallWatch.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/MyMailProvider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

double smtplibSeconds(const MailServerProcess &server, const QString &attachment, int count)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString script = QStringLiteral(KAVRO_BENCH_DIR "/smtplib_send.py");
    python.start(QStringLiteral("/usr/bin/python3"),
                 {script, QStringLiteral("127.0.0.1"), server.host().section(u':', 1), server.caFile(),
                  server.user(), server.password(), attachment, QString::number(count)});
    python.waitForFinished(-1);
    return python.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("KAVRO_SOURCE_DIR", KAVRO_SOURCE_DIR);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;

    MailServerProcess::Options options;
    options.discard = true;
    MailServerProcess server(options);
    MailSettingsFolder settings;
    ScriptedPrompts prompts;
    MyMailProvider mail(&prompts, settings.forServer(server, server.password()));

    QTemporaryDir files;
    const QString attachment = files.filePath(QStringLiteral("December report.pdf"));
    QFile file(attachment);
    file.open(QIODevice::WriteOnly);
    QByteArray bytes(100 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 3);
    file.write(bytes);
    file.close();

    QList<UserDetailsPtr> users;
    for (int i = 0; i < count; ++i) {
        auto user = std::make_shared<UserDetailsModel>(UserFixtures::user(i, QStringLiteral("User%1").arg(i)));
        user->FirstName = QStringLiteral("User%1").arg(i);
        user->Email = QStringLiteral("user%1@example.test").arg(i);
        users.append(user);
    }
    mail.recipients().updateUserList(users);
    mail.recipients().selectAllUsers();
    mail.composer().setSubject(QStringLiteral("Margin report — December ₹"));
    mail.composer().setContent(QStringLiteral("Dear user.FirstName,\n\nYour login user.LoginId has a margin of user.margin.\n"));
    mail.composer().updateAttachmentFiles({{attachment, QStringLiteral("December report.pdf")}});

    // The memory case first, while the peak is still the start's.
    QString bigContent = QStringLiteral("<p>Dear user.FirstName, your margin is user.margin.</p>");
    while (bigContent.size() < 100 * 1024)
        bigContent += QStringLiteral("<p>Market note for user.LoginId: the session opens at 09:15.</p>");
    mail.composer().setContent(bigContent);
    mail.composer().updateContentType(MailComposer::ContentType::HTML);
    const long rssBeforeBig = ProcessUsage::peakRssKiB();
    QElapsedTimer bigTimer;
    bigTimer.start();
    runTask(mail.sending().sendMail());
    const double bigSeconds = double(bigTimer.elapsed()) / 1000.0;
    const long bigGrowthKiB = ProcessUsage::peakRssKiB() - rssBeforeBig;
    const qsizetype bigFailed = mail.sending().sendLog().failedCount();
    if (bigFailed > 0)
        std::printf("memory case, first failure: %s\n", qPrintable(mail.sending().sendLog().entries().at(mail.sending().sendLog().failedRows().at(0)).reason));
    mail.composer().setContent(QStringLiteral("Dear user.FirstName,\n\nYour login user.LoginId has a margin of user.margin.\n"));
    mail.composer().updateContentType(MailComposer::ContentType::Normal);

    const double pythonSeconds = smtplibSeconds(server, attachment, count);

    const long rssBefore = ProcessUsage::peakRssKiB();
    // The UI thread's longest gap between two ticks of a 5 ms timer while it sends.
    StallWatch stalls(5);
    QElapsedTimer timer;
    timer.start();
    stalls.start();
    runTask(mail.sending().sendMail());
    stalls.stop();
    const double seconds = double(timer.elapsed()) / 1000.0;
    const long growthKiB = ProcessUsage::peakRssKiB() - rssBefore;

    const qsizetype failed = mail.sending().sendLog().failedCount();
    std::printf("messages: %d (%lld failed), attachment 100 KB each, one connection\n", count,
                static_cast<long long>(failed));
    std::printf("console sender: %.2f s (%.0f messages/s)\n", seconds, count / seconds);
    std::printf("python smtplib: %.2f s (%.0f messages/s)\n", pythonSeconds, count / pythonSeconds);
    std::printf("console / smtplib time: %.2f (target <= 0.50: at least twice as fast)\n", seconds / pythonSeconds);
    std::printf("longest UI-thread stall during the sending: %lld ms\n", static_cast<long long>(stalls.longestMs()));
    std::printf("peak memory growth during the sending: %.1f MB\n", growthKiB / 1024.0);
    std::printf("memory case, 100 KB HTML content + 100 KB attachment: %.2f s (%lld failed), "
                "peak memory growth %.1f MB (target < 50 MB)\n",
                bigSeconds, static_cast<long long>(bigFailed), bigGrowthKiB / 1024.0);
    return failed == 0 && bigFailed == 0 ? 0 : 1;
}
