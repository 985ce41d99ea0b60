/*
 * Lays out a question as a title, wrapped text and one or two answer buttons, and turns the button
 * pressed into the dialog's result code, which GuiPrompts reads.
 */
#include "ConfirmDialog.h"

#include "DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const Question &question, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(question.title);
    setMinimumWidth(320);

    auto *text = new QLabel(question.text, this);
    text->setObjectName(QStringLiteral("promptText"));
    text->setWordWrap(true);

    m_no = dialogButton(question.no, QStringLiteral("noButton"), this);
    // Result 2 keeps a pressed no apart from Rejected (0), which Escape gives: GuiPrompts::ask
    // returns false for the first and nullopt for the second.
    connect(m_no, &QPushButton::clicked, this, [this] { done(AnsweredNo); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Without a yes text m_yes stays null, and so does what yesButton() returns.
    if (!question.yes.isEmpty()) {
        m_yes = dialogButton(question.yes, QStringLiteral("yesButton"), this);
        connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(m_yes);
    }
    buttons->addWidget(m_no);
    // Enter gives the dialog's first answer.
    (m_yes ? m_yes : m_no)->setDefault(true);

    auto *layout = dialogLayout(this);
    layout->setSpacing(16);
    layout->addWidget(dialogTitle(question.title, this));
    layout->addWidget(text);
    layout->addLayout(buttons);
}
