#include "ConfigurationProvider.h"

#include "resources/ColorManager.h"
#include "services/Clock.h"
#include "services/UiPrompts.h"
#include "services/api_services.h"

#include <algorithm>

namespace {

// Raises before anything is sent: a made-up id could change another record.
qint64 requireId(const std::optional<qint64> &id, const char *what)
{
    if (!id)
        throw ApiException(std::string("The ") + what + " has no id");
    return *id;
}

} // namespace

ConfigurationProvider::ConfigurationProvider(UiPrompts *prompts, QObject *parent)
    : QObject(parent), m_prompts(prompts)
{
}

bool ConfigurationProvider::hasExpiryDatesOf(const QString &instrument) const
{
    return m_expiryDatesList && m_expiryDatesInstrument == instrument;
}

bool ConfigurationProvider::hasLotSizeOf(const QString &instrument) const
{
    return m_lotSizeDetails && m_lotSizeInstrument == instrument;
}

void ConfigurationProvider::failedFetch(const QString &what)
{
    m_prompts->notice(QStringLiteral("Could not load the %1; the page shows what it held before.").arg(what),
                      ColorManager::red(), NoticeKind::Replace);
}

template<class T>
QCoro::Task<std::optional<T>> ConfigurationProvider::newest(NewestRequest &fetches, QCoro::Task<T> fetching,
                                                            QString what)
{
    try {
        co_return co_await fetches.run(std::move(fetching));
    } catch (const RequestAborted &) {
        throw;
    } catch (const std::exception &) {
        failedFetch(what);
        throw;
    }
}

QCoro::Task<void> ConfigurationProvider::getExpiryList(QString instrument)
{
    QCoro::Task<QList<ExpirydateMasterModel>> fetching = api_services::getExpiryDates(instrument);
    const QString what = QStringLiteral("expiry dates");
    std::optional<QList<ExpirydateMasterModel>> dates = co_await newest(m_expiryFetches, std::move(fetching), what);
    // A newer fetch decides, and an answer for a chip no longer selected
    // would show under the wrong chip.
    if (dates && instrument == m_selectedSectionType)
        updateExpiryDatesList(std::move(instrument), std::move(*dates));
}

QCoro::Task<void> ConfigurationProvider::getHiolidayList()
{
    QCoro::Task<QList<HolidayMasterModel>> fetching = api_services::getAllHoliday();
    const QString what = QStringLiteral("holidays");
    std::optional<QList<HolidayMasterModel>> holidays = co_await newest(m_holidayFetches, std::move(fetching), what);
    if (holidays)
        updateHolidayList(std::move(*holidays));
}

QCoro::Task<void> ConfigurationProvider::getLotSizeData(QString instrument)
{
    QCoro::Task<LotSizeMasterModel> fetching = api_services::getLotSize(instrument);
    const QString what = QStringLiteral("lot size");
    std::optional<LotSizeMasterModel> lot = co_await newest(m_lotSizeFetches, std::move(fetching), what);
    if (lot && instrument == m_selectedSectionType)
        updateLotSizeDetails(std::move(instrument), std::move(*lot));
}

void ConfigurationProvider::checkExpiryRows()
{
    m_expiryRows = m_expiryDatesList
        ? MasterDataRows::expiryRows(*m_expiryDatesList, m_holidayList.value_or(QList<HolidayMasterModel>()))
        : QList<MasterDataRow>();
}

void ConfigurationProvider::updateExpiryDatesList(QString instrument, QList<ExpirydateMasterModel> list)
{
    m_expiryDatesInstrument = std::move(instrument);
    m_expiryDatesList = std::move(list);
    checkExpiryRows();
    Q_EMIT changed();
}

void ConfigurationProvider::updateHolidayList(QList<HolidayMasterModel> list)
{
    m_holidayList = std::move(list);
    m_holidayRows = MasterDataRows::holidayRows(*m_holidayList);
    checkExpiryRows();
    Q_EMIT changed();
}

void ConfigurationProvider::updateLotSizeDetails(QString instrument, LotSizeMasterModel record)
{
    m_lotSizeInstrument = std::move(instrument);
    m_lotSizeDetails = std::move(record);
    Q_EMIT changed();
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

QCoro::Task<std::optional<QString>> ConfigurationProvider::showCustomDatePicker()
{
    const QDate today = std::clamp(Clock::now().date(), firstPickableDate(), lastPickableDate());
    QCoro::Task<std::optional<QDate>> picking = m_prompts->pickDate(today, firstPickableDate(), lastPickableDate());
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
    if (!lotSize || !maxQty)
        throw ApiException("Lot-Size and Max-Qty must be whole numbers");
    const qint64 record = requireId(id, "lot size");
    QCoro::Task<bool> sending = api_services::updateLotDetails(record, *lotSize, *maxQty);
    co_return co_await std::move(sending);
}
