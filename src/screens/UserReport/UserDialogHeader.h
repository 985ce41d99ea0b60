#pragma once

#include "models/UserDetailsModel.h"

#include <QCoro/QCoroTask>

#include <initializer_list>

class DashboardProvider;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A label in the dialog's font, bold.
QLabel *boldLabel(const QString &text, QWidget *parent);

// A dialog's bold heading, larger than its text.
QLabel *dialogTitle(const QString &text, QWidget *parent);

// The head of a user's dialogs: the bold title, then "Name: ..." on the left
// and "Broker: ..." on the right.
QVBoxLayout *userDialogHeader(const QString &title, const UserDetailsModel &user, QWidget *parent);

// The dialog's main column, with the margins all user dialogs share.
QVBoxLayout *dialogLayout(QWidget *dialog);

// The dialog's buttons at the right end, in the order given (the platform's
// usual order is not applied: the texts and their order are fixed).
QHBoxLayout *dialogButtonRow(std::initializer_list<QPushButton *> buttons);

// A button of a dialog's button row; Enter does not press it.
QPushButton *dialogButton(const QString &label, const QString &objectName, QWidget *parent);

// After a change has been sent: reloads the user list and closes the dialog.
// When the reload fails the change stands and the dialog stays open, its
// button enabled again for another try.
QCoro::Task<void> reloadUsersThenClose(QDialog *dialog, QPushButton *updateButton, DashboardProvider &provider);
