#pragma once

#include "models/OptionPriceModel.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <QCoro/QCoroTask>

class CardListView;
class ExportBar;
class LoadStatusView;
class CustomTextField;
class PriceChart;
class PricesChart;
class PrintService;
class ProgressRing;
class QComboBox;
class QLabel;
class DayTradeListModel;
class TradeProvider;
class TreadDetailTile;
class UiPrompts;

// LTP TRACKER: the trades of a day as tiles and, for an instrument and a
// window of less than an hour, the traded option prices as a chart.
//
// A row of controls: "Select Date", the instrument drop-down, "Select From
// Time", "Select To Time" and "Generate"; under it the chart area (a turning
// ring while the prices load, then the chart); then "No of Treads " with the
// Excel / PDF / Print exports of the day's trades; then the tiles. Tapping a
// tile takes over its instrument and its entry and exit times (Indian time)
// as the window.
//
// The page is built afresh on every visit and loads today's trades; the
// window, the instrument, the prices and the highlighted tile stay in the
// holder, and the fields show them again.
class PriceTrackerScreen : public QWidget
{
    Q_OBJECT

public:
    // The prompts ask for days and times and show the "Error" dialog; they and
    // the print service outlive the page.
    PriceTrackerScreen(TradeProvider &provider, UiPrompts &prompts, PrintService &printService,
                       QWidget *parent = nullptr);

    // "Generate": nothing without both times; the "Error" dialog for a window
    // of an hour or more; otherwise the prices of the window are loaded.
    void generate();
    void _showAboutDialog();
    // The tap on the tile at `row`.
    void takeTrade(int row);

    void exportToExcel();
    void exportToPdf();
    void exportToPrint();

    CustomTextField *dateField() const { return m_dateField; }
    CustomTextField *fromField() const { return m_fromField; }
    CustomTextField *toField() const { return m_toField; }
    QComboBox *instrumentDropdown() const { return m_instruments; }
    // The chart the chart module made; null when it could not be loaded.
    PriceChart *chart() const;
    QWidget *chartCard() const { return m_chartCard; }
    ProgressRing *progress() const { return m_progress; }
    QLabel *tradeCount() const { return m_count; }
    CardListView *listView() const { return m_list; }
    DayTradeListModel *listModel() const { return m_model; }
    LoadStatusView *dayStatus() const { return m_dayStatus; }
    LoadStatusView *priceStatus() const { return m_priceStatus; }
    QLabel *windowHint() const { return m_hint; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildControls();
    CustomTextField *_buildDateTimePicker(const QString &label, const QString &objectName,
                                          std::function<void()> onTap, QWidget *parent);
    QComboBox *_buildDropdownButton(QWidget *parent);
    QWidget *buildChartArea();
    QWidget *buildCountRow();
    void buildList();
    QCoro::Task<void> selectDate();
    QCoro::Task<void> selectTime(bool from);
    void redraw();
    void showInstruments();
    void showTimes(bool from, bool to);
    void showHint(const QString &text);
    void loadSelectedDay();
    QDate exportedDay() const;
    QString exportContents() const;
    int chartHeight() const;

    TradeProvider &m_provider;
    UiPrompts &m_prompts;
    PrintService &m_printService;
    CustomTextField *m_dateField = nullptr;
    CustomTextField *m_fromField = nullptr;
    CustomTextField *m_toField = nullptr;
    QComboBox *m_instruments = nullptr;
    QWidget *m_chartArea = nullptr;
    QWidget *m_chartCard = nullptr;
    PricesChart *m_chart = nullptr;
    ProgressRing *m_progress = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_hint = nullptr;
    LoadStatusView *m_dayStatus = nullptr;
    LoadStatusView *m_priceStatus = nullptr;
    CardListView *m_list = nullptr;
    DayTradeListModel *m_model = nullptr;
    TreadDetailTile *m_tile = nullptr;
    QList<OptionPriceModel> m_charted; // the prices the chart shows
    ExportBar *m_exports = nullptr;
};
