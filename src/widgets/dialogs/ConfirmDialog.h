#pragma once

#include "services/changes/UiPrompts.h"

#include <QDialog>

class QPushButton;

// The console's one question dialog: a bold title, the question's text and
// its answer buttons at the right ("yesButton" accepts, "noButton" answers no).
// A question without a yes answer shows only the no button.
class ConfirmDialog : public QDialog
{
    Q_OBJECT

public:
    // The result of the no button; a dialog put away with Escape or a click
    // outside it ends Rejected, unanswered.
    static constexpr int AnsweredNo = 2;

    ConfirmDialog(const Question &question, QWidget *parent);

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }

private:
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};
