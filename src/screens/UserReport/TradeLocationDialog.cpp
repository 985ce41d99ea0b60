/*
 * Lets one of two radio buttons set the location number, starting from the user's record, and
 * sends that number through the directory. Clicks and the constructor both go through
 * setSelectedLocation, which keeps the number and the buttons in step. The user's record itself is
 * not changed here, so the journal can still read the old value from it.
 */
#include "TradeLocationDialog.h"

#include "UserDialogHeader.h"
#include "providers/UserDirectory.h"
#include "widgets/dialogs/DialogParts.h"
#include "widgets/forms/Form.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The user must not be null. A record without islocal starts as 0, "On Server".
TradeLocationDialog::TradeLocationDialog(UserDirectory &directory, UiPrompts &prompts, UserDetailsPtr user,
                                         QWidget *parent)
    : QDialog(parent), m_directory(directory), m_prompts(prompts), m_user(std::move(user)),
      m_selectedLocation(int(m_user->islocal.value_or(0))), m_choices(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("tradeLocationDialog"));
    setWindowTitle(QStringLiteral("Update Trade Location"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *local = new QRadioButton(QStringLiteral("On Local"), this);
    local->setObjectName(QStringLiteral("onLocal"));
    auto *server = new QRadioButton(QStringLiteral("On Server"), this);
    server->setObjectName(QStringLiteral("onServer"));
    // The button ids are the values sent, so a clicked id needs no translation.
    m_choices->addButton(local, 1);
    m_choices->addButton(server, 0);
    setSelectedLocation(m_selectedLocation);
    // idClicked reports clicks by the user only, so the setChecked call in the slot does not call
    // it again.
    connect(m_choices, &QButtonGroup::idClicked, this, &TradeLocationDialog::setSelectedLocation);

    QLabel *heading = boldLabel(QStringLiteral("Trade Location: "), this);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(heading);
    choiceRow->addWidget(local);
    choiceRow->addWidget(server);
    choiceRow->addStretch();

    auto *layout = dialogLayout(this);
    layout->addLayout(userDialogHeader(QStringLiteral("Update Trade Location"), *m_user, this));
    layout->addLayout(choiceRow);
    layout->addSpacing(8);
    layout->addLayout(cancelAndSendRow(
        this, m_prompts, {QStringLiteral("Update"), QStringLiteral("updateButton"), [this] { return submission(); }}));
}

void TradeLocationDialog::setSelectedLocation(int location)
{
    m_selectedLocation = location;
    // A location other than 1 or 0 leaves both choices clear.
    if (QAbstractButton *choice = m_choices->button(location)) {
        choice->setChecked(true);
    } else if (QAbstractButton *checked = m_choices->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for that one step. With location 2, no button has the id, the old choice is cleared and
        // m_selectedLocation stays 2.
        m_choices->setExclusive(false);
        checked->setChecked(false);
        m_choices->setExclusive(true);
    }
}

Submission TradeLocationDialog::submission()
{
    // A record without an id is sent for user 0, as the back end expects.
    return Change{.call = [this] { return m_directory.updateIsLocal(m_user->userId.value_or(0), m_selectedLocation); },
                  .doneText = QStringLiteral("Updated Succesfully"),
                  .doneSeverity = Severity::Information,
                  .reload = [&directory = m_directory] { return directory.getUserDetailsListnew(); },
                  .record = ChangeRecord{QStringLiteral("USER REPORT"), QStringLiteral("update trade location"),
                                         userTarget(*m_user),
                                         {{QStringLiteral("location"), QString::number(m_selectedLocation)}},
                                         {{QStringLiteral("islocal"), QString::number(m_user->islocal.value_or(0))}}}};
}
