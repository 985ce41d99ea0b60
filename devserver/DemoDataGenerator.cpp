/*
 * Fills a DemoStore, and a tree of engine log files beneath a given folder, with made-up trading
 * data placed around a given "today". generate() runs the whole build inside one begin/commit
 * pair: calendar and company tables first, then users, past trades and logs. addTodaysTrades() is
 * a separate step that adds the running day's trades. Both draw from m_random, so the order of the
 * draws is part of the result: a draw added, dropped or moved changes the values drawn after it.
 * The users built by addUsers() stay in m_users, because the log writer needs them later.
 */
#include "DemoDataGenerator.h"

#include "DataFolder.h"
#include "DemoStore.h"
#include "DemoTime.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// Month and day without a year, so one table serves this year and the next. Each entry has to
// exist in both years: 29 February would give an invalid QDate, whose dayOfWeek() of 0 passes the
// weekend test used here.
struct HolidayDate
{
    int month;
    int day;
    const char *name;
};

// Market holidays by calendar date; one that falls on a weekend is not listed.
constexpr HolidayDate kHolidays[] = {
    {1, 26, "Republic Day"},
    {2, 26, "Mahashivratri"},
    {3, 14, "Holi"},
    {3, 31, "Id-Ul-Fitr (Ramadan Eid)"},
    {4, 10, "Shri Mahavir Jayanti"},
    {4, 14, "Dr. Baba Saheb Ambedkar Jayanti"},
    {4, 18, "Good Friday"},
    {5, 1, "Maharashtra Day"},
    {8, 15, "Independence Day"},
    {8, 27, "Ganesh Chaturthi"},
    {10, 2, "Mahatma Gandhi Jayanti"},
    {10, 21, "Diwali Laxmi Pujan"},
    {10, 22, "Diwali Balipratipada"},
    {11, 5, "Prakash Gurpurb Sri Guru Nanak Dev"},
    {12, 25, "Christmas"},
};

// The price is only the base around which addEquityTrades() varies its trades; addCompanies() does
// not store it.
struct Company
{
    const char *symbol;
    const char *exchange;
    const char *name;
    double price;
};

// Order matters in two places. The 36 NSE rows must stay in front, because addEquityTrades() draws
// an index from 0 to 35, and row 0 is the company that addCompanies() enters a second time.
constexpr Company kCompanies[] = {
    {"RELIANCE", "NSE", "Reliance Industries Ltd", 2915.40},
    {"TCS", "NSE", "Tata Consultancy Services Ltd", 3890.15},
    {"HDFCBANK", "NSE", "HDFC Bank Ltd", 1642.30},
    {"INFY", "NSE", "Infosys Ltd", 1512.75},
    {"ICICIBANK", "NSE", "ICICI Bank Ltd", 1108.60},
    {"HINDUNILVR", "NSE", "Hindustan Unilever Ltd", 2398.05},
    {"ITC", "NSE", "ITC Ltd", 438.90},
    {"SBIN", "NSE", "State Bank of India", 812.35},
    {"BHARTIARTL", "NSE", "Bharti Airtel Ltd", 1385.20},
    {"KOTAKBANK", "NSE", "Kotak Mahindra Bank Ltd", 1745.85},
    {"LT", "NSE", "Larsen & Toubro Ltd", 3560.00},
    {"AXISBANK", "NSE", "Axis Bank Ltd", 1162.45},
    {"ASIANPAINT", "NSE", "Asian Paints Ltd", 2875.10},
    {"MARUTI", "NSE", "Maruti Suzuki India Ltd", 12480.55},
    {"SUNPHARMA", "NSE", "Sun Pharmaceutical Industries Ltd", 1548.30},
    {"TITAN", "NSE", "Titan Company Ltd", 3412.65},
    {"ULTRACEMCO", "NSE", "UltraTech Cement Ltd", 10215.90},
    {"BAJFINANCE", "NSE", "Bajaj Finance Ltd", 6890.25},
    {"WIPRO", "NSE", "Wipro Ltd", 472.80},
    {"NESTLEIND", "NSE", "Nestle India Ltd", 2490.35},
    {"ONGC", "NSE", "Oil & Natural Gas Corporation Ltd", 268.45},
    {"NTPC", "NSE", "NTPC Ltd", 358.70},
    {"POWERGRID", "NSE", "Power Grid Corporation of India Ltd", 312.15},
    {"TATAMOTORS", "NSE", "Tata Motors Ltd", 968.40},
    {"TATASTEEL", "NSE", "Tata Steel Ltd", 151.25},
    {"JSWSTEEL", "NSE", "JSW Steel Ltd", 885.60},
    {"ADANIPORTS", "NSE", "Adani Ports and Special Economic Zone Ltd", 1340.20},
    {"HCLTECH", "NSE", "HCL Technologies Ltd", 1455.95},
    {"TECHM", "NSE", "Tech Mahindra Ltd", 1289.30},
    {"DRREDDY", "NSE", "Dr. Reddy's Laboratories Ltd", 5980.75},
    {"CIPLA", "NSE", "Cipla Ltd", 1412.50},
    {"COALINDIA", "NSE", "Coal India Ltd", 452.85},
    {"BPCL", "NSE", "Bharat Petroleum Corporation Ltd", 598.40},
    {"GRASIM", "NSE", "Grasim Industries Ltd", 2410.10},
    {"HEROMOTOCO", "NSE", "Hero MotoCorp Ltd", 4725.60},
    {"BRITANNIA", "NSE", "Britannia Industries Ltd", 5120.45},
    {"500325", "BSE", "Reliance Industries Ltd", 2916.10},
    {"532540", "BSE", "Tata Consultancy Services Ltd", 3889.70},
    {"500180", "BSE", "HDFC Bank Ltd", 1641.95},
    {"500209", "BSE", "Infosys Ltd", 1513.10},
    {"532174", "BSE", "ICICI Bank Ltd", 1108.25},
    {"500112", "BSE", "State Bank of India", 812.60},
    {"500875", "BSE", "ITC Ltd", 438.75},
    {"500510", "BSE", "Larsen & Toubro Ltd", 3561.30},
    {"532215", "BSE", "Axis Bank Ltd", 1162.10},
    {"532500", "BSE", "Maruti Suzuki India Ltd", 12478.90},
    {"524715", "BSE", "Sun Pharmaceutical Industries Ltd", 1548.85},
    {"500114", "BSE", "Titan Company Ltd", 3411.40},
    {"507685", "BSE", "Wipro Ltd", 472.95},
    {"500312", "BSE", "Oil & Natural Gas Corporation Ltd", 268.30},
    {"532555", "BSE", "NTPC Ltd", 358.55},
    {"500470", "BSE", "Tata Steel Ltd", 151.30},
    {"500696", "BSE", "Hindustan Unilever Ltd", 2397.45},
    {"532454", "BSE", "Bharti Airtel Ltd", 1384.80},
    {"500247", "BSE", "Kotak Mahindra Bank Ltd", 1746.20},
    {"500820", "BSE", "Asian Paints Ltd", 2874.65},
    {"500034", "BSE", "Bajaj Finance Ltd", 6891.00},
    {"532281", "BSE", "HCL Technologies Ltd", 1456.40},
    {"532755", "BSE", "Tech Mahindra Ltd", 1288.75},
    {"500087", "BSE", "Cipla Ltd", 1412.05},
};

// Names are read as Latin-1 and, in lower case, become part of the e-mail text, so keep them to
// plain letters without spaces.
constexpr const char *kFirstNames[] = {
    "Aarav", "Vivaan", "Aditya", "Vihaan", "Arjun", "Sai", "Reyansh", "Krishna", "Ishaan", "Rohan",
    "Ravi", "Suresh", "Ramesh", "Mahesh", "Rajesh", "Anil", "Sunil", "Vijay", "Sanjay", "Amit",
    "Rahul", "Vikram", "Karthik", "Pranav", "Nikhil", "Harish", "Ganesh", "Deepak", "Manoj", "Prakash",
    "Ananya", "Diya", "Aadhya", "Saanvi", "Priya", "Pooja", "Kavya", "Sneha", "Lakshmi", "Meera",
    "Neha", "Divya", "Shreya", "Anjali", "Swati", "Rekha", "Sunita", "Geeta", "Nandini", "Isha",
};

constexpr const char *kSurnames[] = {
    "Sharma", "Verma", "Iyer", "Nair", "Patel", "Shah", "Reddy", "Rao", "Gupta", "Mehta",
    "Kulkarni", "Deshpande", "Joshi", "Chatterjee", "Banerjee", "Mukherjee", "Das", "Singh", "Yadav", "Pillai",
    "Menon", "Naidu", "Agarwal", "Bansal", "Jain", "Kapoor", "Malhotra", "Chopra", "Saxena", "Tiwari",
    "Pandey", "Mishra", "Thakur", "Bhat", "Hegde", "Gowda", "Patil", "Pawar", "Shetty", "Kaur",
};

// The name is stored as the user's Broker and also becomes a folder in the log path, so it must be
// valid as a folder name. The code starts the user's LoginId.
struct Broker
{
    const char *name;
    const char *code;
};
constexpr Broker kBrokers[] = {
    {"Sahyadri Securities", "SS"}, {"Narmada Broking", "NB"}, {"Indus Capital", "IC"},
    {"Ganga Stock Broking", "GS"}, {"Vindhya Finserv", "VF"},
};

constexpr const char *kLimits[] = {"25000", "50000", "100000", "200000", "300000", "500000"};
// "50" and "100" are listed twice, so together they hold four of the seven slots a pick can land
// on.
constexpr const char *kPercents[] = {"0", "25", "50", "50", "75", "100", "100"};
constexpr const char *kMessages[] = {
    "Please renew your subscription before the month end.",
    "Your margin is below the recommended level.",
    "Welcome to the auto-trading service.",
    "Kindly update your broker login before Monday.",
};

// Ties a log folder to the user field that turns it on. The field must be spelled as makeUser()
// writes it: writeLogFiles() reads a missing field as 0, so a misspelt one would silently produce
// no logs for that segment.
struct Segment
{
    const char *folder;   // log-file segment
    const char *userSwitch;
};
constexpr Segment kLogSegments[] = {
    {"BANKNIFTY", "isAuto"}, {"NIFTY", "isNiftyOn"}, {"NIFTY-FIN", "isFinNiftyOn"},
    {"MID-CAP", "isMidCapOn"}, {"EQUITY", "isEquityOn"},
};

// Rounds money to two decimals, halves away from zero. tradeRecord() rounds each part before
// adding it up, so the stored parts agree with the stored total.
double round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// Option prices move in ticks of 0.05.
double tick(double value)
{
    // Twenty ticks make one unit: 101.37 * 20 is 2027.4, rounded to 2027, which gives 101.35. The
    // lower bound keeps a tiny value such as 0.02 from becoming a price of zero.
    return std::max(0.05, std::round(value * 20.0) / 20.0);
}

// Compares month and day only, so a date counts as a holiday in whichever year it falls.
bool isHoliday(QDate day)
{
    for (const HolidayDate &holiday : kHolidays)
        if (day.month() == holiday.month && day.day() == holiday.day)
            return true;
    return false;
}

// Writes the clock time as it stands, without conversion or zone mark. addUsers() passes Indian
// clock time for LoginDate, whereas LastLogin goes through DemoTime::isoUtc().
QString stamp(const QDateTime &india)
{
    return india.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One closed option trade of an index, before the report kind sizes it.
struct OptionTrade
{
    QString instrument;
    QDateTime buy; // UTC
    QDateTime sell;
    double buyPrice;
    double sellPrice;
    double probability;
    QString reason;
};

// Charges of one intraday trade, the way a discount broker bills them.
Json tradeRecord(const QString &instrument, const QDateTime &buy, const QDateTime &sell, qint64 qty,
                 double buyPrice, double sellPrice, double probability, const QString &reason, bool option)
{
    // Worked option trade: 100 units bought at 100 and sold at 120 give values of 10000 and 12000
    // and a turnover of 22000. Charges are 40 brokerage, 7.50 STT, 11.66 exchange, 0.02 SEBI, 9.30
    // GST and 0.30 stamp, 68.78 in total. The profit of 2000 leaves 1931.22 net.
    const double buyValue = round2(buyPrice * qty);
    const double sellValue = round2(sellPrice * qty);
    const double turnover = round2(buyValue + sellValue);
    // Options pay a flat 40. Equity pays 0.03 per cent of turnover up to the same 40, a cap it
    // reaches at a turnover of about 133,333.
    const double brokerage = option ? 40.0 : round2(std::min(40.0, turnover * 0.0003));
    const double stt = round2(sellValue * (option ? 0.000625 : 0.00025));
    const double exchange = round2(turnover * (option ? 0.00053 : 0.0000297));
    const double sebi = round2(turnover * 0.000001);
    // GST is charged on brokerage, exchange and SEBI fees only, so those three must be worked out
    // first.
    const double gst = round2((brokerage + exchange + sebi) * 0.18);
    const double stampCharges = round2(buyValue * 0.00003);
    const double total = round2(brokerage + stt + exchange + sebi + gst + stampCharges);
    const double profit = round2(sellValue - buyValue);
    // ordered_json keeps the keys in the order written here. addPlTrades() reads "NET P&L" back by
    // this exact key to carry its capital forward.
    return Json{{"Instrument", instrument.toStdString()},
                {"probability", round2(probability)},
                {"BUY TIME", DemoTime::isoUtc(buy).toStdString()},
                {"SELL TIME", DemoTime::isoUtc(sell).toStdString()},
                {"QTY", qty},
                {"REASON", reason.toStdString()},
                {"STOPLOSS", option ? tick(buyPrice * 0.85) : round2(buyPrice * 0.99)},
                {"TARGET", option ? tick(buyPrice * 1.25) : round2(buyPrice * 1.02)},
                {"BUY PRICE", buyPrice},
                {"SELL PRICE", sellPrice},
                {"BUY VALUE", buyValue},
                {"SELL VALUE", sellValue},
                {"PROFIT/LOSS", profit},
                {"POINTS GAIN", round2(sellPrice - buyPrice)},
                {"TURNOVER", turnover},
                {"BROKERAGE", brokerage},
                {"STT", stt},
                {"EXCHANGE", exchange},
                {"GST", gst},
                {"SEBI CHARGES", sebi},
                {"STAMP CHARGES", stampCharges},
                {"TOTAL CHARGES", total},
                {"NET P&L", round2(profit - total)}};
}

} // namespace

// The scale is a whole-number division: two and a half times kUserCount gives 2. It never drops
// below 1, since addPlTrades() multiplies its trade count by it and divides its time gaps by it.
// The fixed seed makes generate() repeat its draws from run to run.
DemoDataGenerator::DemoDataGenerator(DemoStore &store, QString logsRoot, QDate today, int userCount)
    : m_store(store), m_logsRoot(std::move(logsRoot)), m_today(today), m_userCount(userCount),
      m_tradeScale(std::max(1, userCount / kUserCount)), m_random(20240131u)
{
}

// Qt numbers the days from Monday as 1 to Sunday as 7, so up to 5 means a weekday.
bool DemoDataGenerator::isTradingDay(QDate day)
{
    return day.dayOfWeek() <= 5 && !isHoliday(day);
}

// generateDouble() lies in [0, 1), so the result starts at low and stays within high.
double DemoDataGenerator::uniform(double low, double high)
{
    return low + m_random.generateDouble() * (high - low);
}

// Both ends are included: between(1, 3) draws 0, 1 or 2 and adds 1. high must not be below low,
// because the difference is converted to an unsigned bound and a negative one would wrap to a huge
// range.
int DemoDataGenerator::between(int low, int high)
{
    return low + int(m_random.bounded(quint32(high - low + 1)));
}

bool DemoDataGenerator::chance(double probability)
{
    return m_random.generateDouble() < probability;
}

// Returns nullopt on success and the error text otherwise. addUsers() has to run before
// writeLogFiles(), which walks the users it collected. Today's own trades are not made here but in
// addTodaysTrades().
std::optional<QString> DemoDataGenerator::generate()
{
    m_store.begin();
    addHolidays();
    addExpiryDates();
    addLotSizes();
    addCompanies();
    addUsers();
    addPlTrades();
    addEquityTrades();
    addDayTrades();
    // The data set counts as made only with its log files: a failed write
    // leaves nothing behind, and the next start tries again.
    if (auto error = writeLogFiles()) {
        m_store.rollback();
        return error;
    }
    // Set before the commit, so that the mark is stored together with the data it vouches for.
    m_store.markSeeded(DemoTime::dayText(m_today));
    if (!m_store.commit())
        return QStringLiteral("cannot store the demo data set");
    return std::nullopt;
}

void DemoDataGenerator::addHolidays()
{
    // Next year is included because the expiry dates made below reach months ahead and, late in
    // the year, cross into it.
    for (int year : {m_today.year(), m_today.year() + 1}) {
        for (const HolidayDate &holiday : kHolidays) {
            const QDate day(year, holiday.month, holiday.day);
            if (day.dayOfWeek() <= 5)
                m_store.addHoliday(DemoTime::indianMidnight(day), QString::fromLatin1(holiday.name));
        }
    }
}

void DemoDataGenerator::addExpiryDates()
{
    // Weekly expiries of the index options, moved to the trading day before a holiday.
    const std::pair<const char *, int> weekly[] = {
        {"BANKNIFTY", 3}, {"NIFTY", 4}, {"FINNIFTY", 2}, {"MIDCPNIFTY", 1}};
    // The window runs from four weeks back to twelve weeks ahead, so there are both past and
    // coming expiries.
    const QDate first = m_today.addDays(-28);
    for (const auto &[instrument, weekday] : weekly) {
        // Finds the first wanted weekday on or after the start. If the start is a Friday (5) and
        // the wanted day Wednesday (3), (3 - 5 + 7) % 7 is 5, and five days after Friday is
        // Wednesday. Adding 7 keeps the remainder from going negative.
        QDate day = first.addDays((weekday - first.dayOfWeek() + 7) % 7);
        for (; day <= m_today.addDays(84); day = day.addDays(7)) {
            // The shift is made on a copy, so the weekly step goes on from the regular weekday. It
            // has to be a loop, since holidays can be neighbours: an expiry on Wednesday 22
            // October steps over the 21st as well and lands on Monday the 20th.
            QDate expiry = day;
            while (!isTradingDay(expiry))
                expiry = expiry.addDays(-1);
            // Planted for READINESS: MIDCPNIFTY's expiries stop before today.
            if (qstrcmp(instrument, "MIDCPNIFTY") == 0 && expiry >= m_today)
                continue;
            m_store.addExpiry(QString::fromLatin1(instrument), DemoTime::indianMidnight(expiry));
        }
    }
    // Monthly expiries of stock options and equity: the month's last Thursday.
    for (const char *instrument : {"STOCK", "EQUITY"}) {
        // Seven months for each instrument, from last month to five months ahead.
        for (int month = -1; month <= 5; ++month) {
            const QDate start = QDate(m_today.year(), m_today.month(), 1).addMonths(month);
            // Starts at the month's last day and walks back to a Thursday, at most six steps; the
            // second loop then leaves holidays and weekends in the same direction.
            QDate day(start.year(), start.month(), start.daysInMonth());
            while (day.dayOfWeek() != 4)
                day = day.addDays(-1);
            while (!isTradingDay(day))
                day = day.addDays(-1);
            m_store.addExpiry(QString::fromLatin1(instrument), DemoTime::indianMidnight(day));
        }
    }
    // One slip of the kind operators make: a BANKNIFTY expiry entered on the
    // next market holiday, for the console's cross-checks to mark.
    if (const std::optional<QDate> holiday = nextHoliday())
        m_store.addExpiry(QStringLiteral("BANKNIFTY"), DemoTime::indianMidnight(*holiday));
}

// Returns the first weekday holiday from today on, today included. It takes the first match, so
// kHolidays must stay in calendar order. The second year is needed after the last holiday of this
// one.
std::optional<QDate> DemoDataGenerator::nextHoliday() const
{
    for (int year : {m_today.year(), m_today.year() + 1}) {
        for (const HolidayDate &holiday : kHolidays) {
            const QDate day(year, holiday.month, holiday.day);
            if (day >= m_today && day.dayOfWeek() <= 5)
                return day;
        }
    }
    return std::nullopt;
}

// Sizes and maximums are handed over as text. BANKNIFTY is the odd one: 60 lots of 15 make 900,
// which leaves 10 of its 910. The others divide evenly, for example 1800 / 25 = 72 and 4200 / 75 =
// 56.
void DemoDataGenerator::addLotSizes()
{
    // Planted for READINESS: a maximum that is not a multiple of the lot size.
    m_store.addLotSize(QStringLiteral("BANKNIFTY"), QStringLiteral("15"), QStringLiteral("910"));
    m_store.addLotSize(QStringLiteral("NIFTY"), QStringLiteral("25"), QStringLiteral("1800"));
    m_store.addLotSize(QStringLiteral("FINNIFTY"), QStringLiteral("40"), QStringLiteral("1800"));
    m_store.addLotSize(QStringLiteral("MIDCPNIFTY"), QStringLiteral("75"), QStringLiteral("4200"));
    m_store.addLotSize(QStringLiteral("STOCK"), QStringLiteral("1"), QStringLiteral("5000"));
    m_store.addLotSize(QStringLiteral("EQUITY"), QStringLiteral("1"), QStringLiteral("10000"));
}

void DemoDataGenerator::addCompanies()
{
    for (const Company &company : kCompanies) {
        // The change time falls 1 to 120 days back, between 09:00 and 18:59 Indian time.
        const QDateTime changed = DemoTime::fromIndia(m_today.addDays(-between(1, 120)), QTime(between(9, 18), between(0, 59)));
        m_store.addCompany(QString::fromLatin1(company.symbol), QString::fromLatin1(company.exchange),
                           QString::fromLatin1(company.name), DemoTime::isoUtc(changed));
    }
    // Planted for READINESS: one company entered twice.
    const Company &twice = kCompanies[0];
    m_store.addCompany(QString::fromLatin1(twice.symbol), QString::fromLatin1(twice.exchange),
                       QString::fromLatin1(twice.name), DemoTime::isoUtc(DemoTime::fromIndia(m_today.addDays(-2), QTime(11, 0))));
}

// Draws each user's login days first, because the user record needs the latest of them as its last
// login. The record is then built, adjusted for the planted cases, and only after that copied into
// the login rows, so that both agree on name, broker and contact data.
void DemoDataGenerator::addUsers()
{
    int loginRecordId = 0;
    for (int userId = 1; userId <= m_userCount; ++userId) {
        // Most users log in on most trading days; some stopped a while ago.
        const bool active = chance(0.8);
        // An inactive user's history stops 1 to 45 days ago, so the loop below reaches day 0 for
        // active users only.
        const int lastActiveDaysAgo = active ? 0 : between(1, 45);
        const double loginChance = active ? 0.85 : 0.6;
        // Users beyond kUserCount get a history of a single day, their last active one, which
        // keeps a large data set from growing sixty login rows per user.
        const int historyDays = userId <= kUserCount ? 59 : lastActiveDaysAgo;
        struct Login { QDate day; QTime time; };
        QList<Login> logins;
        // Runs from the oldest day to the newest, so logins.last() is the latest login. An active
        // user is certain to have logged in today if today is a trading day; on earlier days it is
        // left to chance. Times fall between 08:40 and 09:25.
        for (int back = historyDays; back >= lastActiveDaysAgo; --back) {
            const QDate day = m_today.addDays(-back);
            if (isTradingDay(day) && (back == 0 ? active : chance(loginChance)))
                logins.append({day, QTime(8, 40).addSecs(between(0, 45 * 60))});
        }
        // Without a login in the window, the last one is put 61 to 120 days back, outside the 59
        // days of history, so no login row is expected for it.
        const QDate lastDay = logins.isEmpty() ? m_today.addDays(-between(61, 120)) : logins.last().day;
        const QTime lastTime = logins.isEmpty() ? QTime(9, 5) : logins.last().time;
        Json user = makeUser(userId, lastDay, lastTime);
        // Must come before the user is stored and before m_users takes it, since the log writer
        // reads the switches from there.
        plantReadinessCase(userId, user);

        const QString loginId = QString::fromStdString(user["LoginId"].get<std::string>());
        for (const Login &login : logins) {
            // Id counts on across all users. The margin is drawn anew for each login and is not
            // the user's own margin. A user without an e-mail gets a null here, because value()
            // falls back to an empty Json.
            Json record{{"Id", ++loginRecordId},
                        {"UserId", std::to_string(userId)},
                        {"LoginId", loginId.toStdString()},
                        {"LoginDate", stamp(QDateTime(login.day, login.time)).toStdString()},
                        {"Margin", QString::number(round2(uniform(10000, 600000)), 'f', 2).toStdString()},
                        {"Name", user["Name"]},
                        {"Broker", user["Broker"]},
                        {"MobileNo", user["MobileNo"]},
                        {"Email", user.value("Email", Json())}};
            m_store.addLogin(loginId, DemoTime::dayText(login.day), record);
        }
        // Stored before the move below, which leaves user without its content.
        m_store.addUser(userId, user);
        m_users.push_back(std::move(user));
    }
}

// Overwrites fields makeUser() has filled, for fixed user ids, so these cases exist whatever the
// draws gave. User 3's 4000 lies below the 10000 that makeUser() starts from, and it replaces a
// text by a number.
void DemoDataGenerator::plantReadinessCase(int userId, Json &user) const
{
    switch (userId) {
    case 2: // trading automatically, subscription ended yesterday
        user["isAuto"] = 1;
        user["SubscriptionDate"] = DemoTime::indianMidnight(m_today.addDays(-1)).toStdString();
        break;
    case 3: // trading automatically on a thin margin
        user["isAuto"] = 1;
        user["margin"] = 4000.0;
        break;
    case 4: // an allocation the engine cannot use
        user["NIFTY"] = "120";
        break;
    default:
        break;
    }
}

// Builds one user record. Some fields are left out at random, so readers must cope with their
// absence. userId, Name, FirstName, Broker, LoginId and MobileNo are always set; addUsers() and
// writeLogFiles() read them without a fallback.
DemoDataGenerator::Json DemoDataGenerator::makeUser(int userId, QDate lastLoginDay, QTime lastLoginTime)
{
    const QString first = QString::fromLatin1(pick(kFirstNames));
    const QString surname = QString::fromLatin1(pick(kSurnames));
    // Brokers go round by id rather than by a draw: with five of them, user 5 gets the first entry
    // and user 6 the second.
    const Broker &broker = kBrokers[userId % std::size(kBrokers)];
    QString mobile = QString::number(between(6, 9));
    for (int i = 0; i < 9; ++i)
        mobile += QString::number(between(0, 9));
    // The product is reduced before 10000 is added, so the number stays within 10000 to 99998.
    // User 5 gives 485 and thus SS10485. As 97 and 89999 share no factor, numbers do not repeat
    // within the first 89999 ids.
    const QString loginId = QString::fromLatin1(broker.code) + QString::number(10000 + userId * 97 % 89999);
    // Three in ten users have a round margin, a multiple of 5000 from 10000 to 300000; the others
    // have an uneven one.
    const double marginValue = chance(0.3) ? double(between(2, 60) * 5000) : round2(uniform(10000, 600000));

    Json user;
    user["userId"] = userId;
    user["Broker"] = broker.name;
    user["Name"] = (first + u' ' + surname).toStdString();
    if (!chance(0.05))
        user["InvestLimit"] = pick(kLimits);
    user["MobileNo"] = mobile.toStdString();
    if (!chance(0.05))
        user["Email"] = QStringLiteral("%1.%2%3@example.in").arg(first.toLower(), surname.toLower()).arg(userId).toStdString();
    user["LoginId"] = loginId.toStdString();
    if (!chance(0.03)) {
        user["LastLogin"] = DemoTime::isoUtc(DemoTime::fromIndia(lastLoginDay, lastLoginTime)).toStdString();
    }
    if (!chance(0.05)) {
        // Draws 32 hex digits and cuts them into the 8-4-4-4-12 groups of a GUID.
        QString hex;
        for (int i = 0; i < 32; ++i)
            hex += QString::number(between(0, 15), 16).toUpper();
        user["DeviceId"] = QStringLiteral("{%1-%2-%3-%4-%5}")
                               .arg(hex.mid(0, 8), hex.mid(8, 4), hex.mid(12, 4), hex.mid(16, 4), hex.mid(20, 12))
                               .toStdString();
    }
    if (!chance(0.02)) {
        // Three quarters of the subscriptions end 5 to 365 days ahead, the rest ended 1 to 200
        // days ago.
        const int offset = chance(0.75) ? between(5, 365) : -between(1, 200);
        user["SubscriptionDate"] = DemoTime::indianMidnight(m_today.addDays(offset)).toStdString();
    }
    user["isAuto"] = chance(0.7) ? 1 : 0;
    user["islocal"] = chance(0.3) ? 1 : 0;
    user["isNiftyOn"] = chance(0.5) ? 1 : 0;
    user["isFinNiftyOn"] = chance(0.3) ? 1 : 0;
    user["isMidCapOn"] = chance(0.2) ? 1 : 0;
    if (!chance(0.05))
        user["isEquityOn"] = chance(0.25) ? 1 : 0;
    // The back end sends the margin as a number for some users and as a numeric text for others.
    if (userId % 2 == 0)
        user["margin"] = marginValue;
    else
        user["margin"] = QString::number(marginValue, 'f', 2).toStdString();
    user["BANKNIFTY"] = pick(kPercents);
    user["NIFTY"] = pick(kPercents);
    if (!chance(0.1))
        user["NIFTYFIN"] = pick(kPercents);
    if (!chance(0.1))
        user["MIDCAP"] = pick(kPercents);
    user["EQUITY"] = pick(kPercents);
    user["FirstName"] = first.toStdString();
    if (chance(0.35))
        user["Message"] = pick(kMessages);
    return user;
}

// Makes 90 days of index option trades. Each trade is drawn once and stored under three kinds that
// differ only in quantity, so their results can be compared trade by trade.
void DemoDataGenerator::addPlTrades()
{
    const char *kinds[] = {"fixmargin", "fixlot", "cumilative"};
    struct Index { const char *name; double spot; int strikeStep; int lot; double low; double high; };
    const Index indices[] = {{"BANKNIFTY", 48200, 100, 15, 120, 450}, {"NIFTY", 22100, 50, 25, 60, 220}};
    for (const Index &index : indices) {
        double spot = index.spot;
        // Declared inside the index loop, so each index starts again from 200000.
        double capital[3] = {200000, 200000, 200000};
        for (int back = 89; back >= 0; --back) {
            const QDate day = m_today.addDays(-back);
            // The spot moves by up to 1.2 per cent on each calendar day, and the move is drawn
            // before days without trading are skipped.
            spot *= 1.0 + uniform(-0.012, 0.012);
            if (!isTradingDay(day))
                continue;
            QTime at(9, 20);
            // A larger data set packs its extra trades into the same hours.
            const int count = between(1, 3) * m_tradeScale;
            for (int n = 0; n < count; ++n) {
                // Gaps shrink by the factor the count grew by: at a scale of 10 there are 10 to 30
                // trades, and a gap of 30 minutes becomes 180 seconds. Very large scales bring the
                // gap down to zero, but the holding time keeps its lower bound of a minute.
                at = at.addSecs(between(5, 60) * 60 / m_tradeScale);
                // Rounds the spot to the nearest strike: 48230 / 100 is 482.3, rounded to 482,
                // giving 48200.
                const int strike = int(std::round(spot / index.strikeStep)) * index.strikeStep;
                const QString instrument = QStringLiteral("%1 %2 %3").arg(QLatin1StringView(index.name)).arg(strike)
                                               .arg(chance(0.5) ? u"CE" : u"PE");
                const double buyPrice = tick(uniform(index.low, index.high));
                const bool win = chance(0.6);
                // Winners gain 5 to 35 per cent and losers lose 5 to 25, so a win stays a win
                // after rounding to ticks at these price levels.
                const double sellPrice = tick(buyPrice * (win ? 1.0 + uniform(0.05, 0.35) : 1.0 - uniform(0.05, 0.25)));
                const QDateTime buy = DemoTime::fromIndia(day, at.addSecs(between(0, 59)));
                // At least a minute after the buy, which is within the minute at `at`.
                const QTime sellAt = at.addSecs(std::max(60, between(5, 50) * 60 / m_tradeScale));
                const QDateTime sell = DemoTime::fromIndia(day, sellAt.addSecs(between(0, 59)));
                // The next trade starts from this sale, so trades of one day follow each other in
                // time.
                at = sellAt;
                const QString reason = win ? (chance(0.6) ? QStringLiteral("TARGET HIT") : QStringLiteral("TRAILING SL HIT"))
                                           : (chance(0.7) ? QStringLiteral("STOPLOSS HIT") : QStringLiteral("TIME EXIT"));
                const double probability = uniform(55, 85);
                for (int k = 0; k < 3; ++k) {
                    // The second kind, fixlot, keeps these two lots; the other two work theirs out
                    // from funds.
                    qint64 lots = 2;
                    if (k != 1) {
                        const double funds = k == 0 ? 200000.0 : std::max(50000.0, capital[k]);
                        // Puts about a quarter of the funds into a trade, with one lot as the
                        // minimum. For BANKNIFTY at 200 with a lot of 15, 200000 / (200 * 15 * 4)
                        // is 16.67, so 16 lots or 240 units.
                        lots = std::max<qint64>(1, qint64(funds / (buyPrice * index.lot * 4)));
                    }
                    const Json trade = tradeRecord(instrument, buy, sell, lots * index.lot, buyPrice, sellPrice,
                                                   probability, reason, true);
                    // The net result feeds the next trade's size for cumilative. Its funds are
                    // held at 50000 or more above, so a run of losses cannot shrink them to
                    // nothing.
                    capital[k] += trade["NET P&L"].get<double>();
                    m_store.addPlTrade(QString::fromLatin1(index.name), QString::fromLatin1(kinds[k]),
                                       DemoTime::dayText(day), trade);
                }
                // Stops the day once a sale falls after 14:45, however many trades were planned.
                if (at > QTime(14, 45))
                    break;
            }
        }
    }
}

void DemoDataGenerator::addEquityTrades()
{
    // Equal to the number of NSE rows at the head of kCompanies; change both together, or BSE
    // codes appear as instruments.
    const int nseCount = 36;
    for (int back = 89; back >= 0; --back) {
        const QDate day = m_today.addDays(-back);
        if (!isTradingDay(day))
            continue;
        const int count = between(1, 4) * m_tradeScale;
        for (int n = 0; n < count; ++n) {
            const Company &company = kCompanies[between(0, nseCount - 1)];
            const double buyPrice = round2(company.price * uniform(0.93, 1.07));
            const double sellPrice = round2(buyPrice * (1.0 + uniform(-0.015, 0.02)));
            // Buys for about 100000, at least one share: at 2915.40 that is 34 shares.
            const qint64 qty = std::max<qint64>(1, qint64(100000 / buyPrice));
            // Entries fall between 09:20 and 14:20 and last up to an hour, so the latest sale is
            // at 15:20. Unlike the index trades, these may overlap.
            const QTime at = QTime(9, 20).addSecs(between(0, 300) * 60);
            const QDateTime buy = DemoTime::fromIndia(day, at);
            const QDateTime sell = DemoTime::fromIndia(day, at.addSecs(between(10, 60) * 60));
            const QString reason = sellPrice >= buyPrice ? QStringLiteral("TARGET HIT") : QStringLiteral("STOPLOSS HIT");
            m_store.addPlTrade(QStringLiteral("EQUITY"), QStringLiteral("equity"), DemoTime::dayText(day),
                               tradeRecord(QString::fromLatin1(company.symbol), buy, sell, qty, buyPrice, sellPrice,
                                           uniform(55, 85), reason, false));
        }
    }
}

// Covers the last 30 days but leaves today out, which belongs to addTodaysTrades(). tradeId is
// passed by reference, so the numbering runs on from day to day.
void DemoDataGenerator::addDayTrades()
{
    int tradeId = 0;
    for (int back = 30; back >= 1; --back) {
        const QDate day = m_today.addDays(-back);
        if (isTradingDay(day))
            addDayTradesOf(day, tradeId, false);
    }
}

// Returns true also when there is nothing to do: today is not a trading day, or its trades are
// already stored. False means the commit failed.
bool DemoDataGenerator::addTodaysTrades()
{
    const QString day = DemoTime::dayText(m_today);
    if (!isTradingDay(m_today) || !m_store.dayTrades(day).empty())
        return true;
    // A generator of the day's own, so every start on that day makes the same trades.
    m_random.seed(quint32(m_today.toJulianDay()));
    // Numbering goes on after the trades already stored, as addDayTradesOf() raises the id before
    // using it.
    int tradeId = m_store.dayTradeCount();
    m_store.begin();
    addDayTradesOf(m_today, tradeId, true);
    return m_store.commit();
}

// Makes 3 to 6 trades that follow one another, each with minute prices around it. Fewer come out
// if the clock reaches 14:30 first. With lastStillOpen set, the last trade gets no exit time.
void DemoDataGenerator::addDayTradesOf(QDate day, int &tradeId, bool lastStillOpen)
{
    QTime at(9, 20);
    const int count = between(3, 6);
    for (int n = 0; n < count && at < QTime(14, 30); ++n) {
        const bool bank = chance(0.6);
        const int strike = bank ? 48000 + between(-10, 10) * 100 : 22000 + between(-10, 10) * 50;
        const QString instrument = QStringLiteral("%1 %2 %3").arg(bank ? u"BANKNIFTY" : u"NIFTY").arg(strike)
                                       .arg(chance(0.5) ? u"CE" : u"PE");
        // The first entry is at 09:25 at the earliest, so the ten minutes of prices before it
        // start no sooner than 09:15.
        const QTime entry = at.addSecs(between(5, 25) * 60);
        const int minutes = between(4, 45);
        const QTime exit = entry.addSecs(minutes * 60);
        at = exit;
        const double entryPrice = tick(bank ? uniform(120, 450) : uniform(60, 220));
        const double exitPrice = tick(entryPrice * (1.0 + uniform(-0.2, 0.3)));

        // Minute prices from ten minutes before entry to ten after exit; inside
        // the window a bridge that starts at the entry and ends at the exit price.
        double walk = 0;
        // A random walk with a value for each minute from 0 to minutes, each step up to 1 per cent
        // of the entry price.
        QList<double> steps;
        for (int m = 0; m <= minutes; ++m)
            steps.append(walk += uniform(-1, 1) * entryPrice * 0.01);
        double outside = entryPrice;
        QList<std::pair<QTime, double>> prices;
        // The ten minutes before entry go in first with a price of 0, so that the list stays in
        // time order; the next loop fills them in.
        for (int m = -10; m < 0; ++m)
            prices.append({entry.addSecs(m * 60), 0});
        // Filled backwards from the entry price: index 9 is the minute just before entry. This way
        // the prices join the entry without a jump.
        for (int m = 9; m >= 0; --m) {
            outside = tick(outside * (1.0 + uniform(-0.01, 0.01)));
            prices[m].second = outside;
        }
        for (int m = 0; m <= minutes; ++m) {
            // Takes away the walk's final value in proportion to the time passed, so the drift
            // ends at zero. With 4 minutes, a final value of 3 and a value of 2 at minute 2, the
            // drift is 2 - 3 * 2 / 4 = 0.5. On a line from 200 to 220 that gives 210.50. minutes
            // is at least 4, so the division holds.
            const double drift = steps[m] - steps.last() * m / minutes;
            const double line = entryPrice + (exitPrice - entryPrice) * m / minutes;
            // Both ends are set outright, so the prices at entry and exit match the trade record
            // exactly; the walk already has a value at minute 0.
            const double price = (m == 0) ? entryPrice : (m == minutes ? exitPrice : tick(line + drift));
            prices.append({entry.addSecs(m * 60), price});
        }
        outside = exitPrice;
        for (int m = 1; m <= 10; ++m)
            prices.append({exit.addSecs(m * 60), outside = tick(outside * (1.0 + uniform(-0.01, 0.01)))});
        for (const auto &[time, price] : prices) {
            const QString clock = time.toString(QStringLiteral("HH:mm:ss"));
            m_store.addOptionPrice(instrument, DemoTime::dayText(day) + u' ' + clock,
                                   Json{{"Date", DemoTime::dayText(day).toStdString()},
                                        {"time", clock.toStdString()},
                                        {"TradePrice", price},
                                        {"Instrument", instrument.toStdString()}});
        }
        // The engine's last trade of a running day may not have been sold yet.
        const bool open = lastStillOpen && (n == count - 1 || exit >= QTime(14, 30));
        // The second condition in open matches the loop's own limit: a trade sold at 14:30 or
        // later is the last one, even if more were planned. An open trade has a null exit_time,
        // while ExitPrice and PointsGain are filled in all the same.
        const Json exitTime = open ? Json(nullptr) : Json(DemoTime::isoUtc(DemoTime::fromIndia(day, exit)).toStdString());
        m_store.addDayTrade(DemoTime::dayText(day),
                            Json{{"Id", ++tradeId},
                                 {"entry_time", DemoTime::isoUtc(DemoTime::fromIndia(day, entry)).toStdString()},
                                 {"exit_time", exitTime},
                                 {"instrument", instrument.toStdString()},
                                 {"EntryPrice", entryPrice},
                                 {"ExitPrice", exitPrice},
                                 {"PointsGain", round2(exitPrice - entryPrice)}});
        if (open)
            break;
    }
}

// Writes one text file per user, segment and day. The first failure ends the run, and its text
// goes back to generate(), which then rolls the store back.
std::optional<QString> DemoDataGenerator::writeLogFiles()
{
    // The engine's log of the last three trading days, per user and segment.
    QList<QDate> days;
    // Walks back from today, today included if it is a trading day; prepending puts the oldest day
    // first.
    for (QDate day = m_today; days.size() < 3; day = day.addDays(-1))
        if (isTradingDay(day))
            days.prepend(day);
    const QDir root(m_logsRoot);
    // The users of a large data set beyond the demo's own have no engine logs.
    const auto withLogs = std::min<std::size_t>(m_users.size(), kUserCount);
    for (std::size_t i = 0; i < withLogs; ++i) {
        const Json &user = m_users[i];
        const QString userId = QString::number(user["userId"].get<int>());
        const QString first = QString::fromStdString(user["FirstName"].get<std::string>());
        const QString broker = QString::fromStdString(user["Broker"].get<std::string>());
        const QString loginId = QString::fromStdString(user["LoginId"].get<std::string>());
        QStringList segments;
        // value() is needed because makeUser() leaves isEquityOn out for some users; a missing
        // switch counts as off.
        for (const Segment &segment : kLogSegments)
            if (user.value(segment.userSwitch, 0) == 1)
                segments << QString::fromLatin1(segment.folder);
        // No switch stands for STOCK, so every tenth user gets it, whatever the others say.
        if (user["userId"].get<int>() % 10 == 0)
            segments << QStringLiteral("STOCK");
        for (const QString &segment : segments) {
            const QString folder = QStringLiteral("ORVIX/Velmora/%1/%2/Logs").arg(segment, broker);
            if (!root.mkpath(folder))
                return QStringLiteral("cannot create %1").arg(root.filePath(folder));
            for (const QDate &day : days) {
                QString text;
                QTime at(9, 0);
                // Writes a line at the current time and then moves the clock on by 20 to 900
                // seconds, so later lines carry later times. The milliseconds are padded to three
                // digits: 7 becomes 007.
                const auto line = [&](const QString &what) {
                    text += QStringLiteral("%1 %2.%3 INFO  [%4] %5\n")
                                .arg(DemoTime::dayText(day), at.toString(QStringLiteral("HH:mm:ss")))
                                .arg(between(0, 999), 3, 10, QChar(u'0'))
                                .arg(segment, what);
                    at = at.addSecs(between(20, 900));
                };
                line(QStringLiteral("Engine started for %1 (%2)").arg(loginId, broker));
                line(QStringLiteral("Broker session established, margin available ₹ %1")
                         .arg(QString::number(uniform(10000, 600000), 'f', 2)));
                const int trades = between(1, 4);
                for (int t = 0; t < trades; ++t) {
                    const double price = tick(uniform(60, 450));
                    line(QStringLiteral("Signal received, probability %1%").arg(QString::number(uniform(55, 85), 'f', 1)));
                    line(QStringLiteral("BUY order placed at ₹ %1, order id %2").arg(QString::number(price, 'f', 2)).arg(between(100000, 999999)));
                    line(QStringLiteral("Stoploss set at ₹ %1").arg(QString::number(tick(price * 0.85), 'f', 2)));
                    line(QStringLiteral("SELL order filled at ₹ %1").arg(QString::number(tick(price * uniform(0.8, 1.3)), 'f', 2)));
                }
                // Jumps forward to the close. At most 18 lines come before it, 2 plus 4 for each
                // of 4 trades, and at 900 seconds each they end by 13:30. With more than six
                // trades the clock could pass 15:30 and this line would step back in time.
                at = QTime(15, 30);
                line(QStringLiteral("Square-off complete, engine stopped"));
                // The name holds no segment, so files of one user and day are kept apart by their
                // folder alone.
                const QString file = QStringLiteral("%1/%2_%3_%4.txt").arg(folder, userId, first, DemoTime::dayText(day));
                if (auto error = writeWholeFile(root.filePath(file), text.toUtf8()))
                    return error;
            }
        }
    }
    return std::nullopt;
}
