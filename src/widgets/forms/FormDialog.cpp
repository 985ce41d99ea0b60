/*
 * Builds a form's dialog from the top down: the constructor lays out the title and an empty
 * column, and each add call appends to that column, so call order is screen order. Fields write
 * straight into QString references given by the caller, which must outlive the dialog. Typed text
 * arrives through textChanged, a date through the pickInto coroutine.
 */
#include "FormDialog.h"

#include "resources/ThemeManager.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/dialogs/DialogParts.h"
#include "services/async/BoundWork.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormDialog::FormDialog(const QString &title, const QString &objectName, QWidget *parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(420);
    auto *layout = dialogLayout(this);
    layout->setSpacing(12);
    layout->addWidget(dialogTitle(title, this));
    m_form = new QVBoxLayout;
    m_form->setSpacing(4);
    layout->addLayout(m_form);
}

QLineEdit *FormDialog::addTextField(const QString &label, const QString &objectName, QString &text)
{
    auto *caption = new QLabel(label, this);
    // The initial text goes in before textChanged is connected, so building the field writes
    // nothing back.
    auto *field = new QLineEdit(text, this);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    ThemeManager::setStyleRole(field, StyleRole::DialogField);
    caption->setBuddy(field);
    connect(field, &QLineEdit::textChanged, this, [&text](const QString &typed) { text = typed; });
    m_form->addWidget(caption);
    m_form->addWidget(field);
    return field;
}

CustomTextField *FormDialog::addDateField(const QString &label, const QString &objectName, QString &text,
                                          DatePicker pick)
{
    // The field does not exist yet when this lambda is made, so a tap finds it by name; the name
    // must be unique within the dialog.
    auto tap = [this, objectName, &text, pick] {
        startBound(this, [=, this, &text] { return pickInto(findChild<CustomTextField *>(objectName), text, pick); });
    };
    auto *field = new CustomTextField(label, tap, ColourRole::OnLight, this);
    field->setObjectName(objectName);
    field->setText(text);
    field->editor()->setPlaceholderText(QStringLiteral("Tap to pick a date"));
    m_form->addWidget(field);
    return field;
}

QCoro::Task<void> FormDialog::pickInto(QPointer<CustomTextField> field, QString &text, DatePicker pick)
{
    QCoro::Task<std::optional<QString>> picking = pick(text);
    const std::optional<QString> picked = co_await whileAlive(this, std::move(picking));
    // No picked date leaves the text alone, and the QPointer is null if the field was destroyed
    // during the wait.
    if (!picked || !field)
        co_return;
    text = *picked;
    field->setText(*picked);
}

QLabel *FormDialog::addRecordName(const QString &text)
{
    auto *name = boldLabel(text, this);
    name->setObjectName(QStringLiteral("recordName"));
    name->setWordWrap(true);
    m_form->addWidget(name);
    m_form->addSpacing(6);
    return name;
}

QLabel *FormDialog::addFindings(const QString &objectName)
{
    auto *findings = new QLabel(this);
    findings->setObjectName(objectName);
    findings->setWordWrap(true);
    ThemeManager::setStyleRole(findings, StyleRole::ColouredText, ColourRole::FindingsOnLight);
    reserveLine(findings);
    findings->hide();
    m_form->addSpacing(6);
    m_form->addWidget(findings);
    return findings;
}

void FormDialog::showFindings(QLabel *label, const QStringList &findings)
{
    // Findings A and B give two lines, each led by the sign: the prefix marks the first, the
    // separator the second. Without the empty case a lone sign would remain.
    label->setText(findings.isEmpty() ? QString() : QStringLiteral("\u26A0 ") + findings.join(QStringLiteral("\n\u26A0 ")));
    label->setVisible(!findings.isEmpty());
}

QPushButton *FormDialog::button(const QString &label, const QString &objectName)
{
    // The button is only created here; placing it in a layout is left to the caller.
    return dialogButton(label, objectName, this);
}
