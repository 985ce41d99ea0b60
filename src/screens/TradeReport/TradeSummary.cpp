#include "TradeSummary.h"

#include "providers/TradeReportText.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *text(const QString &shown, FontRole face, QWidget *parent)
{
    auto *label = new QLabel(shown, parent);
    label->setFont(ThemeManager::font(face));
    ThemeManager::setStyleRole(label, StyleRole::CardText);
    return label;
}

void showColoured(QLabel *label, const TradeReportText::Toned &value)
{
    label->setText(value.text);
    ThemeManager::setStyleRole(label, StyleRole::ColouredText, ColorManager::roleOf(value.tone));
}

// A label and its value side by side.
QHBoxLayout *pair(QLabel *label, QLabel *value)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(label);
    line->addWidget(value);
    return line;
}

void darkCard(QFrame *frame, const QString &name, StyleRole look)
{
    frame->setObjectName(name);
    ThemeManager::setStyleRole(frame, look);
}

} // namespace

TotalsCard::TotalsCard(QWidget *parent) : QFrame(parent)
{
    darkCard(this, QStringLiteral("totalsCard"), StyleRole::TotalsCard);
    setAccessibleName(QStringLiteral("Totals"));
    m_totalPL = text({}, FontRole::CardTitle, this);
    m_totalPL->setObjectName(QStringLiteral("totalPLValue"));
    m_totalPoints = text({}, FontRole::CardTitle, this);
    m_totalPoints->setObjectName(QStringLiteral("totalPointsValue"));
    m_perDay = text({}, FontRole::CardNote, this);
    m_perDay->setObjectName(QStringLiteral("perDayValue"));

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    right->addLayout(pair(text(QStringLiteral("Total Points : "), FontRole::CardTitle, this), m_totalPoints));
    right->addLayout(pair(text(QStringLiteral("Avg point per day : "), FontRole::CardNote, this), m_perDay));
    right->itemAt(0)->layout()->setAlignment(Qt::AlignRight);
    right->itemAt(1)->layout()->setAlignment(Qt::AlignRight);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    QHBoxLayout *left = pair(text(QStringLiteral("Total P&L : "), FontRole::CardTitle, this), m_totalPL);
    layout->addLayout(left);
    layout->setAlignment(left, Qt::AlignTop);
    layout->addStretch(1);
    layout->addLayout(right);
    layout->setAlignment(right, Qt::AlignTop);
}

void TotalsCard::present(const JsonNumber &totalPL, const JsonNumber &totalPoints, int selectedDays)
{
    const TradeReportText::Totals totals = TradeReportText::totals(totalPL, totalPoints, selectedDays);
    showColoured(m_totalPL, totals.totalPL);
    showColoured(m_totalPoints, totals.totalPoints);
    showColoured(m_perDay, totals.perDay);
}

SummryContainer::SummryContainer(QWidget *parent) : QFrame(parent)
{
    darkCard(this, QStringLiteral("summryContainer"), StyleRole::SummaryCard);
    setAccessibleName(QStringLiteral("Summary"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setVerticalSpacing(6);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            QLabel *cell = text({}, FontRole::CardText, this);
            cell->setObjectName(QStringLiteral("summaryCell_%1_%2").arg(row).arg(column));
            grid->addWidget(cell, row, column, Qt::AlignLeft);
            m_cells.append(cell);
        }
    }
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
}

void SummryContainer::present(const QList<TradeHistoryModel> &trades, double totalPL)
{
    const QList<QStringList> rows = TradeReportText::summaryRows(trades, totalPL);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            m_cells.at(row * 4 + column)->setText(rows.at(row).at(column));
    }
}

QList<QStringList> SummryContainer::rows() const
{
    QList<QStringList> rows;
    for (int row = 0; row < 3; ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << m_cells.at(row * 4 + column)->text();
        rows << cells;
    }
    return rows;
}
