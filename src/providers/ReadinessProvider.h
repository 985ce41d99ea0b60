#pragma once

#include "LoadState.h"
#include "models/ExpirydateMasterModel.h"
#include "models/LotSizeMasterModel.h"
#include "models/TradeDataModel.h"
#include "services/changes/ReadinessChecks.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class CompanyDirectory;
class ConfigurationProvider;
class UserDirectory;

// The READINESS page's state: loads every record the checks read and keeps
// the rows of the last run. Users, holidays and companies are loaded through
// the holders of their own pages (which then show the fresh lists); the
// expiry dates and lot sizes of every instrument and today's trades are
// loaded here, so the CONFIGURATION chips and the LTP TRACKER's day stay as
// the operator left them.
class ReadinessProvider : public QObject
{
    Q_OBJECT

public:
    ReadinessProvider(UserDirectory &users, ConfigurationProvider &configuration, CompanyDirectory &companies,
                      QObject *parent = nullptr);
    ~ReadinessProvider() override;

    // Loads everything side by side, then runs the checks; a run asked for
    // while one runs is not started twice. Failures do not propagate: they
    // become Unknown rows with their reason.
    QCoro::Task<void> runChecks();
    bool running() const { return m_running; }

    // The records as held now, each with why it is missing when it is.
    ReadinessInput input(const QDateTime &now) const;
    // Runs the checks over the input and shows their rows.
    void showChecks(const ReadinessInput &input);

    const QList<ReadinessRow> &rows() const { return m_rows; }
    // When the rows were made; unset before the first run.
    const std::optional<QDateTime> &checkedAt() const { return m_checkedAt; }
    const ReadinessLimits &limits() const { return m_limits; }
    void setLimits(ReadinessLimits limits);

Q_SIGNALS:
    void changed();

private:
    using ExpiryLoad = Loadable<QList<ExpirydateMasterModel>, QString>;
    using LotSizeLoad = Loadable<LotSizeMasterModel, QString>;

    UserDirectory &m_users;
    ConfigurationProvider &m_configuration;
    CompanyDirectory &m_companies;
    std::vector<std::unique_ptr<ExpiryLoad>> m_expiries; // in expiryInstruments() order
    std::vector<std::unique_ptr<LotSizeLoad>> m_lotSizes; // in lotSizeInstruments() order
    Loadable<QList<TradeDataModel>, QDate> m_trades;
    QList<ReadinessRow> m_rows;
    std::optional<QDateTime> m_checkedAt;
    ReadinessLimits m_limits;
    bool m_running = false;
};
