/*
 * Finds the reports folder and writes finished files into it, so that a file is either replaced
 * whole or left as it was. path only works out the name, and save creates the folder. An empty
 * path, meaning no Downloads location, travels as a plain value until save throws ReportError for
 * it.
 */
#include "ReportsFolder.h"

#include "ExportProgress.h"
#include "ReportError.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

QString ReportsFolder::path()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty())
        return {};
    return QDir(downloads).filePath(QStringLiteral("ORVIX/Reports"));
}

QString ReportsFolder::save(const QString &folder, const QString &fileName, const QByteArray &bytes,
                           const ExportProgress *progress)
{
    if (folder.isEmpty())
        throw ReportError(QStringLiteral("No Downloads folder to write %1 into").arg(fileName));
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw ReportError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));

    const QString filePath = dir.filePath(fileName);
    // The bytes go to a temporary file that takes the real name at commit; a throw before that
    // drops it and leaves an older report untouched.
    QSaveFile file(filePath);
    const auto failure = [&](const QString &reason) {
        return ReportError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(filePath), reason));
    };
    // Unbuffered, so a failed write reports the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failure(file.errorString());
    const qint64 written = file.write(bytes);
    if (written < 0)
        throw failure(file.errorString());
    if (written != bytes.size()) // the system took part of it: disk full or a size limit
        throw failure(QStringLiteral("only %1 of %2 bytes could be written").arg(written).arg(bytes.size()));
    // The last point at which a cancel counts: all bytes are written, but the older file is not
    // yet replaced.
    if (progress && progress->isCancelled()) {
        file.cancelWriting(); // the temporary file goes, the older report stays
        throw ExportCancelled();
    }
    if (!file.commit())
        throw failure(file.errorString());
    return filePath;
}
