#pragma once

#include <QByteArray>
#include <QString>

// The outcome of one report export: the file written and its bytes, or why
// nothing was written (an older file of the same name is then left as it
// was), or that the operator stopped it (nothing written either).
struct ExportResult
{
    QString filePath;
    QByteArray bytes;
    QString error;
    bool cancelled = false;

    bool ok() const { return error.isEmpty() && !cancelled; }

    static ExportResult written(QString filePath, QByteArray bytes)
    {
        return {std::move(filePath), std::move(bytes), {}, false};
    }
    static ExportResult failed(QString reason) { return {{}, {}, std::move(reason), false}; }
    static ExportResult stopped() { return {{}, {}, {}, true}; }
};
