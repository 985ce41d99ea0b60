#pragma once

#include "models/UserDetailsModel.h"
#include "widgets/forms/Form.h"

#include <QDialog>

#include <QCoro/QCoroTask>

class QButtonGroup;
class QPushButton;
class UiPrompts;
class UserDirectory;

// "Update Trade Location": whether the user's engine trades on the user's own
// machine ("On Local", 1) or on the server ("On Server", 0). "Update" sends the
// choice as a confirmed change (ChangeFlow: notice, reload, close); "Cancel"
// closes. Update is the default button (Enter).
class TradeLocationDialog : public QDialog
{
    Q_OBJECT

public:
    TradeLocationDialog(UserDirectory &directory, UiPrompts &prompts, UserDetailsPtr user, QWidget *parent);

    int selectedLocation() const { return m_selectedLocation; }
    void setSelectedLocation(int location);

private:
    Submission submission();

    UserDirectory &m_directory;
    UiPrompts &m_prompts;
    UserDetailsPtr m_user;
    int m_selectedLocation;
    QButtonGroup *m_choices;
};
