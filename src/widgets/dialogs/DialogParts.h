#pragma once

#include <QCoro/QCoroTask>

#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The parts every dialog of the console is built from, so dialogs share one look.

// A label in the dialog's font, bold.
QLabel *boldLabel(const QString &text, QWidget *parent);

// A dialog's bold heading, larger than its text (objectName "dialogTitle").
QLabel *dialogTitle(const QString &text, QWidget *parent);

// The dialog's main column, with the margins all dialogs share.
QVBoxLayout *dialogLayout(QWidget *dialog);

// The dialog's buttons at the right end, in the order given (the platform's
// usual order is not applied: the texts and their order are fixed). The
// first is the default button unless one was made default before: Enter presses
// it; Escape closes the dialog.
QHBoxLayout *dialogButtonRow(std::initializer_list<QPushButton *> buttons);

// A button of a dialog's button row; Enter presses it only as the default
// button, not merely because it has the focus.
QPushButton *dialogButton(const QString &label, const QString &objectName, QWidget *parent);

// Makes the button the one Enter presses (Escape still cancels the dialog).
void makeDefault(QPushButton *button);

// Keeps one line of the label's height while it is hidden or empty, so a
// warning that comes and goes moves nothing under it.
void reserveLine(QLabel *label);
// Enter in `field` does what the field does with it (returnPressed) and does
// not also press the dialog's default button.
void keepEnterInField(QLineEdit *field);

// Opens the dialog window-modal and waits until it closes; true when it was
// accepted. The caller keeps the dialog alive until the answer is read.
QCoro::Task<bool> waitAccepted(QDialog *dialog);
