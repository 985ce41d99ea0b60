#pragma once

#include <QObject>
#include <QStringList>

class UiPrompts;

// Shared state of the LTP TRACKER page: the day's trades and the option
// prices of the chosen window. Every change ends with changed().
class TradeProvider : public QObject
{
    Q_OBJECT

public:
    explicit TradeProvider(UiPrompts *prompts, QObject *parent = nullptr);

    bool isLoader() const { return m_isLoader; }
    bool isVisible() const { return m_isVisible; }
    const QStringList &instrumentList() const { return m_instrumentList; }

Q_SIGNALS:
    void changed();

private:
    UiPrompts *m_prompts;
    bool m_isLoader = false;
    bool m_isVisible = false;
    QStringList m_instrumentList;
};
