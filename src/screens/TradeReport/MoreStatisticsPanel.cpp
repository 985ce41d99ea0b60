/*
 * Shows nine label and value pairs and a table of days inside a body that a header button folds
 * away. The constructor makes the labels once; present only changes their texts and refills the
 * table, and setNarrow only moves the labels to other grid cells. The header's checked state is
 * the sole record of whether the panel is open. present can be called while it is folded, as the
 * hidden widgets still take their texts.
 */
#include "MoreStatisticsPanel.h"

#include "providers/TradeBookProvider.h"
#include "providers/TradeReportText.h"
#include "resources/ThemeManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFigureCount = 9;
constexpr int kFiguresPerLine = 4;
constexpr int kFiguresPerNarrowLine = 1;

QLabel *cell(bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(ThemeManager::font(bold ? FontRole::CardSmallStrong : FontRole::CardSmall));
    ThemeManager::setStyleRole(label, StyleRole::CardText);
    return label;
}

// The four columns match the four cells a row that present fills in. The table is for reading
// only: no editing, no selection and no stop for the Tab key. Days beyond its maximum height are
// reached by scrolling.
QTableWidget *newDayTable(QWidget *parent)
{
    auto *table = new QTableWidget(0, 4, parent);
    table->setObjectName(QStringLiteral("dayTable"));
    table->setAccessibleName(QStringLiteral("Trades by day"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Trades"), QStringLiteral("P&L"), QStringLiteral("Points")});
    table->verticalHeader()->hide();
    // Sets all columns, so it has to come before the call that singles out column 0.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The dates keep their whole width; the figures share the rest.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setMaximumHeight(130);
    ThemeManager::setStyleRole(table, StyleRole::DayTable);
    return table;
}

} // namespace

MoreStatisticsPanel::MoreStatisticsPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("moreStatistics"));
    setAccessibleName(QStringLiteral("More statistics"));
    ThemeManager::setStyleRole(this, StyleRole::SummaryCard);

    m_header = new QToolButton(this);
    m_header->setObjectName(QStringLiteral("moreStatisticsHeader"));
    m_header->setText(QStringLiteral("More statistics"));
    m_header->setCheckable(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ThemeManager::setStyleRole(m_header, StyleRole::PanelToggle);
    connect(m_header, &QToolButton::toggled, this, &MoreStatisticsPanel::setExpanded);

    m_body = new QWidget(this);
    // Has no parent until addLayout below puts it into the body's layout, which then owns it.
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(4);
    for (int i = 0; i < kFigureCount; ++i) {
        QLabel *label = cell(false, m_body);
        QLabel *value = cell(true, m_body);
        value->setObjectName(QStringLiteral("moreStatistic_%1").arg(i));
        if (i == kFigureCount - 1) {
            // The drawdown's line is long: it gets a line of its own and wraps.
            value->setWordWrap(true);
            // Ignored lets the text's preferred width be disregarded, so a long drawdown wraps
            // instead of widening the panel.
            value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        m_figures.append(std::make_pair(label, value));
    }
    // Places the labels in the grid for the first time, so it has to follow the loop that fills
    // m_figures.
    setNarrow(false);
    m_days = newDayTable(m_body);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(m_grid);
    body->addWidget(m_days);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 4, 14, 8);
    layout->setSpacing(4);
    layout->addWidget(m_header, 0, Qt::AlignLeft);
    layout->addWidget(m_body);
    // A new button is already unchecked, so setChecked(false) sends no toggled signal; this direct
    // call is what sets the arrow and hides the body.
    setExpanded(false);
}

// Serves both the click and calls from code. When setChecked changes the state, toggled calls this
// method again with the same value; that inner call finds nothing to change in the button, so the
// recursion stops there.
void MoreStatisticsPanel::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(expanded);
}

void MoreStatisticsPanel::setNarrow(bool narrow)
{
    const int perLine = narrow ? kFiguresPerNarrowLine : kFiguresPerLine;
    for (int i = 0; i < kFigureCount; ++i) {
        const auto &[label, value] = m_figures.at(i);
        // Takes the widgets out of the grid without deleting them. On the first call they are not
        // in it yet, and the removal does nothing.
        m_grid->removeWidget(label);
        m_grid->removeWidget(value);
        const int line = i / perLine;
        if (i == kFigureCount - 1) {
            // Level with the first line of the wrapped drawdown.
            m_grid->addWidget(label, line, 0, Qt::AlignTop);
            // The value spans the rest of the line: 4 * 2 - 1 = 7 columns when wide, 1 when
            // narrow.
            m_grid->addWidget(value, line, 1, 1, perLine * 2 - 1);
        } else {
            m_grid->addWidget(label, line, (i % perLine) * 2);
            m_grid->addWidget(value, line, (i % perLine) * 2 + 1);
        }
    }
    // Narrow, the values take what the labels leave.
    for (int column = 0; column < kFiguresPerLine * 2; ++column)
        m_grid->setColumnStretch(column, narrow && column == 1 ? 1 : 0);
}

bool MoreStatisticsPanel::isExpanded() const
{
    return m_header->isChecked();
}

void MoreStatisticsPanel::present(const QList<TradeHistoryModel> &trades)
{
    const TradeStatistics stats = TradeStatistics::of(trades, TradeBookProvider::startingBalance);
    const auto figures = TradeReportText::moreStatisticsRows(stats, trades);
    // Bounded by both counts: surplus figures are ignored, and a label without a new figure keeps
    // its former text.
    for (int i = 0; i < kFigureCount && i < figures.size(); ++i) {
        m_figures.at(i).first->setText(figures.at(i).first);
        m_figures.at(i).second->setText(figures.at(i).second);
    }
    const QList<QStringList> days = TradeReportText::dayRows(stats);
    // Drops rows left from a longer report. setItem below gives the table ownership of the new
    // items and deletes those they replace. Each day has to bring at least four texts.
    m_days->setRowCount(int(days.size()));
    for (int row = 0; row < days.size(); ++row) {
        for (int column = 0; column < 4; ++column)
            m_days->setItem(row, column, new QTableWidgetItem(days.at(row).at(column)));
    }
}

// Reads the labels themselves, so before the first present the pairs are there with empty texts.
QList<std::pair<QString, QString>> MoreStatisticsPanel::figures() const
{
    QList<std::pair<QString, QString>> shown;
    for (const auto &[label, value] : m_figures)
        shown.append(std::make_pair(label->text(), value->text()));
    return shown;
}
