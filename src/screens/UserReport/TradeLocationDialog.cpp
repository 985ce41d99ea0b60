#include "TradeLocationDialog.h"

#include "UserDialogHeader.h"
#include "providers/UserDirectory.h"
#include "services/BoundWork.h"
#include "widgets/ChangeFlow.h"
#include "widgets/DialogParts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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
    m_choices->addButton(local, 1);
    m_choices->addButton(server, 0);
    setSelectedLocation(m_selectedLocation);
    connect(m_choices, &QButtonGroup::idClicked, this, &TradeLocationDialog::setSelectedLocation);

    QLabel *heading = boldLabel(QStringLiteral("Trade Location: "), this);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(heading);
    choiceRow->addWidget(local);
    choiceRow->addWidget(server);
    choiceRow->addStretch();

    QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), this);
    m_updateButton = dialogButton(QStringLiteral("Update"), QStringLiteral("updateButton"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_updateButton, &QPushButton::clicked, this, [this] { startBound(this, [this] { return submit(); }); });

    auto *layout = dialogLayout(this);
    layout->addLayout(userDialogHeader(QStringLiteral("Update Trade Location"), *m_user, this));
    layout->addLayout(choiceRow);
    layout->addSpacing(8);
    layout->addLayout(dialogButtonRow({cancel, m_updateButton}));
    m_updateButton->setDefault(true); // Enter updates, though Cancel stands first
}

void TradeLocationDialog::setSelectedLocation(int location)
{
    m_selectedLocation = location;
    // A location other than 1 or 0 leaves both choices clear.
    if (QAbstractButton *choice = m_choices->button(location)) {
        choice->setChecked(true);
    } else if (QAbstractButton *checked = m_choices->checkedButton()) {
        m_choices->setExclusive(false);
        checked->setChecked(false);
        m_choices->setExclusive(true);
    }
}

QCoro::Task<void> TradeLocationDialog::submit()
{
    Change change;
    change.dialog = this;
    change.button = m_updateButton;
    // A record without an id is sent for user 0, as the back end expects.
    change.record = ChangeRecord{QStringLiteral("USER REPORT"), QStringLiteral("update trade location"),
                                 userTarget(*m_user),
                                 {{QStringLiteral("location"), QString::number(m_selectedLocation)}},
                                 {{QStringLiteral("islocal"), QString::number(m_user->islocal.value_or(0))}}};
    change.call = [this] { return m_directory.updateIsLocal(m_user->userId.value_or(0), m_selectedLocation); };
    change.doneText = QStringLiteral("Updated Succesfully");
    change.doneSeverity = Severity::Information;
    change.reload = [&directory = m_directory] { return directory.getUserDetailsListnew(); };
    QCoro::Task<ChangeOutcome> changing = runChange(m_prompts, std::move(change));
    co_await changing;
}
