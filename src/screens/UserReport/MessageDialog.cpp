/*
 * Turns one line of text into a change, with the sending, the reload and the journal entry handed
 * in by the caller, so the same dialog serves different messages. The owner can follow the text
 * through messageChanged, and submission reads the field afresh each time it is asked.
 */
#include "MessageDialog.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/changes/ChangeRules.h"
#include "services/changes/UiPrompts.h"
#include "widgets/dialogs/DialogParts.h"
#include "widgets/forms/Form.h"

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
    ThemeManager::setStyleRole(m_field, StyleRole::DialogField);
    // The field got its first text before this connection, so opening the dialog emits no
    // messageChanged.
    connect(m_field, &QLineEdit::textChanged, this, &MessageDialog::messageChanged);

    QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), this);
    makeDefault(m_updateButton);
    bindAction(this, m_updateButton, m_prompts, [this] { return submission(); }, {[this] { clearMessage(); }});
    // The field is emptied before closing so that messageChanged still reports the empty text.
    // Escape goes straight to reject and skips this step.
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

Submission MessageDialog::submission()
{
    const std::optional<QString> text = ChangeRules::requiredText(m_field->text());
    if (!text)
        return Refusal{{}, Question{QStringLiteral("Update"), QStringLiteral("Blank message can not be updated"),
                                    QString(), QStringLiteral("Cancel")}};
    // A copy is filled in, so a second try after a failed send starts again from the journal entry
    // the caller gave.
    ChangeRecord record = m_journal;
    record.sent = {{QStringLiteral("message"), *text}};
    return Change{.question = updateQuestion(),
                  .call = [this, text = *text] { return m_sender(text); },
                  .doneText = QStringLiteral("update successfully!"),
                  .reload = m_reload,
                  .waitForReload = false,
                  .record = std::move(record)};
}
