/*
 * Turns readiness rows into a report table and into plain text, and mails a PDF of them. title
 * gives the dated name that table uses for the heading and for both files. plainText and
 * mailToAdmin do not call each other: the caller passes the body text, the subject and the path of
 * the PDF to the mail step.
 */
#include "ReadinessReport.h"

#include "services/net/ApiConfig.h"
#include "services/settings/CredentialStore.h"
#include "services/mail/MailSender.h"

#include <QFileInfo>

namespace ReadinessReport {

QString title(QDate day)
{
    return QStringLiteral("Readiness ") + day.toString(QStringLiteral("dd-MM-yyyy"));
}

ReportTable<ReadinessRow> table(QDate day, QString checkedAtText)
{
    // The name holds the day but no time: 5 March 2025 gives "Readiness 05-03-2025.pdf", and a
    // second export for that day replaces the first file. With an empty checkedAtText the PDF
    // heading shows the time of export instead.
    const QString name = title(day);
    ReportNames names{name, name + QStringLiteral(".xlsx"), QStringLiteral("Readiness"), name + QStringLiteral(".pdf"),
                      std::move(checkedAtText)};
    QList<ReportColumn<ReadinessRow>> columns{
        {QStringLiteral("Check"), [](const ReadinessRow &row) { return row.check; }},
        {QStringLiteral("Status"), [](const ReadinessRow &row) { return readinessName(row.status); }},
        {QStringLiteral("Reason"), [](const ReadinessRow &row) { return row.reason; }},
        {QStringLiteral("Count"), [](const ReadinessRow &row) { return QString::number(row.count); }},
    };
    return ReportTable<ReadinessRow>(std::move(names), std::move(columns));
}

QString plainText(const QList<ReadinessRow> &rows, const QString &checkedAtText)
{
    QString text = QStringLiteral("Checked at %1\n\n").arg(checkedAtText);
    for (const ReadinessRow &row : rows)
        text += QStringLiteral("%1  %2: %3 (%4)\n").arg(readinessName(row.status), row.check, row.reason).arg(row.count);
    return text;
}

QCoro::Task<MailResult> mailToAdmin(MailPreferences preferences, QString pdfPath, QString subject, QString text)
{
    SmtpAccount account;
    account.host = preferences.host();
    account.user = preferences.adminEmail();
    account.idleTimeoutSeconds = ApiConfig::current().requestTimeoutSeconds;
    MailResult refused;
    // Tested before the password is asked for, since this address is both the login and the
    // sender.
    if (account.user.isEmpty()) {
        refused.report = QStringLiteral("No admin address is set in the mail settings");
        co_return refused;
    }
    try {
        account.password = co_await preferences.password();
    } catch (const CredentialStoreError &error) {
        refused.report = QString::fromUtf8(error.what());
    }
    if (!refused.report.isEmpty())
        co_return refused;
    // Copied before the account is moved into the sender; the message still needs the address, as
    // its sender and its sole recipient.
    const QString admin = account.user;
    MailSender sender(std::move(account), {MailAttachment{pdfPath, QFileInfo(pdfPath).fileName()}});
    MailMessage message{admin, {admin}, std::move(subject), std::move(text), false};
    MailResult result = co_await sender.send(std::move(message));
    co_await sender.close();
    co_return result;
}

} // namespace ReadinessReport
