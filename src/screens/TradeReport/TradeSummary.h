#pragma once

#include "models/decode/JsonNumber.h"
#include "models/TradeHistoryModel.h"

#include <QFrame>
#include <QList>

class QBoxLayout;
class QGridLayout;
class QLabel;

// The summary under the TRADE REPORT's list: the totals card and the
// SummryContainer panel. Both show what they are given; the page gives them
// the report afresh on every redraw.

// "Total P&L : " with the total and " ₹" at the left; "Total Points : " and
// "Avg point per day : " at the right; each figure red when negative. In a
// narrow column the points go under the P&L.
class TotalsCard : public QFrame
{
    Q_OBJECT

public:
    explicit TotalsCard(QWidget *parent = nullptr);

    void present(const JsonNumber &totalPL, const JsonNumber &totalPoints, int selectedDays);
    void setNarrow(bool narrow);

    QLabel *totalPL() const { return m_totalPL; }
    QLabel *totalPoints() const { return m_totalPoints; }
    QLabel *perDay() const { return m_perDay; }

private:
    QLabel *m_totalPL;
    QLabel *m_totalPoints;
    QLabel *m_perDay;
    QBoxLayout *m_layout;
    QBoxLayout *m_right;
};

// Trade counts, win rate, points-gain ratio and ROI in four equal columns of
// white text; in a narrow column two, each label beside its value.
class SummryContainer : public QFrame
{
    Q_OBJECT

public:
    explicit SummryContainer(QWidget *parent = nullptr);

    void present(const QList<TradeHistoryModel> &trades, double totalPL);
    void setNarrow(bool narrow);
    // The texts of the three rows, as shown.
    QList<QStringList> rows() const;

private:
    QGridLayout *m_grid;
    QList<QLabel *> m_cells; // row by row
};
