#pragma once

#include <QByteArray>
#include <QString>

class ExportProgress;

// The folder every report export writes into: ORVIX/Reports inside the
// user's Downloads folder.
class ReportsFolder
{
public:
    // The folder's path; empty when the platform names no Downloads folder.
    static QString path();

    // Writes the bytes whole as fileName inside folder, creating the folder with
    // its parents, and returns the file's path. The file is replaced only once
    // every byte is on disk, so a failure leaves an older file untouched; an
    // export cancelled before that moment (progress) leaves no file at all.
    // Throws ReportError, or ExportCancelled.
    static QString save(const QString &folder, const QString &fileName, const QByteArray &bytes,
                        const ExportProgress *progress = nullptr);
};
