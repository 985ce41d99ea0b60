/*
 * Keeps the demo back end's data in one SQLite file and hands it out as JSON. Once the schema
 * exists, statements go through run(), which binds values, prints failures and returns the query
 * for the caller to read. Records come in as JSON, are stored as text beside the few columns they
 * are searched by, and are parsed again by jsonColumn(); the user list instead joins the stored
 * texts and is cached in m_usersAnswer. Code that changes the users table must drop that cache.
 * open() has to succeed before the other calls, since it registers the connection they look up by
 * name.
 */
#include "DemoStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cstdio>

namespace {

// IF NOT EXISTS lets open() run the whole list on every start and leave existing data alone. It
// also means that a column changed here does not reach a file that already has the table. Tables
// with a record column hold in their other columns the values used for lookup and order, and the
// indexes follow those queries.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS users (userId INTEGER PRIMARY KEY, LoginId TEXT, record TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS users_login ON users (LoginId)",
    "CREATE TABLE IF NOT EXISTS logins (Id INTEGER PRIMARY KEY AUTOINCREMENT, LoginId TEXT, day TEXT,"
    " record TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS logins_user_day ON logins (LoginId, day)",
    "CREATE TABLE IF NOT EXISTS holidays (id INTEGER PRIMARY KEY AUTOINCREMENT, Date TEXT, Description TEXT)",
    "CREATE TABLE IF NOT EXISTS expiry_dates (Id INTEGER PRIMARY KEY AUTOINCREMENT, Date TEXT, Instrument TEXT)",
    "CREATE TABLE IF NOT EXISTS lot_sizes (id INTEGER PRIMARY KEY AUTOINCREMENT, Instrument TEXT UNIQUE,"
    " Qty TEXT, MaxQty TEXT)",
    "CREATE TABLE IF NOT EXISTS companies (id INTEGER PRIMARY KEY AUTOINCREMENT, symbol TEXT, exchange TEXT,"
    " CompanyName TEXT, LastUpdateTime TEXT)",
    "CREATE TABLE IF NOT EXISTS pl_trades (id INTEGER PRIMARY KEY AUTOINCREMENT, segment TEXT,"
    " reportType TEXT, day TEXT, record TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS pl_trades_kind_day ON pl_trades (segment, reportType, day)",
    "CREATE TABLE IF NOT EXISTS day_trades (Id INTEGER PRIMARY KEY AUTOINCREMENT, day TEXT, record TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS day_trades_day ON day_trades (day)",
    "CREATE TABLE IF NOT EXISTS option_prices (Instrument TEXT, stamp TEXT, record TEXT NOT NULL,"
    " PRIMARY KEY (Instrument, stamp))",
};

DemoStore::Json parse(const QVariant &text)
{
    // Throws on text that is not JSON. Stored records are written through dump(), and ordered_json
    // keeps their keys in the order they were given.
    return DemoStore::Json::parse(text.toString().toStdString());
}

QString dump(const DemoStore::Json &json)
{
    return QString::fromStdString(json.dump());
}

} // namespace

// Qt keeps connections in a registry by name, so a random name lets several stores exist side by
// side without replacing each other's connection.
DemoStore::DemoStore() : m_connection(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

DemoStore::~DemoStore()
{
    // The false argument keeps this lookup from opening a closed database. The handle is a
    // temporary that is gone at the end of the statement, as removeDatabase() needs: no handle or
    // query on the connection may still be alive then.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

std::optional<QString> DemoStore::open(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    if (!db.open())
        return QStringLiteral("cannot open %1: %2").arg(file, db.lastError().text());
    // SQLite can open a file without reading it, so a file that is not a database may be noticed
    // only here. The first failing statement ends open() with its error text.
    for (const char *statement : kSchema) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromLatin1(statement)))
            return QStringLiteral("cannot prepare %1: %2").arg(file, query.lastError().text());
    }
    return std::nullopt;
}

// Binds the values by position, so their order must match the question marks. A failure is printed
// and the inactive query is still returned: next() then gives false, numRowsAffected() gives -1
// and lastInsertId() converts to 0. Callers therefore see no rows, false or id 0 instead of an
// error.
QSqlQuery DemoStore::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        std::fprintf(stderr, "kavro-devserver: SQL failed: %s\n", qUtf8Printable(query.lastError().text()));
    return query;
}

// The statement must select the record text as its first column. When no row is found the result
// is an empty array, not null.
DemoStore::Json DemoStore::jsonColumn(const QString &sql, const QVariantList &values) const
{
    Json list = Json::array();
    QSqlQuery query = run(sql, values);
    while (query.next())
        list.push_back(parse(query.value(0)));
    return list;
}

bool DemoStore::isSeeded() const
{
    // The presence of the row decides; the day stored in it is not looked at.
    QSqlQuery query = run(QStringLiteral("SELECT value FROM meta WHERE key = 'seededOn'"));
    return query.next();
}

void DemoStore::markSeeded(const QString &firstDay)
{
    run(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('seededOn', ?)"), {firstDay});
}

// Groups the writes that follow until commit() or rollback(). Without a transaction SQLite commits
// each insert on its own, which is slow when many rows are added.
bool DemoStore::begin()
{
    return QSqlDatabase::database(m_connection).transaction();
}

bool DemoStore::commit()
{
    return QSqlDatabase::database(m_connection).commit();
}

void DemoStore::rollback()
{
    QSqlDatabase::database(m_connection).rollback();
    // The cached list may have been built inside the transaction and hold users that the rollback
    // has just removed.
    m_usersAnswer.reset();
}

void DemoStore::addUser(qint64 userId, const Json &user)
{
    // LoginId is copied out of the record into its own column so that the lookup by login can use
    // an index. A userId that already exists makes the insert fail, and the earlier row stays.
    run(QStringLiteral("INSERT INTO users (userId, LoginId, record) VALUES (?, ?, ?)"),
        {userId, QString::fromStdString(user.value("LoginId", "")), dump(user)});
    m_usersAnswer.reset();
}

void DemoStore::addLogin(const QString &loginId, const QString &day, const Json &login)
{
    run(QStringLiteral("INSERT INTO logins (LoginId, day, record) VALUES (?, ?, ?)"), {loginId, day, dump(login)});
}

qint64 DemoStore::addHoliday(const QString &date, const QString &description)
{
    return run(QStringLiteral("INSERT INTO holidays (Date, Description) VALUES (?, ?)"), {date, description})
        .lastInsertId()
        .toLongLong();
}

qint64 DemoStore::addExpiry(const QString &instrument, const QString &date)
{
    return run(QStringLiteral("INSERT INTO expiry_dates (Date, Instrument) VALUES (?, ?)"), {date, instrument})
        .lastInsertId()
        .toLongLong();
}

void DemoStore::addLotSize(const QString &instrument, const QString &qty, const QString &maxQty)
{
    // Instrument is unique in this table, so adding one a second time fails in run() and leaves
    // the first row as it was.
    run(QStringLiteral("INSERT INTO lot_sizes (Instrument, Qty, MaxQty) VALUES (?, ?, ?)"), {instrument, qty, maxQty});
}

qint64 DemoStore::addCompany(const QString &symbol, const QString &exchange, const QString &name, const QString &time)
{
    return run(QStringLiteral("INSERT INTO companies (symbol, exchange, CompanyName, LastUpdateTime)"
                              " VALUES (?, ?, ?, ?)"),
               {symbol, exchange, name, time})
        .lastInsertId()
        .toLongLong();
}

void DemoStore::addPlTrade(const QString &segment, const QString &reportType, const QString &day, const Json &trade)
{
    run(QStringLiteral("INSERT INTO pl_trades (segment, reportType, day, record) VALUES (?, ?, ?, ?)"),
        {segment, reportType, day, dump(trade)});
}

void DemoStore::addDayTrade(const QString &day, const Json &trade)
{
    run(QStringLiteral("INSERT INTO day_trades (day, record) VALUES (?, ?)"), {day, dump(trade)});
}

void DemoStore::addOptionPrice(const QString &instrument, const QString &stamp, const Json &price)
{
    // The key is instrument plus stamp. A second price for the same pair is dropped silently and
    // the first one stays.
    run(QStringLiteral("INSERT OR IGNORE INTO option_prices (Instrument, stamp, record) VALUES (?, ?, ?)"),
        {instrument, stamp, dump(price)});
}

QByteArray DemoStore::usersAnswer() const
{
    if (m_usersAnswer)
        return *m_usersAnswer;
    QByteArray answer("{\"data\":[");
    QSqlQuery query = run(QStringLiteral("SELECT record FROM users ORDER BY userId"));
    // The comma goes before each record but the first, so two records give [r1,r2] and an empty
    // table gives [].
    for (bool first = true; query.next(); first = false) {
        if (!first)
            answer += ',';
        answer += query.value(0).toString().toUtf8();
    }
    // The closing brackets are appended to answer first, and the finished text is then copied into
    // the cache, so both hold the same bytes.
    m_usersAnswer = answer += "]}";
    return answer;
}

// Both end days are included. Days are compared as text, which matches calendar order only for
// fixed-width forms such as 2024-03-09. The newest day comes first, and within a day the login
// added last.
DemoStore::Json DemoStore::logins(const QString &loginId, const QString &fromDay, const QString &toDay) const
{
    return jsonColumn(QStringLiteral("SELECT record FROM logins WHERE LoginId = ? AND day BETWEEN ? AND ?"
                                     " ORDER BY day DESC, Id DESC"),
                      {loginId, fromDay, toDay});
}

DemoStore::Json DemoStore::dayTrades(const QString &day) const
{
    return jsonColumn(QStringLiteral("SELECT record FROM day_trades WHERE day = ? ORDER BY Id"), {day});
}

int DemoStore::dayTradeCount() const
{
    QSqlQuery query = run(QStringLiteral("SELECT COUNT(*) FROM day_trades"));
    return query.next() ? query.value(0).toInt() : 0;
}

DemoStore::Json DemoStore::holidays() const
{
    Json list = Json::array();
    QSqlQuery query = run(QStringLiteral("SELECT id, Date, Description FROM holidays ORDER BY Date, id"));
    while (query.next())
        list.push_back({{"id", query.value(0).toLongLong()},
                        {"Date", query.value(1).toString().toStdString()},
                        {"Description", query.value(2).toString().toStdString()}});
    return list;
}

DemoStore::Json DemoStore::expiries(const QString &instrument) const
{
    Json list = Json::array();
    QSqlQuery query = run(QStringLiteral("SELECT Id, Date, Instrument FROM expiry_dates WHERE Instrument = ?"
                                         " ORDER BY Date, Id"),
                          {instrument});
    while (query.next())
        list.push_back({{"Id", query.value(0).toLongLong()},
                        {"Date", query.value(1).toString().toStdString()},
                        {"Instrument", query.value(2).toString().toStdString()}});
    return list;
}

// The unique Instrument column means at most one row can match. Qty and MaxQty are text columns
// and go out as JSON strings, while id goes out as a number.
std::optional<DemoStore::Json> DemoStore::lotSize(const QString &instrument) const
{
    QSqlQuery query = run(QStringLiteral("SELECT id, Instrument, Qty, MaxQty FROM lot_sizes WHERE Instrument = ?"),
                          {instrument});
    if (!query.next())
        return std::nullopt;
    return Json{{"id", query.value(0).toLongLong()},
                {"Instrument", query.value(1).toString().toStdString()},
                {"Qty", query.value(2).toString().toStdString()},
                {"MaxQty", query.value(3).toString().toStdString()}};
}

DemoStore::Json DemoStore::companies() const
{
    Json list = Json::array();
    QSqlQuery query = run(QStringLiteral("SELECT id, symbol, exchange, CompanyName, LastUpdateTime FROM companies"
                                         " ORDER BY id"));
    while (query.next())
        list.push_back({{"id", query.value(0).toLongLong()},
                        {"symbol", query.value(1).toString().toStdString()},
                        {"exchange", query.value(2).toString().toStdString()},
                        {"CompanyName", query.value(3).toString().toStdString()},
                        {"LastUpdateTime", query.value(4).toString().toStdString()}});
    return list;
}

// Unlike logins(), this runs from the oldest day to the newest, with trades of one day in the
// order they were added. Both end days are included.
DemoStore::Json DemoStore::plTrades(const QString &segment, const QString &reportType, const QString &fromDay,
                                    const QString &toDay) const
{
    return jsonColumn(QStringLiteral("SELECT record FROM pl_trades WHERE segment = ? AND reportType = ?"
                                     " AND day BETWEEN ? AND ? ORDER BY day, id"),
                      {segment, reportType, fromDay, toDay});
}

DemoStore::Json DemoStore::optionPrices(const QString &instrument, const QString &fromStamp,
                                        const QString &toStamp) const
{
    return jsonColumn(QStringLiteral("SELECT record FROM option_prices WHERE Instrument = ?"
                                     " AND stamp BETWEEN ? AND ? ORDER BY stamp"),
                      {instrument, fromStamp, toStamp});
}

// SQLite counts the rows the WHERE clause matched, so writing the same date again still returns
// true. An unknown id gives 0 and a failed statement -1, and both become false. The other update
// and delete methods that return bool work the same way.
bool DemoStore::updateExpiry(qint64 id, const QString &date)
{
    return run(QStringLiteral("UPDATE expiry_dates SET Date = ? WHERE Id = ?"), {date, id}).numRowsAffected() > 0;
}

bool DemoStore::deleteExpiry(qint64 id)
{
    return run(QStringLiteral("DELETE FROM expiry_dates WHERE Id = ?"), {id}).numRowsAffected() > 0;
}

bool DemoStore::updateHoliday(qint64 id, const QString &date, const QString &description)
{
    return run(QStringLiteral("UPDATE holidays SET Date = ?, Description = ? WHERE id = ?"), {date, description, id})
               .numRowsAffected()
        > 0;
}

bool DemoStore::deleteHoliday(qint64 id)
{
    return run(QStringLiteral("DELETE FROM holidays WHERE id = ?"), {id}).numRowsAffected() > 0;
}

bool DemoStore::updateLotSize(qint64 id, qint64 qty, qint64 maxQty)
{
    // The numbers are turned into text to suit the columns, so 75 is stored as "75", the form
    // lotSize() sends.
    return run(QStringLiteral("UPDATE lot_sizes SET Qty = ?, MaxQty = ? WHERE id = ?"),
               {QString::number(qty), QString::number(maxQty), id})
               .numRowsAffected()
        > 0;
}

bool DemoStore::updateCompany(qint64 id, const QString &symbol, const QString &exchange, const QString &name,
                              const QString &time)
{
    return run(QStringLiteral("UPDATE companies SET symbol = ?, exchange = ?, CompanyName = ?, LastUpdateTime = ?"
                              " WHERE id = ?"),
               {symbol, exchange, name, time, id})
               .numRowsAffected()
        > 0;
}

// Returns a row count, not a bool: symbol and exchange are not unique together, so one call can
// remove several rows.
int DemoStore::deleteCompany(const QString &symbol, const QString &exchange)
{
    return run(QStringLiteral("DELETE FROM companies WHERE symbol = ? AND exchange = ?"), {symbol, exchange})
        .numRowsAffected();
}

void DemoStore::setCommonMessage(const QString &message)
{
    // Shares the meta table with the seeding mark under a key of its own; each call replaces the
    // previous message.
    run(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('commonMessage', ?)"), {message});
}

bool DemoStore::patchUser(qint64 userId, const Json &changes)
{
    return patchUserWhere(QStringLiteral("userId"), userId, changes);
}

bool DemoStore::patchUserByLoginId(const QString &loginId, const Json &changes)
{
    return patchUserWhere(QStringLiteral("LoginId"), loginId, changes);
}

// Changes the stored JSON by reading it, setting the keys and writing it back, and returns whether
// a user matched. LoginId is not unique, so one call can patch several users. The column name is
// put into the text because SQL placeholders can stand only for values.
bool DemoStore::patchUserWhere(const QString &column, const QVariant &key, const Json &changes)
{
    // column is one of two fixed names, never outside input.
    QSqlQuery query = run(QStringLiteral("SELECT userId, record FROM users WHERE %1 = ?").arg(column), {key});
    QList<std::pair<QVariant, Json>> matches;
    while (query.next())
        matches.append({query.value(0), parse(query.value(1))});
    // The matches are collected and the SELECT is ended before the first UPDATE, so no read is
    // still open on the table while its rows change.
    query.finish();
    for (auto &[userId, record] : matches) {
        // Keys are set at the top level only: {"a":1,"b":2} patched with {"b":3,"c":4} becomes
        // {"a":1,"b":3,"c":4}. A nested object is replaced whole, and a null is stored as null,
        // not taken as a removal.
        for (const auto &[name, value] : changes.items())
            record[name] = value;
        run(QStringLiteral("UPDATE users SET record = ? WHERE userId = ?"), {dump(record), userId});
        m_usersAnswer.reset();
    }
    return !matches.isEmpty();
}
