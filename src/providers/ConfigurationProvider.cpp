/*
 * Holds the configuration page's master data in three Loadable members and passes edits on to
 * api_services. A fetch starts a request and hands it to the member's load(); once the newest
 * answer is in, the onStored callbacks rebuild the derived rows, and only then does changed() go
 * out. The insert, update and delete calls send their change and return the result, but leave the
 * held lists alone, so the caller has to fetch again to see the effect.
 */
#include "ConfigurationProvider.h"

#include "services/changes/ChangeRules.h"
#include "services/async/Clock.h"
#include "services/changes/UiPrompts.h"
#include "services/net/api_services.h"

#include <algorithm>

namespace {

// Raises before anything is sent: a made-up id could change another record.
qint64 requireId(const std::optional<qint64> &id, const char *what)
{
    // In the coroutines below this raises inside the task, so the caller meets the exception when
    // it awaits, not at the call.
    if (!id)
        throw ApiException(std::string("The ") + what + " has no id");
    return *id;
}

// The answer as a value that is there: unset stands for "never loaded".
template<class T>
QCoro::Task<std::optional<T>> present(QCoro::Task<T> fetching)
{
    // An empty list comes out as a set optional holding no rows, which lets value() tell "loaded,
    // nothing there" from "not loaded". A failure passes through unchanged.
    co_return co_await std::move(fetching);
}

QString expiryQuery(const QString &instrument)
{
    return QStringLiteral("the expiry dates of %1").arg(instrument);
}

QString lotSizeQuery(const QString &instrument)
{
    return QStringLiteral("the lot size of %1").arg(instrument);
}

const QString kHolidayQuery = QStringLiteral("the holidays");

} // namespace

ConfigurationProvider::ConfigurationProvider(UiPrompts *prompts, QObject *parent)
    : QObject(parent), m_prompts(prompts)
{
    // onStored callbacks run before stored() is emitted, so the rows match the lists by the time
    // changed() reaches a page.
    m_expiry.onStored([this](bool) { checkExpiryRows(); });
    m_holidays.onStored([this](bool) {
        // discard() runs this too, with the value already unset, and that empties the rows.
        m_holidayRows = m_holidays.value() ? MasterDataRows::holidayRows(*m_holidays.value()) : QList<MasterDataRow>();
        checkExpiryRows();
    });
    // The three Loadables are different template instances, so the loop goes through their common
    // base. It listens to stored, not to LoadState::changed: a load that merely starts or fails
    // does not raise changed() here.
    for (const LoadState *loads : {static_cast<LoadState *>(&m_expiry), static_cast<LoadState *>(&m_holidays),
                                   static_cast<LoadState *>(&m_lotSize)})
        connect(loads, &LoadState::stored, this, &ConfigurationProvider::changed);
}

bool ConfigurationProvider::hasExpiryDatesOf(const QString &instrument) const
{
    // An unset query equals no instrument. A loaded but empty list still counts as held.
    return m_expiry.value() && m_expiry.valueQuery() == instrument;
}

bool ConfigurationProvider::hasLotSizeOf(const QString &instrument) const
{
    return m_lotSize.value() && m_lotSize.valueQuery() == instrument;
}

QStringList ConfigurationProvider::expiryFindings(const QString &date, const QString &instrument,
                                                  std::optional<qint64> editedId) const
{
    const QDate day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid())
        return {};
    // Dates of another instrument must not be compared, so an empty list stands in for them; the
    // holidays are still passed on.
    const QList<ExpirydateMasterModel> expiries =
        hasExpiryDatesOf(instrument) ? *m_expiry.value() : QList<ExpirydateMasterModel>();
    // Holidays not loaded yet count as none, so an empty result can also mean that their list has
    // not arrived.
    return ChangeRules::expiryDateFindings(day, instrument, expiries, m_holidays.value().value_or(QList<HolidayMasterModel>()),
                                           editedId);
}

QStringList ConfigurationProvider::holidayFindings(const QString &date, std::optional<qint64> editedId) const
{
    const QDate day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid())
        return {};
    return ChangeRules::holidayDateFindings(day, m_holidays.value().value_or(QList<HolidayMasterModel>()), editedId);
}

QCoro::Task<void> ConfigurationProvider::getExpiryList(QString instrument)
{
    // The answer keeps its instrument: a section shows it only under that chip.
    QCoro::Task<std::optional<QList<ExpirydateMasterModel>>> fetching = present(api_services::getExpiryDates(instrument));
    // Built before the call because instrument is moved in the same argument list, where the order
    // of evaluation is not fixed.
    const QString description = expiryQuery(instrument);
    // load() returns false when a newer fetch has overtaken this one; that is dropped here, so the
    // task then ends normally without having stored anything.
    co_await m_expiry.load(std::move(instrument), description, std::move(fetching));
}

QCoro::Task<void> ConfigurationProvider::getHiolidayList()
{
    QCoro::Task<std::optional<QList<HolidayMasterModel>>> fetching = present(api_services::getAllHoliday());
    co_await m_holidays.load(kHolidayQuery, kHolidayQuery, std::move(fetching));
}

QCoro::Task<void> ConfigurationProvider::getLotSizeData(QString instrument)
{
    QCoro::Task<std::optional<LotSizeMasterModel>> fetching = present(api_services::getLotSize(instrument));
    const QString description = lotSizeQuery(instrument);
    co_await m_lotSize.load(std::move(instrument), description, std::move(fetching));
}

void ConfigurationProvider::checkExpiryRows()
{
    const auto &expiries = m_expiry.value();
    m_expiryRows = expiries ? MasterDataRows::expiryRows(*expiries, m_holidays.value().value_or(QList<HolidayMasterModel>()))
                            : QList<MasterDataRow>();
}

void ConfigurationProvider::updateExpiryDatesList(QString instrument, QList<ExpirydateMasterModel> list)
{
    const QString description = expiryQuery(instrument);
    // store() takes no ticket, so a fetch still running stays the newest and its answer will
    // replace this list.
    m_expiry.store(std::move(list), std::move(instrument), description);
}

void ConfigurationProvider::updateHolidayList(QList<HolidayMasterModel> list)
{
    m_holidays.store(std::move(list), kHolidayQuery, kHolidayQuery);
}

void ConfigurationProvider::updateLotSizeDetails(QString instrument, LotSizeMasterModel record)
{
    const QString description = lotSizeQuery(instrument);
    m_lotSize.store(std::move(record), std::move(instrument), description);
}

void ConfigurationProvider::updateSelectedConfig(QString section)
{
    m_selectedConfig = std::move(section);
    Q_EMIT changed();
}

void ConfigurationProvider::updateSelectedSecrionType(QString instrument)
{
    m_selectedSectionType = std::move(instrument);
    Q_EMIT changed();
}

void ConfigurationProvider::updateSelectedInstrument(QString instrument)
{
    m_selectedInstrument = std::move(instrument);
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> ConfigurationProvider::showCustomDatePicker(QString shown)
{
    QDate initial = QDate::fromString(shown, Qt::ISODate);
    if (!initial.isValid())
        initial = Clock::now().date();
    // For example, 1999-12-31 opens on 2000-01-01 and 2050-06-15 on 2042-01-01. std::clamp returns
    // a reference that may point at one of the two temporaries, so the result has to be copied
    // within this statement.
    initial = std::clamp(initial, firstPickableDate(), lastPickableDate());
    QCoro::Task<std::optional<QDate>> picking = m_prompts->pickDate(initial, firstPickableDate(), lastPickableDate());
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!picked)
        co_return std::nullopt;
    Q_EMIT changed();
    co_return picked->toString(Qt::ISODate);
}

QCoro::Task<bool> ConfigurationProvider::insertExpiryDate(std::optional<QString> instrument, QString date)
{
    if (!instrument)
        throw ApiException("Choose the instrument");
    QCoro::Task<bool> sending = api_services::insertExpiryDetails(std::move(instrument), std::move(date));
    co_return co_await std::move(sending);
}

QCoro::Task<bool> ConfigurationProvider::updateSelectedExpiryData(std::optional<qint64> id, QString date)
{
    const qint64 record = requireId(id, "expiry date");
    QCoro::Task<bool> sending = api_services::updateExpiryDetails(record, std::move(date));
    co_return co_await std::move(sending);
}

QCoro::Task<bool> ConfigurationProvider::deleteSelectedExpiryData(std::optional<qint64> id)
{
    const qint64 record = requireId(id, "expiry date");
    QCoro::Task<bool> sending = api_services::deleteExpiryDetails(record);
    co_return co_await std::move(sending);
}

QCoro::Task<bool> ConfigurationProvider::insertHoliday(QString date, QString description)
{
    return api_services::insertHolidayDetails(std::move(date), std::move(description));
}

QCoro::Task<bool> ConfigurationProvider::updateSelectedHolidayData(std::optional<qint64> id, QString date,
                                                                   QString description)
{
    const qint64 record = requireId(id, "holiday");
    QCoro::Task<bool> sending = api_services::updateHolidayDetails(record, std::move(date), std::move(description));
    co_return co_await std::move(sending);
}

QCoro::Task<bool> ConfigurationProvider::deleteSelectedHoliday(std::optional<qint64> id)
{
    const qint64 record = requireId(id, "holiday");
    QCoro::Task<bool> sending = api_services::deleteHoliday(record);
    co_return co_await std::move(sending);
}

QCoro::Task<bool> ConfigurationProvider::updateSelectedLotSizeData(std::optional<qint64> id,
                                                                   std::optional<qint64> lotSize,
                                                                   std::optional<qint64> maxQty)
{
    // Checked before the id, so with both missing the message is about the numbers.
    if (!lotSize || !maxQty)
        throw ApiException("Lot-Size and Max-Qty must be whole numbers");
    const qint64 record = requireId(id, "lot size");
    QCoro::Task<bool> sending = api_services::updateLotDetails(record, *lotSize, *maxQty);
    co_return co_await std::move(sending);
}

void ConfigurationProvider::forgetServerData()
{
    // The expiry dates go first: were the holidays dropped before them, the old expiry rows would
    // be rebuilt against no holidays and announced that way.
    m_expiry.discard();
    m_holidays.discard();
    m_lotSize.discard();
}
