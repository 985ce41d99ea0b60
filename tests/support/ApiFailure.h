#pragma once

#include "RunTask.h"
#include "services/net/ApiException.h"

#include <QString>

// The ApiException text the task ended with, or "(no exception)".
template <class T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const ApiException &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(no exception)");
}
