#pragma once

#include "services/mail/MailMessage.h"
#include "services/settings/MailPreferences.h"
#include "services/changes/ReadinessChecks.h"
#include "ReportTable.h"

#include <QDate>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

// The readiness rows as a report: the PDF through the shared table writer
// ("Readiness dd-MM-yyyy" in the reports folder) and the mail that takes it
// to the admin address.
namespace ReadinessReport {

QString title(QDate day); // "Readiness dd-MM-yyyy"
// Check, status, reason and count per row; the heading's date is when the
// checks ran.
ReportTable<ReadinessRow> table(QDate day, QString checkedAtText);
// The rows as plain text, one line each, for the body of the mail.
QString plainText(const QList<ReadinessRow> &rows, const QString &checkedAtText);

// Sends one message from the admin address to itself with the PDF attached,
// over the mail settings MAIL SECTION uses. Never throws: a failure is a result.
QCoro::Task<MailResult> mailToAdmin(MailPreferences preferences, QString pdfPath, QString subject, QString text);

} // namespace ReadinessReport
