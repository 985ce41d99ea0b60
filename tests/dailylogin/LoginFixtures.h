#pragma once

#include "userreport/UserFixtures.h"

#include <QByteArray>
#include <QString>

// Logins as the back end sends them, and the path a search asks for.
namespace LoginFixtures {

// One login; a null date or margin leaves the key out.
inline QByteArray login(qint64 id, const char *loginDate, const char *margin)
{
    QByteArray record = "{\"Id\":" + QByteArray::number(id) + ",\"LoginId\":\"LOGIN7\"";
    if (loginDate)
        record += ",\"LoginDate\":\"" + QByteArray(loginDate) + "\"";
    if (margin)
        record += ",\"Margin\":\"" + QByteArray(margin) + "\"";
    return record + "}";
}

inline QByteArray body(const QList<QByteArray> &logins)
{
    return "{\"data\":[" + logins.join(',') + "]}";
}

// "/userLoginHistory/<token>/<login id>/<from>/<to>".
inline QByteArray historyPath(const QByteArray &loginId, const QByteArray &from, const QByteArray &to)
{
    return UserFixtures::tokenPath("/userLoginHistory/", "/" + loginId + "/" + from + "/" + to);
}

} // namespace LoginFixtures
