/*
 * Builds the shared head of the user dialogs and the text that names a user in the journal.
 */
#include "UserDialogHeader.h"

#include "services/text/OutsideText.h"
#include "widgets/dialogs/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A label followed by an outside value, shown as plain text.
QLabel *labelled(const QString &label, const std::optional<QString> &value, QWidget *parent)
{
    auto *line = new QLabel(label + OutsideText::isolated(value.value_or(QString())), parent);
    // Markup in a name or broker is shown as typed, not rendered.
    line->setTextFormat(Qt::PlainText);
    return line;
}

} // namespace

// Absent texts become empty and an absent id becomes "-". The arguments are replaced in one pass,
// so a "%2" inside a name stays as it is.
QString userTarget(const UserDetailsModel &user)
{
    return QStringLiteral("%1 (Login Id %2, user %3)")
        .arg(user.Name.value_or(QString()), user.LoginId.value_or(QString()),
             user.userId ? QString::number(*user.userId) : QStringLiteral("-"));
}

// The layout has no owner until the caller adds it to another one.
QVBoxLayout *userDialogHeader(const QString &title, const UserDetailsModel &user, QWidget *parent)
{
    auto *names = new QHBoxLayout;
    names->addWidget(labelled(QStringLiteral("Name: "), user.Name, parent));
    names->addStretch();
    names->addWidget(labelled(QStringLiteral("Broker: "), user.Broker, parent));

    auto *header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(dialogTitle(title, parent));
    header->addLayout(names);
    header->addSpacing(8);
    return header;
}
