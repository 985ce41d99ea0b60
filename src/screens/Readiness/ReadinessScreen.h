#pragma once

#include "services/changes/ReadinessChecks.h"

#include <QWidget>

class CompanyDirectory;
class ConfigurationProvider;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTimeEdit;
class ReadinessProvider;
class UiPrompts;
class UserDirectory;

// READINESS: one look before the market opens. Each check is a row: its
// status (green, amber, red, unknown), a one-line reason, the number of
// records concerned and "Open", which leads to the page that fixes them with
// those records in view. The checks run when the page opens, on "Run checks"
// and every few minutes while the page is open in market hours.
class ReadinessScreen : public QWidget
{
    Q_OBJECT

public:
    // The limits are read from and kept in `preferenceFile`.
    ReadinessScreen(UserDirectory &users, ConfigurationProvider &configuration, CompanyDirectory &companies,
                    UiPrompts &prompts, QString preferenceFile, QWidget *parent = nullptr);
    ~ReadinessScreen() override;

    ReadinessProvider &provider() const { return *m_provider; }
    QTimer *rerunTimer() const { return m_rerun; }

    void runChecks();
    void exportToPdf();
    void mailIt();

    // How often the checks run again by themselves in market hours.
    static constexpr int kRerunMinutes = 5;

Q_SIGNALS:
    // "Open" on a row: show the target's page with its records; `why` names them.
    void openRequested(const ReadinessTarget &target, const QString &why);

private:
    QWidget *buildControls();
    QWidget *buildLimits();
    void showRows();
    void addRow(int line, const ReadinessRow &row);
    void keepLimits();
    void rerunInMarketHours();

    ReadinessProvider *m_provider;
    UiPrompts &m_prompts;
    QString m_preferenceFile;
    QPushButton *m_run = nullptr;
    QLabel *m_checkedAt = nullptr;
    QLineEdit *m_minimumMargin = nullptr;
    QTimeEdit *m_openTradesBy = nullptr;
    QWidget *m_table = nullptr;
    QGridLayout *m_grid = nullptr;
    QTimer *m_rerun = nullptr;
};
