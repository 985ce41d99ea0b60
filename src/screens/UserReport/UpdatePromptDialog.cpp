/*
 * Builds the question or the refusal from one constructor, chosen by the kind. The buttons only
 * emit signals and do not close the dialog, so the code that opens it has to do that. Escape
 * closes it through QDialog without cancelClicked.
 */
#include "UpdatePromptDialog.h"

#include "UserDialogHeader.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UpdatePromptDialog::UpdatePromptDialog(Kind kind, QWidget *parent) : QDialog(parent)
{
    const bool confirm = kind == Kind::Confirm;
    setObjectName(confirm ? QStringLiteral("confirmUpdateDialog") : QStringLiteral("blankMessageDialog"));
    setWindowTitle(QStringLiteral("Update"));
    setAttribute(Qt::WA_DeleteOnClose);

    QLabel *title = dialogTitle(QStringLiteral("Update"), this);
    auto *text = new QLabel(confirm ? QStringLiteral("Are you sure") : QStringLiteral("Blank message can not be updated"),
                            this);
    text->setObjectName(QStringLiteral("promptText"));

    // For a refusal m_sure stays null, so sureButton() returns null and the button row below
    // leaves it out.
    if (confirm) {
        m_sure = dialogButton(QStringLiteral("Sure"), QStringLiteral("sureButton"), this);
        connect(m_sure, &QPushButton::clicked, this, &UpdatePromptDialog::sureClicked);
    }
    QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), this);
    connect(cancel, &QPushButton::clicked, this, &UpdatePromptDialog::cancelClicked);

    auto *layout = dialogLayout(this);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(confirm ? dialogButtonRow({m_sure, cancel}) : dialogButtonRow({cancel}));
}
