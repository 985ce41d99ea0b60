#include "MessageDialog.h"

#include "resources/ColorManager.h"
#include "services/BoundWork.h"
#include "services/ChangeRules.h"
#include "services/UiPrompts.h"
#include "widgets/ChangeFlow.h"
#include "widgets/DialogParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MessageDialog::MessageDialog(const QString &title, const QString &recordName, const QString &text, Sender sender,
                             Reload reload, ChangeRecord journal, UiPrompts &prompts, QWidget *parent)
    : QDialog(parent), m_sender(std::move(sender)), m_reload(std::move(reload)), m_journal(std::move(journal)),
      m_prompts(prompts),
      m_field(new QLineEdit(text, this)),
      m_updateButton(dialogButton(QStringLiteral("Update"), QStringLiteral("updateButton"), this))
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(420);

    auto *fieldLabel = new QLabel(QStringLiteral("Message"), this);
    m_field->setObjectName(QStringLiteral("messageField"));
    m_field->setAccessibleName(QStringLiteral("Message"));
    m_field->setProperty("kavroRole", QStringLiteral("dialogField"));
    connect(m_field, &QLineEdit::textChanged, this, &MessageDialog::messageChanged);

    QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), this);
    connect(m_updateButton, &QPushButton::clicked, this, &MessageDialog::onUpdate);
    connect(cancel, &QPushButton::clicked, this, [this] {
        clearMessage();
        reject();
    });

    auto *layout = dialogLayout(this);
    layout->setSpacing(10);
    layout->addWidget(dialogTitle(title, this));
    auto *record = new QLabel(recordName, this);
    record->setObjectName(QStringLiteral("recordName"));
    record->setTextFormat(Qt::PlainText);
    record->setWordWrap(true);
    layout->addWidget(record);
    layout->addSpacing(6);
    layout->addWidget(fieldLabel);
    layout->addWidget(m_field);
    layout->addSpacing(6);
    layout->addLayout(dialogButtonRow({m_updateButton, cancel}));
}

QString MessageDialog::message() const
{
    return m_field->text();
}

void MessageDialog::clearMessage()
{
    m_field->clear();
}

void MessageDialog::onUpdate()
{
    if (!ChangeRules::requiredText(m_field->text()))
        startBound(this, [this] { return refuseBlank(); });
    else
        startBound(this, [this] { return send(); });
}

QCoro::Task<void> MessageDialog::refuseBlank()
{
    Question refusal{QStringLiteral("Update"), QStringLiteral("Blank message can not be updated"), QString(),
                     QStringLiteral("Cancel")};
    QCoro::Task<bool> answer = m_prompts.confirm(std::move(refusal));
    co_await whileAlive(this, std::move(answer));
    clearMessage();
}

QCoro::Task<void> MessageDialog::send()
{
    Change change;
    change.dialog = this;
    change.button = m_updateButton;
    change.question = Question{QStringLiteral("Update"), QStringLiteral("Are you sure"), QStringLiteral("Sure"),
                               QStringLiteral("Cancel")};
    const QString text = m_field->text().trimmed();
    change.record = m_journal;
    change.record->sent = {{QStringLiteral("message"), text}};
    change.call = [this, text] { return m_sender(text); };
    change.doneText = QStringLiteral("update successfully!");
    change.reload = m_reload;
    change.waitForReload = false;
    QCoro::Task<ChangeOutcome> changing = runChange(m_prompts, std::move(change));
    switch (co_await changing) {
    case ChangeOutcome::Declined: // "Cancel" on the question empties the field and closes
        clearMessage();
        reject();
        break;
    case ChangeOutcome::Done: // a message that went out leaves the field empty for the next one
        clearMessage();
        break;
    case ChangeOutcome::Dismissed: // put away unanswered: the dialog and its text stay
    case ChangeOutcome::Failed:
    case ChangeOutcome::Unconfirmed: // the text stays for another try
        break;
    }
}
