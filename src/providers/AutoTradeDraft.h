#pragma once

#include "models/IsAutoModel.h"
#include "models/UserDetailsModel.h"

#include <QObject>

#include <QCoro/QCoroTask>

// The pending auto-trade record of the last auto-trade dialog opened: built
// from the user's record when the dialog opens, replaced on every switch or
// percentage change, kept after the dialog closes.
class AutoTradeDraft : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const IsAutoModel &isAutoModel() const { return m_isAutoModel; }
    void getIsAutoModel(const UserDetailsModel &user);
    void updateIsAutoModel(IsAutoModel model);
    // Sends the record: true when the back end took it with 200; false for
    // anything else (it never raises).
    QCoro::Task<bool> submitIsAuto(IsAutoModel model);
    // The same request for the dialog, which says why a change failed: true
    // when stored, false when the back end did not confirm it; any other
    // failure raises with its reason (a change without an answer may have
    // been applied).
    QCoro::Task<bool> sendIsAuto(IsAutoModel model);

Q_SIGNALS:
    void changed();

private:
    IsAutoModel m_isAutoModel;
};
