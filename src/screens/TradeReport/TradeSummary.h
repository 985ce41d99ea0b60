#pragma once

#include "models/decode/JsonNumber.h"
#include "models/TradeHistoryModel.h"

#include <QFrame>
#include <QList>

class QLabel;

// The summary under the TRADE REPORT's list: the totals card and the
// SummryContainer panel. Both show what they are given; the page gives them
// the report afresh on every redraw.

// "Total P&L : " with the total and " ₹" at the left; "Total Points : " and
// "Avg point per day : " at the right; each figure red when negative.
class TotalsCard : public QFrame
{
    Q_OBJECT

public:
    explicit TotalsCard(QWidget *parent = nullptr);

    void present(const JsonNumber &totalPL, const JsonNumber &totalPoints, int selectedDays);

    QLabel *totalPL() const { return m_totalPL; }
    QLabel *totalPoints() const { return m_totalPoints; }
    QLabel *perDay() const { return m_perDay; }

private:
    QLabel *m_totalPL;
    QLabel *m_totalPoints;
    QLabel *m_perDay;
};

// Trade counts, win rate, points-gain ratio and ROI in four equal columns of
// white text.
class SummryContainer : public QFrame
{
    Q_OBJECT

public:
    explicit SummryContainer(QWidget *parent = nullptr);

    void present(const QList<TradeHistoryModel> &trades, double totalPL);
    // The texts of the three rows, as shown.
    QList<QStringList> rows() const;

private:
    QList<QLabel *> m_cells; // row by row
};
