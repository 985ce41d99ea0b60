#pragma once

#include "models/UserDetailsModel.h"

class QVBoxLayout;
class QWidget;

// The head of a user's dialogs: the bold title, then "Name: ..." on the left
// and "Broker: ..." on the right.
QVBoxLayout *userDialogHeader(const QString &title, const UserDetailsModel &user, QWidget *parent);

// The user a change targets, as the journal names it: "Kiran (Login Id LOGIN7, user 7)".
QString userTarget(const UserDetailsModel &user);
