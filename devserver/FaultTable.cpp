/*
 * Turns a JSON description into a scripted failure and picks the one that applies to a request.
 * fromJson() checks the input, take() finds the fault and counts its use, and reply() builds the
 * substitute answer.
 */
#include "FaultTable.h"

HttpReply Fault::reply() const
{
    // Malformed wins over a status. Otherwise status is read unchecked, so call this only when
    // replacesAnswer() is true.
    if (malformed)
        return {200, QByteArrayLiteral("{\"data\": [{\"userId\": 1,"), "application/json; charset=utf-8"};
    return {*status, body.isEmpty() ? QByteArrayLiteral("{\"message\":\"scripted fault\"}") : body,
            "application/json; charset=utf-8"};
}

std::optional<Fault> Fault::fromJson(const QByteArray &json)
{
    // With exceptions off, bad JSON gives a discarded value, which is_object() rejects.
    const auto object = nlohmann::json::parse(json.toStdString(), nullptr, false);
    if (!object.is_object() || !object.contains("path") || !object["path"].is_string())
        return std::nullopt;
    Fault fault;
    fault.path = QString::fromStdString(object["path"].get<std::string>());
    if (!fault.path.startsWith(u'/'))
        return std::nullopt;
    try {
        if (object.contains("status"))
            fault.status = object["status"].get<int>();
        if (object.contains("body"))
            fault.body = QByteArray::fromStdString(object["body"].get<std::string>());
        fault.malformed = object.value("malformed", false);
        fault.delayMs = object.value("delayMs", 0);
        fault.times = object.value("times", -1);
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
    // "times" counts the requests the fault applies to; -1 means every request.
    if ((fault.status && (*fault.status < 100 || *fault.status > 599)) || fault.delayMs < 0 || fault.times == 0
        || fault.times < -1)
        return std::nullopt;
    return fault;
}

std::optional<Fault> FaultTable::take(const QByteArray &rawPath)
{
    // The most specific fault applies: the longest path that covers the request.
    const QString path = QString::fromUtf8(rawPath);
    auto best = m_faults.end();
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        // The added slash keeps "/users" from covering "/users2".
        const bool covers = path == it.key() || path.startsWith(it.key() + u'/');
        if (covers && (best == m_faults.end() || it.key().size() > best.key().size()))
            best = it;
    }
    if (best == m_faults.end())
        return std::nullopt;
    // Copied first, because erase() would destroy the entry. With times 2, the second use erases
    // it; -1 is never counted down.
    Fault fault = best.value();
    if (best->times > 0 && --best->times == 0)
        m_faults.erase(best);
    return fault;
}
