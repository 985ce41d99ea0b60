#pragma once

#include "HttpCall.h"

#include <QString>
#include <QStringList>

class DemoStore;
class FaultTable;

// The trading service's REST back end: every operation the console sends,
// matched on the raw path so that each argument is exactly one segment.
// A wrong token gives 401, an unknown path 404, a malformed body or argument 400.
// "/__faults/<token>" scripts faults: POST a fault object, DELETE clears all.
class BackEndRouter
{
public:
    BackEndRouter(DemoStore &store, FaultTable &faults, QString token, QString cookie);

    HttpReply handle(const HttpCall &call);

private:
    using Args = QStringList; // the segments after the token, decoded

    HttpReply route(const HttpCall &call, const QString &name, const Args &args);
    HttpReply expiryDates(const QByteArray &method, const Args &args);
    HttpReply holidays(const QByteArray &method, const Args &args);
    HttpReply lotSizes(const QByteArray &method, const Args &args);
    HttpReply plReport(const HttpCall &call, const QString &segment, bool withKind);
    HttpReply tradePrice(const HttpCall &call);
    HttpReply companyChange(const QString &name, const HttpCall &call);
    HttpReply userChange(const QByteArray &method, const QString &name, const Args &args);
    HttpReply autoTrade(const HttpCall &call);
    HttpReply faults(const HttpCall &call);

    DemoStore &m_store;
    FaultTable &m_faults;
    QString m_token;
    QString m_cookie;
};
