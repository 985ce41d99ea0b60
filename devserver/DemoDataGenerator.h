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
// companies, and the engine's log files below the log server's folder.
class DemoDataGenerator
{
public:
    DemoDataGenerator(DemoStore &store, QString logsRoot, QDate today);

    // Returns the error text when a log file cannot be written.
    std::optional<QString> generate();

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
    void addPlTrades();
    void addEquityTrades();
    void addDayTrades();
    std::optional<QString> writeLogFiles();

    double uniform(double low, double high);
    int between(int low, int high); // inclusive
    bool chance(double probability);
    template<typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[between(0, int(N) - 1)]; }

    DemoStore &m_store;
    QString m_logsRoot;
    QDate m_today;
    QRandomGenerator m_random;
    Json m_users = Json::array();
};
