#pragma once

#include <QDialog>

class QPushButton;

// The small "Update" dialog that stands over a message dialog: either the
// refusal of a blank message (one "Cancel") or the question "Are you sure"
// ("Sure" and "Cancel").
class UpdatePromptDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { BlankRefused, Confirm };

    UpdatePromptDialog(Kind kind, QWidget *parent);

    QPushButton *sureButton() const { return m_sure; }

Q_SIGNALS:
    void sureClicked();
    void cancelClicked();

private:
    QPushButton *m_sure = nullptr;
};
