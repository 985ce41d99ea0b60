#pragma once

#include "models/IsAutoModel.h"
#include "models/UserDetailsModel.h"
#include "widgets/forms/Form.h"

#include <QDialog>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <array>

class AutoTradeDraft;
class QLabel;
class QLineEdit;
class QPushButton;
class ToggleSwitch;
class UiPrompts;
class UserDirectory;

// "Update User Details": per instrument the allocation percentage and the
// auto-trade switch of one user. Switches change the pending record; a
// percentage edit changes the user's record in place (both user lists see
// it) and the pending record. "Update" sends the pending record as a
// confirmed change (ChangeFlow: notice, reload, close); "Cancel" closes and
// sends nothing. Update is the default button (Enter).
class AutoTradeDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRows = 5;

    // The caller has stored the pending record with getIsAutoModel first.
    AutoTradeDialog(AutoTradeDraft &draft, UserDirectory &directory, UiPrompts &prompts, UserDetailsPtr user,
                    QWidget *parent);

    // Fills the percentage fields and the switches from the user's record.
    void updateAllocation();

    QLineEdit *percentField(int row) const { return m_percentFields[row]; }
    ToggleSwitch *autoSwitch(int row) const { return m_switches[row]; }

private:
    QWidget *buildTable();
    void onSwitchToggled(int row, bool on);
    void onPercentEdited(int row, const QString &text);
    void showPendingSwitches();
    // The pending percentages that are not numbers from 0 to 100, shown under
    // the table as they are typed (a value the back end already holds
    // included); "Update" sends nothing while there are any.
    QStringList allocationRefusals() const;
    void showRefusals();
    // The pending record as a change to send, or why it is not sent.
    Submission submission();

    AutoTradeDraft &m_draft;
    UserDirectory &m_directory;
    UiPrompts &m_prompts;
    UserDetailsPtr m_user;
    std::array<QLineEdit *, kRows> m_percentFields{};
    std::array<ToggleSwitch *, kRows> m_switches{};
    QLabel *m_refusals = nullptr;
    IsAutoModel m_before; // the record's values when the dialog opened, for the journal
};
