// 1,000 personalised messages, each with one 100 KB attachment, over one
// connection to the demo mail server (STARTTLS, AUTH; --discard, so the
// peer's disk is out of the figure): the console's sender (MyMailProvider)
// against Python's smtplib sending the same messages in the same run, and the
// console's peak memory growth during its sending.
//   bench_mail_send [count]        (in a session with a keyring)
#include "MailFixture.h"
#include "MailServerProcess.h"
#include "ProcessUsage.h"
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
    mail.updateUserList(users);
    mail.selectAllUsers();
    mail.setSubject(QStringLiteral("Margin report — December ₹"));
    mail.setContent(QStringLiteral("Dear user.FirstName,\n\nYour login user.LoginId has a margin of user.margin.\n"));
    mail.updateAttachmentFiles({{attachment, QStringLiteral("December report.pdf")}});

    const double pythonSeconds = smtplibSeconds(server, attachment, count);

    const long rssBefore = ProcessUsage::peakRssKiB();
    // The UI thread's longest gap between two ticks of a 5 ms timer while it sends.
    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
    });
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticks.start();
    runTask(mail.sendMail());
    ticks.stop();
    const double seconds = double(timer.elapsed()) / 1000.0;
    const long growthKiB = ProcessUsage::peakRssKiB() - rssBefore;

    const qsizetype failed = mail.sendLog().failedCount();
    std::printf("messages: %d (%lld failed), attachment 100 KB each, one connection\n", count,
                static_cast<long long>(failed));
    std::printf("console sender: %.2f s (%.0f messages/s)\n", seconds, count / seconds);
    std::printf("python smtplib: %.2f s (%.0f messages/s)\n", pythonSeconds, count / pythonSeconds);
    std::printf("console / smtplib time: %.2f (target <= 1.00)\n", seconds / pythonSeconds);
    std::printf("longest UI-thread stall during the sending: %lld ms\n", static_cast<long long>(longestGapMs));
    std::printf("peak memory growth during the sending: %.1f MB (target < 50 MB)\n", growthKiB / 1024.0);
    return failed == 0 ? 0 : 1;
}
