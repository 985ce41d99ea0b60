#include "UserDialogHeader.h"

#include "widgets/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout *userDialogHeader(const QString &title, const UserDetailsModel &user, QWidget *parent)
{
    auto *names = new QHBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("Name: ") + user.Name.value_or(QString()), parent));
    names->addStretch();
    names->addWidget(new QLabel(QStringLiteral("Broker: ") + user.Broker.value_or(QString()), parent));

    auto *header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(dialogTitle(title, parent));
    header->addLayout(names);
    header->addSpacing(8);
    return header;
}
