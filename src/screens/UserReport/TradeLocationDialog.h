#pragma once

#include "models/UserDetailsModel.h"

#include <QDialog>

#include <QCoro/QCoroTask>

class DashboardProvider;
class QButtonGroup;
class QPushButton;

// "Update Trade Location": whether the user's engine trades on the user's own
// machine ("On Local", 1) or on the server ("On Server", 0). "Update" sends the
// choice, reloads the users and closes; "Cancel" closes.
class TradeLocationDialog : public QDialog
{
    Q_OBJECT

public:
    TradeLocationDialog(DashboardProvider &provider, UserDetailsPtr user, QWidget *parent);

    int selectedLocation() const { return m_selectedLocation; }
    void setSelectedLocation(int location);

private:
    QCoro::Task<void> submit();

    DashboardProvider &m_provider;
    UserDetailsPtr m_user;
    int m_selectedLocation;
    QButtonGroup *m_choices;
    QPushButton *m_updateButton = nullptr;
};
