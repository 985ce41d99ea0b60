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

    m_right = new QVBoxLayout;
    m_right->setSpacing(2);
    m_right->addLayout(pair(text(QStringLiteral("Total Points : "), FontRole::CardTitle, this), m_totalPoints));
    m_right->addLayout(pair(text(QStringLiteral("Avg point per day : "), FontRole::CardNote, this), m_perDay));

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(14, 10, 14, 10);
    QHBoxLayout *left = pair(text(QStringLiteral("Total P&L : "), FontRole::CardTitle, this), m_totalPL);
    left->setAlignment(Qt::AlignLeft);
    m_layout->addLayout(left);
    m_layout->setAlignment(left, Qt::AlignTop);
    m_layout->addStretch(1);
    m_layout->addLayout(m_right);
    m_layout->setAlignment(m_right, Qt::AlignTop);
    setNarrow(false);
}

void TotalsCard::setNarrow(bool narrow)
{
    m_layout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The gap between the two sides opens across only.
    m_layout->itemAt(1)->spacerItem()->changeSize(0, 0, narrow ? QSizePolicy::Minimum : QSizePolicy::Expanding,
                                                   QSizePolicy::Minimum);
    m_layout->invalidate();
    m_layout->setSpacing(narrow ? 2 : -1);
    const Qt::Alignment side = narrow ? Qt::AlignLeft : Qt::AlignRight;
    for (int line = 0; line < m_right->count(); ++line)
        m_right->itemAt(line)->layout()->setAlignment(side);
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
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(14, 10, 14, 10);
    m_grid->setVerticalSpacing(6);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            QLabel *cell = text({}, FontRole::CardText, this);
            cell->setObjectName(QStringLiteral("summaryCell_%1_%2").arg(row).arg(column));
            m_cells.append(cell);
        }
    }
    setNarrow(false);
}

void SummryContainer::setNarrow(bool narrow)
{
    // Narrow, the right-hand pairs follow the left-hand ones as three more lines.
    const int columns = narrow ? 2 : 4;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const int row = int(i / 4);
        const int column = int(i % 4);
        m_grid->removeWidget(m_cells.at(i));
        m_grid->addWidget(m_cells.at(i), row + (column / columns) * 3, column % columns, Qt::AlignLeft);
    }
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnStretch(column, column < columns ? 1 : 0);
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
