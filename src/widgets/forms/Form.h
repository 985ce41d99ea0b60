#pragma once

#include "FormChange.h"
#include "FormDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class QHBoxLayout;
class QPushButton;

// A form of the console is declared, not wired: its fields bound to the
// page's texts, the warning line, and for each sending button what the
// fields make of a change (its checks, question, call, journal entry,
// reload and done text). openForm builds the dialog and runs every change
// through the one confirmed-change flow (ChangeFlow); bindAction does the
// same for a dialog that lays out its own body.

// Why a change is not sent: an error notice, or, when `asked` is set, that
// refusal asked as a question (after which the form's fields are emptied).
struct Refusal
{
    QString text;
    std::optional<Question> asked;
};

// What the fields make of a press on a sending button: the change to send
// (its dialog and button are set by the runner), or why nothing is sent.
using Submission = std::variant<Change, Refusal>;

struct FormAction
{
    QString label;
    QString objectName;
    std::function<Submission()> submit;
};

struct FormField
{
    // A labelled line edit bound to `text`.
    static FormField text(QString label, QString objectName, QString &text);
    // A field a tap fills from the date picker, bound to `text`.
    static FormField date(QString label, QString objectName, QString &text, FormDialog::DatePicker pick);
    // Any other control (a drop-down, a heading), built into the dialog.
    static FormField widget(std::function<QWidget *(QWidget *dialog)> build);
    // Room between two fields.
    static FormField gap();

    // Adds the field to the dialog; returns its control (nullptr for none).
    std::function<QWidget *(FormDialog &dialog)> add;
};

// A line under the fields that says what the checks find as the fields are
// edited (and whenever `watch` says the data checked against changed).
struct FormWarning
{
    QString objectName;
    std::function<QStringList()> find;
    // Connects `redraw` to the signals of the data the findings depend on; may be empty.
    std::function<void(QObject *receiver, std::function<void()> redraw)> watch;
    // The question of a change repeats the findings ("… Save anyway?").
    bool repeatInQuestion = true;
};

struct Form
{
    QString title;
    QString objectName;
    QString recordName; // names the record the form changes; empty for a new one
    QList<FormField> fields;
    std::optional<FormWarning> warning;
    QList<FormAction> actions; // the first is the default button (Enter); "Cancel" follows them
    FieldKeeping keeping;      // "Cancel" empties the fields too
};

// Builds the form's dialog over `parent`, opens it and returns it.
FormDialog *openForm(Form form, QWidget *parent, UiPrompts &prompts);

// The button row of a dialog that lays out its own body: "Cancel", which
// closes it and sends nothing, then the action's button, the default (Enter),
// bound as bindAction binds it. A declined question leaves the dialog open.
QHBoxLayout *cancelAndSendRow(QDialog *dialog, UiPrompts &prompts, FormAction action);

// Makes `button` of a dialog send the action's change through the form flow.
void bindAction(QDialog *dialog, QPushButton *button, UiPrompts &prompts, std::function<Submission()> submit,
                FieldKeeping keeping, std::optional<FormWarning> warning = std::nullopt);
