/*
 * Writes change entries as single JSON lines to a file and reads such lines back. An append builds
 * the line first, then makes the folder, and on Unix locks the file, cuts off an unfinished last
 * line, writes and syncs before the lock goes. lineOf and parse share the same key names, so a key
 * changed in one must change in the other. One journal, held in a static slot, serves the whole
 * process and is created at the default path on first use.
 */
#include "ChangeJournal.h"

#include "services/net/ApiConfig.h"
#include "services/net/ConsoleLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <nlohmann/json.hpp>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFile>
#endif

namespace {

using Json = nlohmann::ordered_json;

// The single slot behind current() and setCurrent(). It stays null until one of them fills it.
std::shared_ptr<ChangeJournal> &currentJournal()
{
    static std::shared_ptr<ChangeJournal> journal;
    return journal;
}

// Each string that lineOf writes passes through here, names of values included, so redaction
// cannot be missed for one field. A new field must use it too.
std::string text(const QString &value)
{
    return redactSecrets(value).toStdString();
}

// Keeps the order of the values. If a name occurs twice, the later value replaces the earlier one
// and keeps its place.
Json valuesJson(const JournalValues &values)
{
    Json object = Json::object();
    for (const auto &[name, value] : values)
        object[text(name)] = text(value);
    return object;
}

// A missing key or a value of another type gives an empty string, so one odd field does not cost
// the whole entry.
QString stringAt(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

// A value that is not a string keeps its name with an empty text. The null that lineOf writes for
// an unknown "before" comes back as an empty list.
JournalValues valuesAt(const Json &object, const char *key)
{
    JournalValues values;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_object())
        return values;
    for (const auto &[name, value] : found->items())
        values.append({QString::fromStdString(name),
                       value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString()});
    return values;
}

// Owner-only rights are set just on a folder made here; one that already exists keeps the rights
// it has.
void makeFolder(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (QDir(folder).exists())
        return;
    if (!QDir().mkpath(folder))
        throw JournalError(QStringLiteral("cannot create the folder %1").arg(folder).toStdString());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

#ifdef Q_OS_UNIX

// Reads errno for the message, so call it straight after the failed system call, before anything
// else can change errno.
[[noreturn]] void fail(const char *what, const QString &filePath)
{
    throw JournalError(QStringLiteral("%1 %2: %3").arg(QLatin1String(what), filePath,
                                                         QString::fromLocal8Bit(std::strerror(errno)))
                           .toStdString());
}

// An open journal, locked against other writers while it is held.
class LockedFile
{
public:
    explicit LockedFile(const QString &filePath) : m_path(filePath)
    {
        // O_APPEND puts each write at the current end of the file, even if another process made it
        // longer since the open. The mode 0600 applies only when the file is created.
        m_fd = ::open(QFile::encodeName(filePath).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            fail("cannot open", filePath);
        struct stat status{};
        // A file made by hand, or copied, may be readable by others: owner-only again.
        if (::fstat(m_fd, &status) == 0 && (status.st_mode & 077) != 0)
            ::fchmod(m_fd, 0600);
        // Waits until the other writer lets go. A signal can interrupt the wait, which is then
        // started again.
        while (::flock(m_fd, LOCK_EX) != 0)
            if (errno != EINTR)
                fail("cannot lock", filePath);
    }
    ~LockedFile() { ::close(m_fd); } // closing lets the lock go
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    // A writer that died part-way leaves a line without its newline: cut
    // the file back to its last whole line.
    void cutTornTail()
    {
        struct stat status{};
        if (::fstat(m_fd, &status) != 0)
            fail("cannot read", m_path);
        // m_fd is open for writing only, so reading the tail takes a second descriptor.
        const int reader = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (reader < 0)
            fail("cannot read", m_path);
        off_t end = status.st_size;
        char block[4096];
        while (end > 0) {
            // Searches backwards a block at a time. With 10000 bytes and the last newline at
            // offset 9000, the first block starts at 5904, the newline is 3096 bytes into it, and
            // `end` becomes 9001, just past it. A file without a newline ends up with `end` at 0
            // and is emptied.
            const off_t start = std::max<off_t>(0, end - off_t(sizeof block));
            const ssize_t got = ::pread(reader, block, size_t(end - start), start);
            if (got <= 0)
                break;
            const char *newline = static_cast<const char *>(::memrchr(block, '\n', size_t(got)));
            if (newline) {
                end = start + (newline - block) + 1;
                break;
            }
            end = start;
        }
        ::close(reader);
        // A file that already ends in a newline has `end` equal to its size and is left alone. The
        // cut needs the lock: without it, a line that another console is still writing would look
        // torn.
        if (end != status.st_size && ::ftruncate(m_fd, end) != 0)
            fail("cannot repair", m_path);
    }

    // write() may take only part of the bytes, so the loop goes on from where it stopped. fsync
    // comes last because a successful write may still sit in the system's cache.
    void writeAll(const QByteArray &bytes)
    {
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t now = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (now < 0 && errno == EINTR)
                continue;
            if (now <= 0)
                fail("cannot write", m_path);
            written += now;
        }
        if (::fsync(m_fd) != 0)
            fail("cannot flush", m_path);
    }

private:
    QString m_path;
    int m_fd = -1;
};

#endif

} // namespace

ChangeJournal::ChangeJournal(QString filePath) : m_filePath(std::move(filePath)) {}

// Adds no entry. On Unix it takes and drops the same lock as append, so it can wait for a writer
// that is busy.
void ChangeJournal::checkWritable() const
{
    makeFolder(m_filePath);
#ifdef Q_OS_UNIX
    LockedFile file(m_filePath);
#else
    QFile file(m_filePath);
    if (!file.open(QIODevice::Append))
        throw JournalError(QStringLiteral("cannot open %1: %2").arg(m_filePath, file.errorString()).toStdString());
#endif
}

void ChangeJournal::append(const JournalEntry &entry) const
{
    const QByteArray line = lineOf(entry);
    makeFolder(m_filePath);
#ifdef Q_OS_UNIX
    // The lock is held until the end of this block, so the repair and the new line form one step
    // for other writers.
    LockedFile file(m_filePath);
    file.cutTornTail();
    file.writeAll(line);
#else
    // Elsewhere: one append, flushed to the system (no lock, no fsync).
    QFile file(m_filePath);
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered) || file.write(line) != line.size() || !file.flush())
        throw JournalError(QStringLiteral("cannot write %1: %2").arg(m_filePath, file.errorString()).toStdString());
#endif
}

// JSON escapes line breaks inside strings, and dump(-1) adds none of its own, so the closing
// newline is the only one. Cutting a torn tail and splitting the file into lines both rest on
// this.
QByteArray ChangeJournal::lineOf(const JournalEntry &entry)
{
    Json line;
    line["time"] = text(entry.time);
    line["account"] = text(entry.account);
    line["deployment"] = text(entry.deployment);
    line["profile"] = text(entry.profile);
    line["page"] = text(entry.change.page);
    line["operation"] = text(entry.change.operation);
    line["target"] = text(entry.change.target);
    line["sent"] = valuesJson(entry.change.sent);
    // An empty list is written as null, to tell "not known" from an object of values.
    line["before"] = entry.change.before.isEmpty() ? Json() : valuesJson(entry.change.before);
    line["outcome"] = text(entry.outcome);
    line["reason"] = text(entry.reason);
    // Invalid UTF-8 is replaced, never a reason to lose the line.
    return QByteArray::fromStdString(line.dump(-1, ' ', false, Json::error_handler_t::replace)) + '\n';
}

std::optional<JournalEntry> ChangeJournal::parse(QByteArrayView line)
{
    // The last argument turns exceptions off: broken or empty text gives a discarded value and so
    // nullopt. An object that lacks the expected keys still gives an entry, with empty fields.
    const Json object = Json::parse(line.begin(), line.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::nullopt;
    JournalEntry entry;
    entry.time = stringAt(object, "time");
    entry.account = stringAt(object, "account");
    entry.deployment = stringAt(object, "deployment");
    entry.profile = stringAt(object, "profile");
    entry.change.page = stringAt(object, "page");
    entry.change.operation = stringAt(object, "operation");
    entry.change.target = stringAt(object, "target");
    entry.change.sent = valuesAt(object, "sent");
    entry.change.before = valuesAt(object, "before");
    entry.outcome = stringAt(object, "outcome");
    entry.reason = stringAt(object, "reason");
    return entry;
}

// The slot owns the journal, so a reference from here may dangle after setCurrent puts another one
// in its place.
ChangeJournal &ChangeJournal::current()
{
    std::shared_ptr<ChangeJournal> &journal = currentJournal();
    if (!journal)
        journal = std::make_shared<ChangeJournal>(defaultPath());
    return *journal;
}

void ChangeJournal::setCurrent(std::shared_ptr<ChangeJournal> journal)
{
    currentJournal() = std::move(journal);
}

QString ChangeJournal::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("change-journal.jsonl"));
}

// Asks the system for the account of the effective user id first; the environment variables, which
// a user can set freely, are only the fallback.
QString ChangeJournal::operatingSystemAccount()
{
#ifdef Q_OS_UNIX
    if (const passwd *account = ::getpwuid(::geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
#endif
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

QString ChangeJournal::deploymentName()
{
    QUrl url(ApiConfig::current().apiBaseUrl);
    url.setUserInfo({});
    url.setQuery(QString());
    url.setFragment({});
    return url.toString();
}

QString ChangeJournal::profileName()
{
    return ApiConfig::current().profileName;
}

// ChangeJournalTable compares page and operation for exact equality, so the names here and in
// knownOperations must match the recorded texts letter for letter.
QStringList ChangeJournal::knownPages()
{
    return {QStringLiteral("USER REPORT"), QStringLiteral("CONFIGURATION"), QStringLiteral("ZEROZO DARARUD")};
}

QStringList ChangeJournal::knownOperations()
{
    return {QStringLiteral("update auto-trade"), QStringLiteral("update trade location"),
            QStringLiteral("update user message"), QStringLiteral("update common message"),
            QStringLiteral("insert expiry"),     QStringLiteral("update expiry"),
            QStringLiteral("delete expiry"),     QStringLiteral("insert holiday"),
            QStringLiteral("update holiday"),    QStringLiteral("delete holiday"),
            QStringLiteral("update lot size"),   QStringLiteral("insert company"),
            QStringLiteral("update company"),    QStringLiteral("delete company")};
}
