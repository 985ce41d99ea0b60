#pragma once

#include "models/TradeHistoryModel.h"

#include <QFrame>
#include <QList>

class QGridLayout;
class QLabel;
class QTableWidget;
class QToolButton;

// "More statistics" under the summary of the BANKNIFTY and NIFTY reports:
// profit factor, expectancy, average and largest win and loss, streaks, the
// maximum drawdown, and a table of the report day by day. A header button
// folds the panel away to give the trade list the room.
class MoreStatisticsPanel : public QFrame
{
    Q_OBJECT

public:
    explicit MoreStatisticsPanel(QWidget *parent = nullptr);

    void present(const QList<TradeHistoryModel> &trades);
    void setExpanded(bool expanded);
    // One figure a line, for a narrow column.
    void setNarrow(bool narrow);
    bool isExpanded() const;

    // Label / value texts as shown, and the day table.
    QList<std::pair<QString, QString>> figures() const;
    QTableWidget *dayTable() const { return m_days; }

private:
    QToolButton *m_header;
    QWidget *m_body;
    QGridLayout *m_grid;
    QList<std::pair<QLabel *, QLabel *>> m_figures;
    QTableWidget *m_days;
};
