#pragma once

#include "HttpCall.h"

#include <QHash>
#include <QString>

#include <optional>

// Failures scripted for one path, for manual and automated failure tests.
// A fault matches a request whose path is the fault's path or lies below it
// (fault "/allusers" matches "/allusers/<token>"). It can delay the answer,
// replace it with a status and body, or answer 200 with a malformed body.
struct Fault
{
    QString path;
    std::optional<int> status;     // replaces the answer when set
    QByteArray body;               // body of the replaced answer
    bool malformed = false;        // answer 200 with a truncated JSON body
    int delayMs = 0;               // wait before answering
    int times = -1;                // how many requests it applies to; -1: until cleared

    bool replacesAnswer() const { return status.has_value() || malformed; }
    HttpReply reply() const;

    // Reads {"path", "status", "body", "malformed", "delayMs", "times"};
    // nullopt when the object does not describe a fault.
    static std::optional<Fault> fromJson(const QByteArray &json);
};

class FaultTable
{
public:
    void add(Fault fault) { m_faults.insert(fault.path, std::move(fault)); }
    void clear() { m_faults.clear(); }
    // The fault for this request, counting it as used.
    std::optional<Fault> take(const QByteArray &rawPath);

private:
    QHash<QString, Fault> m_faults;
};
