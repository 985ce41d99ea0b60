#pragma once

#include "LoadState.h"
#include "models/ExpirydateMasterModel.h"
#include "models/HolidayMasterModel.h"
#include "models/LotSizeMasterModel.h"
#include "services/text/MasterDataRows.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class UiPrompts;

// Shared state of the CONFIGURATION page and its dialogs: the section shown,
// the instrument chip and the master data of each section. Every change ends
// with changed().
//
// The expiry dates and the lot size are kept with the instrument they were
// fetched for, and an answer is stored only while its instrument is still
// the selected one: a section never shows, nor changes, another instrument's
// records under the selected chip. An empty answer is stored too, so the
// list then says it is empty instead of keeping the previous list.
class ConfigurationProvider : public QObject
{
    Q_OBJECT

public:
    explicit ConfigurationProvider(UiPrompts *prompts, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

    const QString &selectedSectionType() const { return m_selectedSectionType; }
    const QString &selectedConfig() const { return m_selectedConfig; }
    const std::optional<QList<ExpirydateMasterModel>> &expiryDatesList() const { return m_expiry.value(); }
    const std::optional<LotSizeMasterModel> &lotSizeDetails() const { return m_lotSize.value(); }
    const std::optional<QList<HolidayMasterModel>> &holidayList() const { return m_holidays.value(); }
    const std::optional<QString> &selectedInstrument() const { return m_selectedInstrument; }

    // The instrument the expiry dates and the lot size were fetched for.
    QString expiryDatesInstrument() const { return m_expiry.valueQuery().value_or(QString()); }
    QString lotSizeInstrument() const { return m_lotSize.valueQuery().value_or(QString()); }
    bool hasExpiryDatesOf(const QString &instrument) const;
    bool hasLotSizeOf(const QString &instrument) const;

    // The lists as shown, with what the cross-checks found (an expiry on a
    // holiday needs the holidays: its row is checked again when they change).
    const QList<MasterDataRow> &expiryRows() const { return m_expiryRows; }
    const QList<MasterDataRow> &holidayRows() const { return m_holidayRows; }

    // What the cross-checks find for a date picked in a dialog ("yyyy-MM-dd";
    // nothing for an empty text), against the lists held: an expiry is
    // compared with the expiry dates held only when they are of its
    // instrument. `editedId` is the record a dialog changes.
    QStringList expiryFindings(const QString &date, const QString &instrument, std::optional<qint64> editedId) const;
    QStringList holidayFindings(const QString &date, std::optional<qint64> editedId) const;

    // Fetches. The newest fetch of each kind decides; a failure leaves the
    // data as it was, is recorded in that kind's fetches and propagates.
    // The three kinds run side by side, so opening the page waits at most
    // one request timeout.
    QCoro::Task<void> getExpiryList(QString instrument);
    QCoro::Task<void> getHiolidayList();
    QCoro::Task<void> getLotSizeData(QString instrument);
    const LoadState &expiryFetches() const { return m_expiry; }
    const LoadState &holidayFetches() const { return m_holidays; }
    const LoadState &lotSizeFetches() const { return m_lotSize; }

    void updateExpiryDatesList(QString instrument, QList<ExpirydateMasterModel> list);
    void updateHolidayList(QList<HolidayMasterModel> list);
    void updateLotSizeDetails(QString instrument, LotSizeMasterModel record);
    void updateSelectedConfig(QString section);
    void updateSelectedSecrionType(QString instrument);
    void updateSelectedInstrument(QString instrument);

    // The calendar from 1 January 2000 to 1 January 2042, opened on the day
    // a field shows (`shown`, "yyyy-MM-dd" as picked before), or on today
    // when it shows none it can read (the nearer end when the day lies
    // outside); the picked day as "yyyy-MM-dd", nothing when the picker was
    // closed without a choice.
    QCoro::Task<std::optional<QString>> showCustomDatePicker(QString shown);
    static QDate firstPickableDate() { return QDate(2000, 1, 1); }
    static QDate lastPickableDate() { return QDate(2042, 1, 1); }

    // Changes: true when the back end stored it (200), false for another
    // success status; a failed request raises. A record without an id, a
    // missing instrument or a number that is not whole raises without
    // sending anything.
    QCoro::Task<bool> insertExpiryDate(std::optional<QString> instrument, QString date);
    QCoro::Task<bool> updateSelectedExpiryData(std::optional<qint64> id, QString date);
    QCoro::Task<bool> deleteSelectedExpiryData(std::optional<qint64> id);
    QCoro::Task<bool> insertHoliday(QString date, QString description);
    QCoro::Task<bool> updateSelectedHolidayData(std::optional<qint64> id, QString date, QString description);
    QCoro::Task<bool> deleteSelectedHoliday(std::optional<qint64> id);
    QCoro::Task<bool> updateSelectedLotSizeData(std::optional<qint64> id, std::optional<qint64> lotSize,
                                                std::optional<qint64> maxQty);

Q_SIGNALS:
    void changed();

private:
    void checkExpiryRows();

    UiPrompts *m_prompts;
    // Each value is unset until its first answer; the expiry dates and the
    // lot size belong to the instrument they were fetched for.
    Loadable<std::optional<QList<ExpirydateMasterModel>>, QString> m_expiry;
    Loadable<std::optional<QList<HolidayMasterModel>>> m_holidays;
    Loadable<std::optional<LotSizeMasterModel>, QString> m_lotSize;
    QString m_selectedSectionType = QStringLiteral("BANKNIFTY");
    QString m_selectedConfig = QStringLiteral("HOLIDAY");
    std::optional<QString> m_selectedInstrument;
    QList<MasterDataRow> m_expiryRows;
    QList<MasterDataRow> m_holidayRows;
};
