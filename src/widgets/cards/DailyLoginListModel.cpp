#include "DailyLoginListModel.h"

#include "providers/DailyLogins.h"
#include "services/text/DailyLoginText.h"

DailyLoginListModel::DailyLoginListModel(DailyLogins &logins, QObject *parent)
    : RecordListModel(
          [&logins]() -> const QList<DailyLoginModel> & { return logins.dailyLoginList(); },
          [](const DailyLoginModel &login) {
              const DailyLoginText text = DailyLoginText::of(login);
              return QStringList{text.date, text.time, text.margin}.join(QStringLiteral(", "));
          },
          parent)
{
    connect(&logins, &DailyLogins::changed, this, [this] { follow(); });
}
