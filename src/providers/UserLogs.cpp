/*
 * Fetches one user's log for a day and a segment, keeps the decoded text and saves it below the
 * Downloads folder. Choosing a user sets the prefix and the broker; get() joins prefix and date
 * into the file name, and getUserLogFileString() checks the path parts and loads through m_log.
 * The stored callback there updates the flags before changed() goes out. Both downloads reuse the
 * file name, so one must be set first, and they share save(), which writes on a worker thread and
 * turns a ReportError into false.
 */
#include "UserLogs.h"

#include "UserDirectory.h"
#include "services/async/Clock.h"
#include "services/net/ConsoleLog.h"
#include "services/text/LogText.h"
#include "services/text/OutsideText.h"
#include "services/reports/ReportError.h"
#include "services/reports/ReportsFolder.h"
#include "services/changes/UiPrompts.h"
#include "services/net/api_services.h"

#include <QDir>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

// The day as it stands in the file name; describe() writes dd-MM-yyyy for the reader instead.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

bool isFolderName(const QString &name)
{
    // Comparing with the cleaned name refuses whatever safeFileName() would alter, ".." included.
    // A single "." passes through it unchanged and needs its own test, as do spaces at either end.
    return !name.isEmpty() && UserLogs::safeFileName(name) == name && name != u"." && name.trimmed() == name;
}

QString describe(const UserLogs::Query &query)
{
    return QStringLiteral("the log of %1 for %2 (%3)")
        .arg(query.loginId, query.date.toString(QStringLiteral("dd-MM-yyyy")), query.section);
}

// The log's answer, decoded: the shown text holds the log once, not twice.
QCoro::Task<QString> fetchDecoded(QString name, QString broker, QString section)
{
    QCoro::Task<QByteArray> fetching = api_services::getLogFileBody(std::move(name), std::move(broker),
                                                                    std::move(section));
    co_return LogText::decode(co_await std::move(fetching));
}

// An outside value quoted in a notice: isolated among the notice's words,
// its control characters shown as such instead of breaking the line.
QString quotedValue(QString value)
{
    for (QChar &c : value) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return u'\'' + OutsideText::isolated(std::move(value)) + u'\'';
}

} // namespace

UserLogs::UserLogs(UserDirectory &directory, UiPrompts *prompts, QObject *parent)
    : QObject(parent), m_directory(directory), m_prompts(prompts)
{
    // Known before anyone hears of the new text.
    m_log.onStored([this](bool answered) {
        // Once true it stays true: a later store without an answer does not take it back.
        m_hasLogResponse |= answered;
        m_answerWasEmpty = answered && m_log.value().isEmpty();
    });
    connect(&m_log, &LoadState::stored, this, &UserLogs::changed);
}

bool UserLogs::canDownload() const
{
    return LogText::isDownloadable(m_log.value());
}

QString UserLogs::emptyText() const
{
    const auto &query = m_log.valueQuery();
    // The query stored with the shown log is used, not the current choices, which may have changed
    // since the GET.
    if (!m_answerWasEmpty || !query || !m_log.value().isEmpty())
        return QString();
    return LoadState::noneOf(describe(*query));
}

void UserLogs::updateSelectedSecrionType(QString section)
{
    m_selectedSectionType = std::move(section);
    Q_EMIT changed();
}

void UserLogs::updateSelectedLoguser(QString loginId)
{
    m_selectedLogUser = loginId;
    // Cleared first, so an id that matches nobody does not keep the previous user's prefix and
    // broker.
    m_logUserPrefix.reset();
    m_logUserFirstName.reset();
    m_logUserBroker.reset();
    for (const UserDetailsPtr &user : m_directory.allUserDetailsList()) {
        // A user without LoginId counts as having the empty one, so an empty loginId selects the
        // first such user.
        if (user->LoginId.value_or(QString()) != loginId)
            continue;
        // Absent values read as "null", as the text of an absent value would.
        const QString id = user->userId ? QString::number(*user->userId) : QStringLiteral("null");
        m_logUserFirstName = user->FirstName.value_or(QStringLiteral("null"));
        // For example, userId 42 without a FirstName gives "42_null".
        m_logUserPrefix = id + u'_' + *m_logUserFirstName;
        m_logUserBroker = user->Broker.value_or(QStringLiteral("null"));
        break;
    }
    Q_EMIT changed();
}

QCoro::Task<void> UserLogs::selectDateNow()
{
    // Read once, so that the default day and the last day offered agree even around midnight.
    const QDate today = Clock::now().date();
    const QDate initial = m_selectedDate.value_or(today);
    const QDate first(2000, 1, 1);
    QCoro::Task<std::optional<QDate>> picking = m_prompts->pickDate(initial, first, today);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (picked)
        updateselectedDate(*picked);
}

void UserLogs::updateselectedDate(QDate date)
{
    m_selectedDate = date;
    Q_EMIT changed();
}

void UserLogs::updateFileName(QString name)
{
    m_fileName = std::move(name);
    Q_EMIT changed();
}

QCoro::Task<bool> UserLogs::getUserLogFileString()
{
    const QString name = m_fileName.value_or(QString());
    consolePrint(QStringLiteral("User log file: %1").arg(name));
    if (!m_logUserBroker)
        co_return false;
    // Must follow the broker check above, because unusableLogPath() dereferences m_logUserBroker.
    if (const std::optional<QString> refusal = unusableLogPath(name)) {
        m_prompts->notice({*refusal, Severity::Error});
        co_return false;
    }
    // Taken before the first suspension: the answer is filed under the choices it was asked with,
    // even if the operator changes them while it is loading.
    Query query{m_selectedLogUser.value_or(QString()), m_selectedDate.value_or(QDate()), m_selectedSectionType};
    // Worded before query is moved into load().
    const QString description = describe(query);
    try {
        QCoro::Task<QString> fetching = fetchDecoded(name, *m_logUserBroker, m_selectedSectionType);
        // Awaited inside the try block, so that a failure of the fetch reaches the handlers below.
        co_return co_await m_log.load(std::move(query), description, std::move(fetching));
    } catch (const RequestAborted &) {
        // Handlers are tried in order, so an abort goes on to the awaiter before the general
        // handler could turn it into false.
        throw;
    } catch (const std::exception &) {
        co_return false; // recorded in fetches(): the page says why
    }
}

std::optional<QString> UserLogs::unusableLogPath(const QString &fileName) const
{
    const auto refused = [](const char *part, const QString &value) {
        return QStringLiteral("This user's %1 cannot be used in a log path: %2")
            .arg(QLatin1String(part), quotedValue(value));
    };
    if (!api_services::isLogPathComponent(*m_logUserBroker))
        return refused("broker name", *m_logUserBroker);
    // The user id and the date are safe: only the first name can spoil the file name.
    if (!api_services::isLogPathComponent(fileName))
        return refused("first name", m_logUserFirstName.value_or(QString()));
    return std::nullopt;
}

void UserLogs::updateLogText(std::optional<QByteArray> response)
{
    if (!response) {
        // Reset together with the text, so emptyText() does not report a missing log when nothing
        // was asked.
        m_answerWasEmpty = false;
        m_log.clear();
        return;
    }
    QString text = LogText::decode(std::move(*response));
    // The response carries no query of its own, so the shown log's query and description are
    // carried over; without one, an empty Query stands in.
    Query query = m_log.valueQuery().value_or(Query{});
    const QString description = m_log.query();
    m_log.store(std::move(text), std::move(query), description);
}

QCoro::Task<void> UserLogs::get()
{
    if (!m_selectedDate)
        co_return;
    // Prefix "42_null" and 3 May 2024 give "42_null_2024-05-03"; without a user it is
    // "null_2024-05-03". The name is set before the broker check, so it changes even when no fetch
    // follows.
    updateFileName(m_logUserPrefix.value_or(QStringLiteral("null")) + u'_' + m_selectedDate->toString(kDateFormat));
    if (!m_logUserBroker) {
        updateLogText(std::nullopt); // nobody to ask about: nothing is shown
        co_return;
    }
    // Failed or overtaken: the shown text stays.
    co_await getUserLogFileString();
}

QString UserLogs::safeFileName(QString name)
{
    // A direction override would make the name read as another one.
    name = OutsideText::withoutBidiControls(std::move(name));
    static const QString refused = QStringLiteral("/\\:<>\"|?*");
    // Replaced one for one: "a/b:c" becomes "a_b_c".
    for (QChar &c : name) {
        if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            c = u'_';
    }
    // Runs after the direction controls are gone, since removing one from between two dots creates
    // a new pair. "a...b" becomes "a_.b", which a second call leaves alone; isFolderName() needs
    // that stability.
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("_"));
    return name;
}

QString UserLogs::logFolder() const
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The segment names a folder: one that is not a plain name is refused.
    if (downloads.isEmpty() || !isFolderName(m_selectedSectionType))
        return {};
    return QDir(downloads).filePath(QStringLiteral("ORVIX/User Logs/") + m_selectedSectionType);
}

QCoro::Task<bool> UserLogs::save(QString name, QString text)
{
    // The folder follows the segment selected now; the name was fixed by GET.
    const QString folder = logFolder();
    if (folder.isEmpty() || !m_fileName)
        co_return false;
    const QString safeName = safeFileName(std::move(name));
    // Encoding and writing tens of megabytes run off the interface thread.
    QFuture<bool> writing = QtConcurrent::run([folder, safeName, text = std::move(text)] {
        // On the worker thread only the captured values are used, no member of this object, so the
        // choices may change during the write.
        try {
            ReportsFolder::save(folder, safeName, text.toUtf8());
            return true;
        } catch (const ReportError &error) {
            consolePrint(error.reason());
            return false;
        }
    });
    co_return co_await writing;
}

QCoro::Task<bool> UserLogs::writeJsonToFile(QString text)
{
    // Without a file name this would be just ".txt", but save() returns false before writing
    // anything.
    QString name = m_fileName.value_or(QString()) + QStringLiteral(".txt");
    co_return co_await save(std::move(name), std::move(text));
}

QCoro::Task<void> UserLogs::saveWithNotice(QString name, QString text)
{
    const bool saved = co_await save(std::move(name), std::move(text));
    if (saved)
        m_prompts->notice({QStringLiteral("Download successfully!"), Severity::Success});
    else
        m_prompts->notice({QStringLiteral("Download failed!"), Severity::Error});
}

QCoro::Task<void> UserLogs::download()
{
    QString name = m_fileName.value_or(QString()) + QStringLiteral(".txt");
    // The text is passed by value, so a fetch that finishes during the write does not alter what
    // is saved.
    co_await saveWithNotice(std::move(name), m_log.value());
}

QCoro::Task<void> UserLogs::downloadLines(QString lines)
{
    // The suffix keeps the filtered lines from replacing the whole log saved under the same file
    // name.
    QString name = m_fileName.value_or(QString()) + QStringLiteral("_filtered.txt");
    co_await saveWithNotice(std::move(name), std::move(lines));
}

void UserLogs::forgetServerData()
{
    m_log.discard();
}
