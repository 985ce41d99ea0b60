#include "MessageDialog.h"

#include "UpdatePromptDialog.h"
#include "UserDialogHeader.h"
#include "resources/ColorManager.h"
#include "services/UiPrompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MessageDialog::MessageDialog(const QString &title, const QString &text, Sender sender, UiPrompts &prompts,
                             QWidget *parent)
    : QDialog(parent), m_sender(std::move(sender)), m_prompts(prompts), m_field(new QLineEdit(text, this))
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(420);

    QLabel *titleLabel = dialogTitle(title, this);

    auto *fieldLabel = new QLabel(QStringLiteral("Message"), this);
    m_field->setObjectName(QStringLiteral("messageField"));
    m_field->setAccessibleName(QStringLiteral("Message"));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; border: 1px solid #9e9e9e;"
                                          " border-radius: 10px; padding: 8px; selection-background-color: %1; }"
                                          "QLineEdit:focus { border: 2px solid %1; }")
                               .arg(ColorManager::deepOrange().name()));
    connect(m_field, &QLineEdit::textChanged, this, &MessageDialog::messageChanged);

    QPushButton *update = dialogButton(QStringLiteral("Update"), QStringLiteral("updateButton"), this);
    QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), this);
    connect(update, &QPushButton::clicked, this, &MessageDialog::onUpdate);
    connect(cancel, &QPushButton::clicked, this, [this] {
        clearMessage();
        reject();
    });

    auto *layout = dialogLayout(this);
    layout->setSpacing(10);
    layout->addWidget(titleLabel);
    layout->addSpacing(6);
    layout->addWidget(fieldLabel);
    layout->addWidget(m_field);
    layout->addSpacing(6);
    layout->addLayout(dialogButtonRow({update, cancel}));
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
    if (m_field->text().isEmpty()) {
        auto *refusal = new UpdatePromptDialog(UpdatePromptDialog::Kind::BlankRefused, this);
        connect(refusal, &UpdatePromptDialog::cancelClicked, this, [this, refusal] {
            clearMessage();
            refusal->reject();
        });
        refusal->open();
        return;
    }
    auto *confirm = new UpdatePromptDialog(UpdatePromptDialog::Kind::Confirm, this);
    connect(confirm, &UpdatePromptDialog::cancelClicked, this, [this, confirm] {
        clearMessage();
        confirm->reject();
        reject();
    });
    connect(confirm, &UpdatePromptDialog::sureClicked, this, [this, confirm] { send(confirm); });
    confirm->open();
}

QCoro::Task<void> MessageDialog::send(QPointer<UpdatePromptDialog> confirm)
{
    QPointer<MessageDialog> self(this);
    UiPrompts &prompts = m_prompts;
    confirm->sureButton()->setEnabled(false); // one send per confirmation
    try {
        co_await m_sender(m_field->text());
    } catch (const std::exception &) {
        // Not sent: both dialogs stay open and the text is kept.
        if (confirm)
            confirm->sureButton()->setEnabled(true);
        co_return;
    }
    prompts.notice(QStringLiteral("update successfully!"), ColorManager::green(), NoticeKind::Replace);
    if (!self)
        co_return;
    Q_EMIT sent();
    clearMessage();
    if (confirm)
        confirm->accept();
    accept();
}
