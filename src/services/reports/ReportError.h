#pragma once

#include <QString>

#include <stdexcept>

// Why a report could not be built or written; the text is meant for the log.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &reason)
        : std::runtime_error(reason.toStdString())
    {
    }

    QString reason() const { return QString::fromStdString(what()); }
};
