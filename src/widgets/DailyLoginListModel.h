#pragma once

#include "models/DailyLoginModel.h"

#include <QAbstractListModel>
#include <QList>

class DailyLogins;

// The rows of DAILY LOGIN REPORT (the holder's dailyLoginList) in the order
// received, each record under RecordRole; DailyLoginTile paints them.
class DailyLoginListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit DailyLoginListModel(DailyLogins &logins, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // DisplayRole and AccessibleTextRole: the row's three texts, comma-separated.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void follow();

    DailyLogins &m_logins;
    QList<DailyLoginModel> m_rows;
};
