// The readiness report: the PDF read back by pdftotext with every row, and
// the mail that takes it to the admin address, stored by the demo mail server.
#include "ExportReaders.h"
#include "MailFixture.h"
#include "MailServerProcess.h"
#include "RunTask.h"

#include "services/async/Clock.h"
#include "services/reports/ReadinessReport.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Covers all four states, with made-up rows so that no back end is needed. Each call builds the
// same list again, so what was exported can be compared with a second call.
QList<ReadinessRow> rows()
{
    return {
        {QStringLiteral("Market day"), Readiness::Green, QStringLiteral("Today, Tue 15-Dec-2026, is a trading day"), 0, {}},
        {QStringLiteral("Expiry MIDCPNIFTY"), Readiness::Red, QStringLiteral("No expiry from today on"), 1, {}},
        {QStringLiteral("Lot size NIFTY"), Readiness::Red,
         QStringLiteral("Max-Qty 1810 is not a multiple of the Lot-Size 25"), 1, {}},
        {QStringLiteral("Companies listed twice"), Readiness::Amber, QStringLiteral("Listed more than once: TCS NSE"), 2, {}},
        {QStringLiteral("Today's trades"), Readiness::Unknown,
         QStringLiteral("Today's trades not loaded: the back end did not answer"), 0, {}},
    };
}

} // namespace

// The PDF tests write real files below a temporary home folder, which is removed with its contents
// when the object goes.
class TestReadinessReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before anything is exported: the report is saved under Downloads in the home folder,
        // and without this it would land in the user's own.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(4, 30), Qt::UTC));
    }

    // Lifts the fixed time set in initTestCase().
    void cleanupTestCase() { Clock::setFixed(std::nullopt); }

    void pdfReadsBackEveryRow()
    {
        // The date goes into the title and file name as 15-12-2026; the text is the time of the
        // run, printed in the report as given.
        const auto table = ReadinessReport::table(QDate(2026, 12, 15), QStringLiteral("15-Dec-2026 10:00:00 AM"));
        const ExportResult result = runTask(table.exportToPdf(rows()));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(QFileInfo(result.filePath).fileName(), QStringLiteral("Readiness 15-12-2026.pdf"));
        QCOMPARE(QFileInfo(result.filePath).dir().path(), m_home.filePath(QStringLiteral("Downloads/ORVIX/Reports")));
        const QString text = ExportReaders::pdfText(result.filePath);
        QVERIFY2(text.startsWith(QStringLiteral("Readiness 15-12-2026")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("15-Dec-2026 10:00:00 AM")));
        // The four headings must read back side by side in this order.
        QVERIFY(text.contains(QStringLiteral("Check Status Reason Count")));
        // Each row's words in the table's order (a reason may wrap inside its cell).
        for (const ReadinessRow &row : rows()) {
            // Looked up word by word, since a wrapped reason has line breaks where the row has
            // blanks. This proves that the words are there; the order is checked separately below.
            for (const QString &word : QStringList{row.check, readinessName(row.status), row.reason})
                for (const QString &piece : word.split(u' '))
                    QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" missing in: ") + text));
        }
        // Each marker occurs in one row only: the first, the second and, for UNKNOWN, the last.
        // Their positions therefore show that the rows kept their order.
        QVERIFY(text.indexOf(QStringLiteral("Market day")) < text.indexOf(QStringLiteral("MIDCPNIFTY")));
        QVERIFY(text.indexOf(QStringLiteral("MIDCPNIFTY")) < text.indexOf(QStringLiteral("UNKNOWN")));
    }

    void mailedToTheAdminAddressWithThePdf()
    {
        const auto table = ReadinessReport::table(QDate(2026, 12, 15), QStringLiteral("15-Dec-2026 10:00:00 AM"));
        // Exported first, as the mail takes the path of a finished file.
        const ExportResult pdf = runTask(table.exportToPdf(rows()));
        QVERIFY(pdf.ok());
        MailServerProcess server;
        MailSettingsFolder settings;
        // The preferences point at the local server and log in with its password; as the checks
        // below show, its user is both sender and admin address.
        const MailPreferences preferences = settings.forServer(server, server.password());

        const MailResult result = runTask(ReadinessReport::mailToAdmin(
            preferences, pdf.filePath, table.names().title,
            ReadinessReport::plainText(rows(), QStringLiteral("15-Dec-2026 10:00:00 AM"))));

        QVERIFY2(result.sent, qPrintable(result.report));
        const QJsonArray stored = server.messages();
        QCOMPARE(stored.size(), 1);
        const QJsonObject message = stored.at(0).toObject();
        // The envelope decides where a mail is delivered, whatever its headers say, so the
        // recipient is checked there.
        QCOMPARE(message[u"envelopeTo"].toArray().at(0).toString(), server.user());
        QCOMPARE(message[u"from"].toString(), server.user());
        QCOMPARE(message[u"subject"].toString(), QStringLiteral("Readiness 15-12-2026"));
        const QString body = message[u"text"].toArray().at(0).toString();
        // One line of the plain text: status, two blanks, check, reason, and the row's count in
        // brackets, here 1.
        QVERIFY2(body.contains(QStringLiteral("RED  Lot size NIFTY: Max-Qty 1810 is not a multiple of the Lot-Size 25 (1)")),
                 qPrintable(body));
        const QJsonArray attachments = message[u"attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments[0][u"name"].toString(), QStringLiteral("Readiness 15-12-2026.pdf"));
        // The bytes travel as Base64 in the JSON; decoded, they must equal the exported file's
        // bytes exactly.
        QCOMPARE(QByteArray::fromBase64(attachments[0][u"bytes"].toString().toLatin1()), pdf.bytes);
    }

    // The file named here doesn't exist, yet the report speaks of the address: a missing address
    // is found before the attachment matters.
    void noAdminAddressSendsNothing()
    {
        MailSettingsFolder settings; // no defaults, nothing stored
        const MailResult result = runTask(ReadinessReport::mailToAdmin(settings.preferences(), QStringLiteral("/nonexistent.pdf"),
                                                                       QStringLiteral("Readiness"), QString()));
        QVERIFY(!result.sent);
        QCOMPARE(result.report, QStringLiteral("No admin address is set in the mail settings"));
    }
};

// The .moc include below is needed because the class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestReadinessReport)
#include "tst_readinessreport.moc"
