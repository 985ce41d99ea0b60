#pragma once

#include <QByteArray>
#include <QFile>

// True when a library of this file name is mapped into this process: for
// checking that a library is loaded when first needed and not at start.
inline bool isMapped(const QByteArray &fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/" + fileName);
}
