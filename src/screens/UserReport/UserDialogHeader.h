#pragma once

#include "models/UserDetailsModel.h"

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The head of a user's dialogs: the bold title, then "Name: ..." on the left
// and "Broker: ..." on the right.
QVBoxLayout *userDialogHeader(const QString &title, const UserDetailsModel &user, QWidget *parent);

// The dialog's buttons at the right end, in the order given (the platform's
// usual order is not applied: the texts and their order are fixed).
QHBoxLayout *dialogButtonRow(std::initializer_list<QPushButton *> buttons);

// A button of a dialog's button row; Enter does not press it.
QPushButton *dialogButton(const QString &label, const QString &objectName, QWidget *parent);
