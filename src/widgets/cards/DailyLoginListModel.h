#pragma once

#include "RecordListModel.h"
#include "models/DailyLoginModel.h"

class DailyLogins;

// The rows of DAILY LOGIN REPORT (the holder's dailyLoginList) in the order
// received, each named by its three texts; DailyLoginTile paints them.
class DailyLoginListModel : public RecordListModel<DailyLoginModel>
{
public:
    explicit DailyLoginListModel(DailyLogins &logins, QObject *parent = nullptr);
};
