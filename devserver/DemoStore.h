#pragma once

#include <QString>
#include <QVariantList>

#include <nlohmann/json.hpp>

#include <optional>

class QSqlQuery;

// The development back end's state in one SQLite file. Records the back end
// sends as they are (users, logins, trades, prices) are kept as their JSON
// text, so numbers stay numbers, texts stay texts and absent keys stay absent;
// the master data the console edits is kept in columns. Every statement is
// parameterised.
class DemoStore
{
public:
    using Json = nlohmann::ordered_json;

    DemoStore();
    ~DemoStore();
    DemoStore(const DemoStore &) = delete;
    DemoStore &operator=(const DemoStore &) = delete;

    // Opens (and creates) the database. Returns the error text.
    std::optional<QString> open(const QString &file);

    bool isSeeded() const;
    void markSeeded(const QString &firstDay);
    bool begin();
    bool commit();
    void rollback();

    // Filling the demo data set.
    void addUser(qint64 userId, const Json &user);
    void addLogin(const QString &loginId, const QString &day, const Json &login);
    qint64 addHoliday(const QString &date, const QString &description);
    qint64 addExpiry(const QString &instrument, const QString &date);
    void addLotSize(const QString &instrument, const QString &qty, const QString &maxQty);
    qint64 addCompany(const QString &symbol, const QString &exchange, const QString &name, const QString &time);
    void addPlTrade(const QString &segment, const QString &reportType, const QString &day, const Json &trade);
    void addDayTrade(const QString &day, const Json &trade);
    void addOptionPrice(const QString &instrument, const QString &stamp, const Json &price);

    // Reads: arrays of records in the order the back end sends them.
    // The user list answer ({"data": [...]}) made from the stored record texts
    // as they are: a large list is served without parsing each record again,
    // and made again only after a user changed.
    QByteArray usersAnswer() const;
    Json logins(const QString &loginId, const QString &fromDay, const QString &toDay) const;
    Json dayTrades(const QString &day) const;
    int dayTradeCount() const;
    Json holidays() const;
    Json expiries(const QString &instrument) const;
    std::optional<Json> lotSize(const QString &instrument) const;
    Json companies() const;
    Json plTrades(const QString &segment, const QString &reportType, const QString &fromDay,
                  const QString &toDay) const;
    Json optionPrices(const QString &instrument, const QString &fromStamp, const QString &toStamp) const;

    // Changes: false when no record has that id (or login id).
    bool updateExpiry(qint64 id, const QString &date);
    bool deleteExpiry(qint64 id);
    bool updateHoliday(qint64 id, const QString &date, const QString &description);
    bool deleteHoliday(qint64 id);
    bool updateLotSize(qint64 id, qint64 qty, qint64 maxQty);
    bool updateCompany(qint64 id, const QString &symbol, const QString &exchange, const QString &name,
                       const QString &time);
    int deleteCompany(const QString &symbol, const QString &exchange);
    void setCommonMessage(const QString &message);
    // Sets the given keys of a user's record.
    bool patchUser(qint64 userId, const Json &changes);
    bool patchUserByLoginId(const QString &loginId, const Json &changes);

private:
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;
    Json jsonColumn(const QString &sql, const QVariantList &values) const;
    bool patchUserWhere(const QString &where, const QVariant &key, const Json &changes);

    QString m_connection;
    mutable std::optional<QByteArray> m_usersAnswer;
};
