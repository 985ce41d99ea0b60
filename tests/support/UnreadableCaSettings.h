#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Writes the console's deployment settings under `configHome` (a folder for
// XDG_CONFIG_HOME) naming a CA file that does not exist: a console started
// over it stops at its trust check. Returns false when the file cannot be written.
inline bool writeUnreadableCaSettings(const QString &configHome)
{
    QDir(configHome).mkpath(QStringLiteral("KAVRO"));
    QFile ini(QDir(configHome).filePath(QStringLiteral("KAVRO/kavro-tool.ini")));
    return ini.open(QIODevice::WriteOnly) && ini.write("[deployment]\nextraCaFile=/nonexistent/kavro-ca.pem\n") > 0;
}
