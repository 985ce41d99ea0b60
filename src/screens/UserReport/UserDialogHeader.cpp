#include "UserDialogHeader.h"

#include "providers/DashboardProvider.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *dialogTitle(const QString &text, QWidget *parent)
{
    QLabel *title = boldLabel(text, parent);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    title->setFont(font);
    return title;
}

QVBoxLayout *userDialogHeader(const QString &title, const UserDetailsModel &user, QWidget *parent)
{
    QLabel *titleLabel = dialogTitle(title, parent);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));

    auto *names = new QHBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("Name: ") + user.Name.value_or(QString()), parent));
    names->addStretch();
    names->addWidget(new QLabel(QStringLiteral("Broker: ") + user.Broker.value_or(QString()), parent));

    auto *header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(titleLabel);
    header->addLayout(names);
    header->addSpacing(8);
    return header;
}

QVBoxLayout *dialogLayout(QWidget *dialog)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    return layout;
}

QHBoxLayout *dialogButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

QPushButton *dialogButton(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QCoro::Task<void> reloadUsersThenClose(QDialog *dialog, QPushButton *updateButton, DashboardProvider &provider)
{
    QPointer<QDialog> self(dialog);
    QPointer<QPushButton> button(updateButton);
    try {
        co_await provider.getUserDetailsListnew();
    } catch (const std::exception &) {
        if (button)
            button->setEnabled(true);
        co_return;
    }
    if (self)
        self->accept();
}
