#pragma once

#include <QObject>

#include <memory>

// Owns a QObject and deletes it through the event loop: objects that report
// their end from a queued call (network replies, keyring jobs, dialogs) must
// outlive the resumption that reads them.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template <class T>
using DeleteLaterPtr = std::unique_ptr<T, DeleteLater>;
