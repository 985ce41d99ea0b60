#pragma once

#include <QObject>
#include <QString>

class UiPrompts;

// Shared state of the CONFIGURATION page and its dialogs: the section shown,
// the instrument chip and the master data of each section. Every change ends
// with changed().
class ConfigurationProvider : public QObject
{
    Q_OBJECT

public:
    explicit ConfigurationProvider(UiPrompts *prompts, QObject *parent = nullptr);

    const QString &selectedSectionType() const { return m_selectedSectionType; }
    const QString &selectedConfig() const { return m_selectedConfig; }

Q_SIGNALS:
    void changed();

private:
    UiPrompts *m_prompts;
    QString m_selectedSectionType = QStringLiteral("BANKNIFTY");
    QString m_selectedConfig = QStringLiteral("HOLIDAY");
};
