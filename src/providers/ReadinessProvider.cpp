#include "ReadinessProvider.h"

#include "CompanyDirectory.h"
#include "ConfigurationProvider.h"
#include "UserDirectory.h"
#include "services/async/Clock.h"
#include "services/net/api_services.h"

#include <QPointer>

namespace {

// A holder's records as the checks take them: what its newest load failed
// with wins over a value kept from before, so a failed load is never green.
template<class T>
Loaded<T> loadedOf(const LoadState &loads, const T &value)
{
    if (loads.failure())
        return Loaded<T>::failed(loads.failure()->reason.text);
    if (!loads.hasValue())
        return Loaded<T>::failed(loads.busy() ? QStringLiteral("still loading") : QStringLiteral("not loaded"));
    return Loaded<T>::of(value);
}

// Waits for a load without letting its failure out: the load's state keeps it.
QCoro::Task<void> settled(QCoro::Task<void> load)
{
    try {
        co_await std::move(load);
    } catch (const std::exception &) {
    }
}

template<class T, class Query>
QCoro::Task<void> loadInto(Loadable<T, Query> &into, Query query, QString description, QCoro::Task<T> request)
{
    co_await into.load(std::move(query), std::move(description), std::move(request));
}

} // namespace

ReadinessProvider::ReadinessProvider(UserDirectory &users, ConfigurationProvider &configuration,
                                     CompanyDirectory &companies, QObject *parent)
    : QObject(parent), m_users(users), m_configuration(configuration), m_companies(companies)
{
    for (qsizetype i = 0; i < ReadinessChecks::expiryInstruments().size(); ++i)
        m_expiries.push_back(std::make_unique<ExpiryLoad>());
    for (qsizetype i = 0; i < ReadinessChecks::lotSizeInstruments().size(); ++i)
        m_lotSizes.push_back(std::make_unique<LotSizeLoad>());
}

ReadinessProvider::~ReadinessProvider() = default;

void ReadinessProvider::setLimits(ReadinessLimits limits)
{
    m_limits = limits;
    Q_EMIT changed();
}

QCoro::Task<void> ReadinessProvider::runChecks()
{
    if (m_running)
        co_return;
    m_running = true;
    Q_EMIT changed();
    const QPointer<ReadinessProvider> self(this);

    // Tasks start at once: every load below is under way before the first wait.
    std::vector<QCoro::Task<void>> loads;
    loads.push_back(settled(m_users.getUserDetailsListnew()));
    loads.push_back(settled(m_configuration.getHiolidayList()));
    loads.push_back(settled(m_companies.getCompanyList()));
    const QStringList expiryInstruments = ReadinessChecks::expiryInstruments();
    for (qsizetype i = 0; i < expiryInstruments.size(); ++i) {
        const QString &instrument = expiryInstruments.at(i);
        loads.push_back(settled(loadInto(*m_expiries[i], instrument, QStringLiteral("the expiry dates of ") + instrument,
                                         api_services::getExpiryDates(instrument))));
    }
    const QStringList lotInstruments = ReadinessChecks::lotSizeInstruments();
    for (qsizetype i = 0; i < lotInstruments.size(); ++i) {
        const QString &instrument = lotInstruments.at(i);
        loads.push_back(settled(loadInto(*m_lotSizes[i], instrument, QStringLiteral("the lot size of ") + instrument,
                                         api_services::getLotSize(instrument))));
    }
    const QDateTime now = Clock::now();
    const QDate today = ReadinessChecks::indiaNow(now).date();
    loads.push_back(settled(loadInto(m_trades, today, QStringLiteral("today's trades"),
                                     api_services::getTradeDataBydate(today.toString(Qt::ISODate)))));
    for (QCoro::Task<void> &load : loads) {
        co_await std::move(load);
        if (!self)
            co_return;
    }
    m_running = false;
    showChecks(input(Clock::now()));
}

ReadinessInput ReadinessProvider::input(const QDateTime &now) const
{
    ReadinessInput input;
    input.now = now;
    input.holidays = loadedOf(m_configuration.holidayFetches(),
                              m_configuration.holidayList().value_or(QList<HolidayMasterModel>()));
    const QStringList expiryInstruments = ReadinessChecks::expiryInstruments();
    for (qsizetype i = 0; i < expiryInstruments.size(); ++i)
        input.expiries.append({expiryInstruments.at(i), loadedOf(*m_expiries[i], m_expiries[i]->value())});
    const QStringList lotInstruments = ReadinessChecks::lotSizeInstruments();
    for (qsizetype i = 0; i < lotInstruments.size(); ++i)
        input.lotSizes.append({lotInstruments.at(i), loadedOf(*m_lotSizes[i], m_lotSizes[i]->value())});
    input.users = loadedOf(m_users.fetches(), m_users.allUserDetailsList());
    // Trades of another day than today's are not today's.
    input.trades = m_trades.valueQuery() == ReadinessChecks::indiaNow(now).date() || !m_trades.hasValue()
                       ? loadedOf(m_trades, m_trades.value())
                       : Loaded<QList<TradeDataModel>>::failed(QStringLiteral("today's trades not loaded yet"));
    input.companies = loadedOf(m_companies.fetches(), m_companies.allCompanyList());
    return input;
}

void ReadinessProvider::showChecks(const ReadinessInput &input)
{
    m_rows = ReadinessChecks::runAll(input, m_limits);
    m_checkedAt = input.now;
    Q_EMIT changed();
}
