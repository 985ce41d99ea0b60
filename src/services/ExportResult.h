#pragma once

#include <QByteArray>
#include <QString>

// The outcome of one report export: the file written and its bytes, or why
// nothing was written (an older file of the same name is then left as it was).
struct ExportResult
{
    QString filePath;
    QByteArray bytes;
    QString error;

    bool ok() const { return error.isEmpty(); }

    static ExportResult written(QString filePath, QByteArray bytes)
    {
        return {std::move(filePath), std::move(bytes), {}};
    }
    static ExportResult failed(QString reason) { return {{}, {}, std::move(reason)}; }
};
