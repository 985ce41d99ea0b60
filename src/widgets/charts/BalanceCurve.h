#pragma once

#include "Charts.h"
#include "models/TradeHistoryModel.h"

#include <qcustomplot.h>

#include <QList>

// The running balance of the TRADE REPORT over its trades: a line from the
// starting balance (point 0) through the balance after each trade, with the
// maximum drawdown marked: the fall from its peak to its trough drawn in red
// with both ends dotted, and a caption with the amount, the percentage of the
// peak and the two days. The wheel zooms both axes.
class BalanceCurve : public QCustomPlot, public TradesChart
{
    Q_OBJECT

public:
    explicit BalanceCurve(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void setTrades(const QList<TradeHistoryModel> &trades) override;
    // The caption as shown ("Max drawdown ..." or that there is none).
    QString caption() const;

private:
    QCPGraph *m_balance;
    QCPGraph *m_fall; // the drawdown, peak to trough
    QCPGraph *m_ends; // its peak and trough
    QCPItemText *m_caption;
    QCPItemStraightLine *m_start;
};
