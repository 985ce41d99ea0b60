#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Records another page pointed at (READINESS's action): a list shows only
// those, found again by key after every reload, until the operator searches
// or leaves the page.
struct RecordFocus
{
    QString why; // what the records have in common, in the operator's words
    QSet<QString> keys;

    bool active() const { return !why.isEmpty(); }
    void clear() { *this = {}; }

    template<class Record, class KeyOf>
    QList<Record> pick(const QList<Record> &all, KeyOf keyOf) const
    {
        QList<Record> picked;
        for (const Record &record : all) {
            if (keys.contains(keyOf(record)))
                picked.append(record);
        }
        return picked;
    }

    static RecordFocus of(QString why, const QStringList &keys)
    {
        return {std::move(why), QSet<QString>(keys.cbegin(), keys.cend())};
    }
};
