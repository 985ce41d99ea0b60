#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class UiPrompts;

// Shared state of the TRADE REPORT page: the report kind, view, instrument
// and range, and the trades of the report shown. Every change ends with changed().
class TradeBookProvider : public QObject
{
    Q_OBJECT

public:
    explicit TradeBookProvider(UiPrompts *prompts, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const QString &reportType() const { return m_reportType; }
    const QString &reportView() const { return m_reportView; }
    const QString &selectedSectionType() const { return m_selectedSectionType; }
    const std::optional<QDateTime> &fromDate() const { return m_fromDate; }
    const std::optional<QDateTime> &toDate() const { return m_toDate; }

Q_SIGNALS:
    void changed();

private:
    UiPrompts *m_prompts;
    bool m_isLoading = true;
    QString m_reportType = QStringLiteral("fixmargin");
    QString m_reportView = QStringLiteral("report");
    QString m_selectedSectionType = QStringLiteral("BANKNIFTY");
    std::optional<QDateTime> m_fromDate;
    std::optional<QDateTime> m_toDate;
};
