#pragma once

#include <QComboBox>
#include <QString>

#include <optional>

class QCompleter;
class UserDirectory;

// The user drop-down of the user pages (DAILY LOGIN REPORT, USER LOG FILE):
// every user of the directory's allUserDetailsList in its order, each item
// showing the name and, on a second line, " (" + LoginId + ")". The value of
// an item is its LoginId.
//
// Built for very long lists (100,000 users): the items come from a model over
// the directory, the popup rows have one height, and typing in the box offers
// the users whose name or login id contains the typed text.
//
//   auto *picker = new UserPicker(directory, this);
//   connect(picker, &UserPicker::loginIdChosen, holder, ...);   // the operator chose
//   picker->showLoginId(holder.selectedLoginId());              // the holder's choice
class UserPicker : public QComboBox
{
    Q_OBJECT

public:
    // The LoginId of an item (empty for a user without one).
    static constexpr int LoginIdRole = Qt::UserRole + 2;

    explicit UserPicker(UserDirectory &directory, QWidget *parent = nullptr);

    // Shows the user with this LoginId as the choice; nothing, or an id no
    // user has, shows no choice. Emits nothing. Kept across directory reloads.
    void showLoginId(const std::optional<QString> &loginId);
    // The LoginId of the shown choice; nullopt while none is shown.
    std::optional<QString> shownLoginId() const;

    QCompleter *search() const { return m_search; }

Q_SIGNALS:
    // The operator chose a user, from the list or from the typed search. A
    // user without a LoginId gives the empty text.
    void loginIdChosen(const QString &loginId);

private:
    void restoreText();

    QCompleter *m_search;
    std::optional<QString> m_shown;
};
