#pragma once

#include "models/UserDetailsModel.h"

#include <QComboBox>
#include <QList>

#include <optional>

class UserDirectory;
class UserChoiceModel;

// The user drop-down of USER LOG FILE: every user of the full list, shown as
// the name with " (LoginId)" on a second line, valued by LoginId. Typing
// into it lists the users whose name or LoginId contains the typed text, so
// it stays usable with 100,000 users.
class LogUserPicker : public QComboBox
{
    Q_OBJECT

public:
    explicit LogUserPicker(UserDirectory &directory, QWidget *parent = nullptr);

    // Shows the user with this LoginId; none (or an unknown one) shows no user.
    void setSelectedLoginId(const std::optional<QString> &loginId);

Q_SIGNALS:
    // The operator chose a user (an absent LoginId gives the empty text).
    void userChosen(const QString &loginId);

private:
    void reload();

    UserDirectory &m_directory;
    UserChoiceModel *m_model;
    std::optional<QString> m_selected;
    QList<UserDetailsPtr> m_users; // the list the model was made from
    bool m_modelFilled = false;
};
