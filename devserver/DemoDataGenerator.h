#pragma once

#include <QDate>
#include <QRandomGenerator>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class DemoStore;

// Fills an empty store with a realistic demo data set, the same for the same
// first day: 300 users and their logins, P&L trades, the engine's day trades
// with their option prices, market holidays, expiry dates, lot sizes, equity
// companies, and the engine's log files below the log server's folder. A few
// records are planted wrong for READINESS to find (see the "Planted" notes).
class DemoDataGenerator
{
public:
    // `userCount` users; beyond the first kUserCount each has only its last login,
    // so a data set for scale work stays quick to make. The P&L reports grow with
    // the users: each day has userCount / kUserCount times the trades.
    DemoDataGenerator(DemoStore &store, QString logsRoot, QDate today, int userCount = kUserCount);

    // Returns the error text when a log file cannot be written.
    std::optional<QString> generate();

    // Adds the engine's trades of today, with their option prices, when today
    // is a trading day without trades yet; the last of them is still open.
    // The same trades for the same day. False when they cannot be stored.
    bool addTodaysTrades();

    static constexpr int kUserCount = 300;

    // Weekdays that are not market holidays.
    static bool isTradingDay(QDate day);

private:
    using Json = nlohmann::ordered_json;

    void addHolidays();
    void addExpiryDates();
    // The first listed holiday on a weekday from today on.
    std::optional<QDate> nextHoliday() const;
    void addLotSizes();
    void addCompanies();
    void addUsers();
    Json makeUser(int userId, QDate lastLoginDay, QTime lastLoginTime);
    // One user per amber and red user check of READINESS, so a fresh demo shows them.
    void plantReadinessCase(int userId, Json &user) const;
    void addPlTrades();
    void addEquityTrades();
    void addDayTrades();
    void addDayTradesOf(QDate day, int &tradeId, bool lastStillOpen);
    std::optional<QString> writeLogFiles();

    double uniform(double low, double high);
    int between(int low, int high); // inclusive
    bool chance(double probability);
    template<typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[between(0, int(N) - 1)]; }

    DemoStore &m_store;
    QString m_logsRoot;
    QDate m_today;
    int m_userCount;
    int m_tradeScale; // trades per day over those of the default data set
    QRandomGenerator m_random;
    Json m_users = Json::array();
};
