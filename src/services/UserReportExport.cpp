#include "UserReportExport.h"

#include "Clock.h"
#include "DateText.h"
#include "ReportExport.h"
#include "UserCardText.h"
#include "models/IsoDateTime.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("User Report");
const QString kSheetFile = QStringLiteral("UserReport.xlsx");
const QString kSheetName = QStringLiteral("UserReportList");
const QString kPdfFile = QStringLiteral("user_report.pdf");

// The spreadsheet and the PDF differ in a few cells.
enum class Target { Sheet, Pdf };

QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

// The shortest decimal text that reads back as the same number, always with
// a digit after the point: 1500 gives 1500.0, 1234.5 gives 1234.5.
QString decimalText(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString out = QString::fromLatin1(buffer, error == std::errc() ? end - buffer : 0);
    if (!out.contains(QLatin1Char('.')))
        out += QStringLiteral(".0");
    return out;
}

// Rounded to a whole number, halves away from zero, written without decimals.
QString wholeText(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const double rounded = std::round(value);
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 0);
}

QString onOff(const std::optional<qint64> &flag)
{
    return flag == 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Day texts of every row ("10-Jan-2025", "11-Jan-2025 01:30:00 AM"). The C
// locale has the English month names and AM/PM, and formats a hundred
// thousand rows far faster than building a pattern formatter per cell.
QString rowDateText(const QDateTime &moment, const QString &pattern)
{
    return QLocale::c().toString(moment, pattern);
}

QString lastLoginText(const std::optional<QString> &lastLogin)
{
    const std::optional<QDateTime> moment = parseOptionalDateTime(lastLogin);
    return moment ? rowDateText(indianWallClock(*moment), QStringLiteral("dd-MMM-yyyy hh:mm:ss AP")) : QString();
}

QStringList userCells(qsizetype number, const UserDetailsModel &user, const QDateTime &now, Target target)
{
    // A missing or unreadable subscription date leaves the date cell empty and
    // counts as no running subscription.
    const std::optional<QDateTime> subscription = parseOptionalDateTime(user.SubscriptionDate);
    const bool sheet = target == Target::Sheet;
    return {
        QString::number(number),
        text(user.Name),
        text(user.Broker),
        user.InvestLimit.value_or(sheet ? QStringLiteral("0.0") : QString()),
        sheet ? decimalText(user.margin) : wholeText(user.margin),
        text(user.MobileNo),
        text(user.LoginId),
        subscription ? rowDateText(*subscription, QStringLiteral("dd-MMM-yyyy")) : QString(),
        UserCardText::isRunning(subscription, now) ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"),
        lastLoginText(user.LastLogin),
        onOff(user.isAuto),
        onOff(user.isNiftyOn),
        onOff(user.isFinNiftyOn),
        onOff(user.isMidCapOn),
        onOff(user.isEquityOn),
        text(user.BANKNIFTY),
        text(user.NIFTY),
        text(user.NIFTYFIN),
        text(user.MIDCAP),
        text(user.EQUITY),
        UserCardText::deviceText(user.DeviceId),
    };
}

QList<QStringList> userRows(const QList<UserDetailsModel> &users, const QDateTime &now, Target target)
{
    QList<QStringList> rows;
    rows.reserve(users.size());
    const QDateTime nowUtc = now.toUTC(); // compared once per row: spare the time-zone lookups
    for (qsizetype i = 0; i < users.size(); ++i)
        rows.append(userCells(i + 1, users[i], nowUtc, target));
    return rows;
}

// A copy of the shown records, so the export on its worker thread never
// reads a record that the page edits meanwhile.
QList<UserDetailsModel> snapshot(const QList<UserDetailsPtr> &users)
{
    QList<UserDetailsModel> copy;
    copy.reserve(users.size());
    for (const UserDetailsPtr &user : users)
        if (user)
            copy.append(*user);
    return copy;
}

std::function<PdfTableReport()> pdfBuilder(const QList<UserDetailsPtr> &users)
{
    return [records = snapshot(users), now = Clock::now()] {
        return UserReportExport::_buildPdfTable(records, now);
    };
}

} // namespace

QStringList UserReportExport::_pwbuildHeader()
{
    return {
        QStringLiteral("Sr.No."),         QStringLiteral("Name"),           QStringLiteral("Broker"),
        QStringLiteral("Limit"),          QStringLiteral("Margin"),         QStringLiteral("Mobile no."),
        QStringLiteral("LoginId"),        QStringLiteral("Subscription Date"), QStringLiteral("Status"),
        QStringLiteral("Last Login"),     QStringLiteral("BankNifty Auto"), QStringLiteral("Nifty Auto"),
        QStringLiteral("FinNifty Auto"),  QStringLiteral("MidCap Auto"),    QStringLiteral("Equity Auto"),
        QStringLiteral("BankNifty %"),    QStringLiteral("Nifty %"),        QStringLiteral("FinNifty %"),
        QStringLiteral("MidCap %"),       QStringLiteral("Equity %"),       QStringLiteral("DeviceId"),
    };
}

QStringList UserReportExport::sheetRow(const QList<UserDetailsModel> &users, qsizetype row, const QDateTime &now)
{
    return row == 0 ? _pwbuildHeader() : userCells(row, users[row - 1], now, Target::Sheet);
}

QList<QStringList> UserReportExport::sheetRows(const QList<UserDetailsModel> &users, const QDateTime &now)
{
    QList<QStringList> rows;
    const QDateTime nowUtc = now.toUTC();
    for (qsizetype row = 0; row <= users.size(); ++row)
        rows.append(sheetRow(users, row, nowUtc));
    return rows;
}

PdfTableReport UserReportExport::_buildPdfTable(const QList<UserDetailsModel> &users, const QDateTime &now)
{
    return {kTitle, DateText::format(now, QStringLiteral("dd MMM-yyyy HH:mm:ss a")), _pwbuildHeader(),
            userRows(users, now, Target::Pdf)};
}

QCoro::Task<ExportResult> UserReportExport::exportToExcel(QList<UserDetailsPtr> users)
{
    const QList<UserDetailsModel> records = snapshot(users);
    return ReportExport::writeXlsx(kSheetFile, kSheetName, records.size() + 1,
                                   [records, now = Clock::now().toUTC()](qsizetype row) { return sheetRow(records, row, now); });
}

QCoro::Task<ExportResult> UserReportExport::exportToPdf(QList<UserDetailsPtr> users)
{
    return ReportExport::writePdf(kPdfFile, pdfBuilder(users));
}

QCoro::Task<ExportResult> UserReportExport::exportToPrint(QList<UserDetailsPtr> users, PrintService &printService)
{
    return ReportExport::printPdf(kPdfFile, kTitle, pdfBuilder(users), printService);
}
