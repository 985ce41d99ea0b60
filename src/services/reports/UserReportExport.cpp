/*
 * Turns a list of users into report rows and passes them on to the shared table code that writes
 * the spreadsheet, the PDF or the printout. One static table pairs each column title with a
 * function from a user to a cell text, and the header, the sheet rows and the PDF table are built
 * from it. The small helpers above that table settle how missing, unreadable or non-finite values
 * look. An export runs in two awaited steps: the shown users are copied into plain records, then
 * the records are moved into the table's own export.
 */
#include "UserReportExport.h"

#include "services/text/DecimalText.h"
#include "ReportTable.h"
#include "services/text/UserCardText.h"
#include "models/decode/IsoDateTime.h"

#include <QLocale>

#include <cmath>

namespace {

// A missing value becomes an empty text, which leaves its cell blank.
QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// Rounded to a whole number, halves away from zero, written without decimals.
QString wholeText(double value)
{
    // Rounding keeps NaN and the infinities as they are, so they leave here with a text of their
    // own instead of reaching the number formatter.
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const double rounded = std::round(value);
    // Rounding -0.4 gives negative zero, which would be written as "-0". It compares equal to 0.0,
    // so the plain zero is written in its place. By the same path 2.5 becomes "3" and -2.5 becomes
    // "-3".
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 0);
}

QString onOff(const std::optional<qint64> &flag)
{
    // Only a stored 1 counts as ON. An empty optional never equals a number, so a missing flag is
    // OFF, as are 0 and 2.
    return flag == 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Day texts of every row ("10-Jan-2025", "11-Jan-2025 01:30:00 AM"). The C
// locale has the English month names and AM/PM, and formats a hundred
// thousand rows far faster than building a pattern formatter per cell.
QString rowDateText(const QDateTime &moment, const QString &pattern)
{
    return QLocale::c().toString(moment, pattern);
}

QString lastLoginText(const UserDetailsModel &user)
{
    // A login time that is missing or cannot be parsed gives a blank cell. A parsed one is moved
    // to Indian wall-clock time before formatting, because the locale prints the fields of the
    // moment as it receives them.
    const std::optional<QDateTime> moment = parseOptionalDateTime(user.LastLogin);
    return moment ? rowDateText(indianWallClock(*moment), QStringLiteral("dd-MMM-yyyy hh:mm:ss AP")) : QString();
}

QString subscriptionDateText(const UserDetailsModel &user)
{
    // Formatted as parsed, without the wall-clock conversion that lastLoginText makes. The pattern
    // shows the day alone.
    const std::optional<QDateTime> subscription = parseOptionalDateTime(user.SubscriptionDate);
    return subscription ? rowDateText(*subscription, QStringLiteral("dd-MMM-yyyy")) : QString();
}

// A missing or unreadable subscription date counts as no running subscription.
QString statusText(const UserDetailsModel &user, const ReportRow &row)
{
    // The moment to compare with comes in with the row and is not read from a clock here, so rows
    // built with the same now are judged by the same moment.
    const bool running = UserCardText::isRunning(parseOptionalDateTime(user.SubscriptionDate), row.now);
    return running ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
}

using User = UserDetailsModel;
using UserColumn = ReportColumn<User>;

// The member pointer is captured by value, so the returned function stays valid inside the static
// table after this call has ended. The user is passed in again for each cell.
auto textOf(std::optional<QString> User::*field)
{
    return [field](const User &user) { return text(user.*field); };
}

auto onOffOf(std::optional<qint64> User::*flag)
{
    return [flag](const User &user) { return onOff(user.*flag); };
}

// The 21 columns. The spreadsheet keeps the margin's decimals and writes 0.0
// for a missing limit; the PDF rounds the margin and leaves the limit blank.
const ReportTable<User> &userTable()
{
    // Built on the first call and kept for the life of the program, so a suspended export can go
    // on using it. Where a column has two functions, the first makes the spreadsheet text and the
    // second the PDF text: a margin of 1234.5 keeps its decimals in the sheet and becomes "1235"
    // in the PDF.
    static const ReportTable<User> table(
        {.title = QStringLiteral("User Report"),
         .sheetFile = QStringLiteral("UserReport.xlsx"),
         .sheetName = QStringLiteral("UserReportList"),
         .pdfFile = QStringLiteral("user_report.pdf")},
        {
            UserColumn::rowNumber(QStringLiteral("Sr.No.")),
            {QStringLiteral("Name"), textOf(&User::Name)},
            {QStringLiteral("Broker"), textOf(&User::Broker)},
            {QStringLiteral("Limit"), [](const User &user) { return user.InvestLimit.value_or(QStringLiteral("0.0")); },
             textOf(&User::InvestLimit)},
            {QStringLiteral("Margin"), [](const User &user) { return decimalText(user.margin); },
             [](const User &user) { return wholeText(user.margin); }},
            {QStringLiteral("Mobile no."), textOf(&User::MobileNo)},
            {QStringLiteral("LoginId"), textOf(&User::LoginId)},
            {QStringLiteral("Subscription Date"), subscriptionDateText},
            {QStringLiteral("Status"), statusText},
            {QStringLiteral("Last Login"), lastLoginText},
            {QStringLiteral("BankNifty Auto"), onOffOf(&User::isAuto)},
            {QStringLiteral("Nifty Auto"), onOffOf(&User::isNiftyOn)},
            {QStringLiteral("FinNifty Auto"), onOffOf(&User::isFinNiftyOn)},
            {QStringLiteral("MidCap Auto"), onOffOf(&User::isMidCapOn)},
            {QStringLiteral("Equity Auto"), onOffOf(&User::isEquityOn)},
            {QStringLiteral("BankNifty %"), textOf(&User::BANKNIFTY)},
            {QStringLiteral("Nifty %"), textOf(&User::NIFTY)},
            {QStringLiteral("FinNifty %"), textOf(&User::NIFTYFIN)},
            {QStringLiteral("MidCap %"), textOf(&User::MIDCAP)},
            {QStringLiteral("Equity %"), textOf(&User::EQUITY)},
            {QStringLiteral("DeviceId"), [](const User &user) { return UserCardText::deviceText(user.DeviceId); }},
        });
    return table;
}

} // namespace

QStringList UserReportExport::_pwbuildHeader()
{
    return userTable().header();
}

QStringList UserReportExport::sheetRow(const QList<UserDetailsModel> &users, qsizetype row, const QDateTime &now)
{
    return userTable().sheetRow(users, row, now);
}

QList<QStringList> UserReportExport::sheetRows(const QList<UserDetailsModel> &users, const QDateTime &now)
{
    return userTable().sheetRows(users, now);
}

PdfTableReport UserReportExport::_buildPdfTable(const QList<UserDetailsModel> &users, const QDateTime &now)
{
    return userTable().pdfTable(users, now);
}

QString UserReportExport::contents(const QString &searchText, const QString &focusText)
{
    // A search of blanks alone counts as no search. Otherwise the trimmed text is quoted, so " ra
    // " is reported as "ra".
    QString text = searchText.trimmed().isEmpty()
                       ? QStringLiteral("USER REPORT, all users")
                       : QStringLiteral("USER REPORT, users whose name contains \"%1\"").arg(searchText.trimmed());
    if (!focusText.isEmpty())
        text += QStringLiteral(", ") + focusText;
    return text;
}

// Each export first copies the shown users in slices (snapshotInSlices), so
// the interface keeps turning while a long list is copied.
QCoro::Task<ExportResult> UserReportExport::exportToExcel(QList<UserDetailsPtr> users, ExportJob job)
{
    QCoro::Task<QList<User>> copying = ReportTable<User>::snapshotInSlices(std::move(users));
    QList<User> records = co_await copying;
    // The records are moved on, so the list is not copied a second time and must not be used below
    // this line.
    QCoro::Task<ExportResult> exporting = userTable().exportToExcel(std::move(records), std::move(job));
    co_return co_await exporting;
}

QCoro::Task<ExportResult> UserReportExport::exportToPdf(QList<UserDetailsPtr> users, ExportJob job)
{
    QCoro::Task<QList<User>> copying = ReportTable<User>::snapshotInSlices(std::move(users));
    QList<User> records = co_await copying;
    QCoro::Task<ExportResult> exporting = userTable().exportToPdf(std::move(records), std::move(job));
    co_return co_await exporting;
}

QCoro::Task<ExportResult> UserReportExport::exportToPrint(QList<UserDetailsPtr> users, PrintService &printService,
                                                          ExportJob job)
{
    // The print service is held by reference while the users are copied, before it is first used,
    // so it has to stay alive through this await as well as the export's.
    QCoro::Task<QList<User>> copying = ReportTable<User>::snapshotInSlices(std::move(users));
    QList<User> records = co_await copying;
    QCoro::Task<ExportResult> exporting = userTable().exportToPrint(std::move(records), printService, std::move(job));
    co_return co_await exporting;
}
