/*
 * Shows one day's trades and charts option prices for a chosen time window. The TradeProvider
 * holds the date, instrument, window, trades and prices; the page writes choices into it, starts
 * loads on it and repaints from it in redraw() on each change signal. The window comes from the
 * two time pickers or from a trade's tile, and generate() checks it before it asks for prices.
 * Because the provider outlives the page, the constructor shows a window kept from before. Exports
 * work on copies taken at the click.
 */
#include "PriceTrackerScreen.h"

#include "providers/TradeProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/async/BoundWork.h"
#include "services/async/Clock.h"
#include "services/reports/ExportNotice.h"
#include "services/reports/OptionPriceReport.h"
#include "services/changes/UiPrompts.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/controls/ExportBar.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/controls/PageParts.h"
#include "widgets/charts/ChartLoader.h"
#include "widgets/charts/PriceChart.h"
#include "widgets/controls/ProgressRing.h"
#include "widgets/cards/DayTradeListModel.h"
#include "widgets/cards/TreadDetailTile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The export's outcome reaches the console log (ReportExport writes failures there).
// A question with only a "no" answer: the operator reads it and closes it.
QCoro::Task<void> tell(UiPrompts &prompts, Question question)
{
    // The question is taken by value, so the coroutine keeps its own copy while the dialog is
    // open. The answer is dropped.
    co_await prompts.confirm(std::move(question));
}

// Gives hours and minutes on the 24-hour clock, such as "09:05", and an empty string when there is
// no moment.
QString timeText(const std::optional<QDateTime> &moment)
{
    return moment ? moment->time().toString(QStringLiteral("HH:mm")) : QString();
}

constexpr double kChartShareOfWindow = 0.45;

} // namespace

PriceTrackerScreen::PriceTrackerScreen(TradeProvider &provider, UiPrompts &prompts, PrintService &printService,
                                       QWidget *parent)
    : QWidget(parent), m_provider(provider), m_prompts(prompts), m_printService(printService)
{
    setObjectName(QStringLiteral("priceTrackerScreen"));
    setAccessibleName(QStringLiteral("LTP TRACKER"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 10, 15, 0);
    layout->setSpacing(6);
    layout->addWidget(buildControls());
    m_hint = pageLabel(QStringLiteral("windowHint"), this);
    m_hint->setVisible(false);
    layout->addWidget(m_hint);
    // The prices and the day's trades have a status view each, so the state of one load does not
    // hide the other's. The empty text is passed as a function and so can follow the provider's
    // state. Since generate() itself is the last argument, a load started from there passes the
    // same checks as the button.
    m_priceStatus = new LoadStatusView(
        m_provider.priceFetches(), [this] { return m_provider.emptyPriceText(); }, [this] { generate(); }, this);
    m_priceStatus->setObjectName(QStringLiteral("priceStatus"));
    layout->addWidget(m_priceStatus);
    layout->addWidget(buildChartArea());
    m_dayStatus = new LoadStatusView(
        m_provider.dayFetches(), [this] { return m_provider.emptyDayText(); }, [this] { loadSelectedDay(); }, this);
    m_dayStatus->setObjectName(QStringLiteral("dayStatus"));
    layout->addWidget(m_dayStatus);
    layout->addWidget(buildCountRow());
    buildList();
    layout->addWidget(m_list, 1);

    // Connected only after every child is built, because redraw() uses the labels, the chart card
    // and both status views without checking them.
    connect(&m_provider, &TradeProvider::changed, this, &PriceTrackerScreen::redraw);

    // The time is read once, so the load, the date field and the selected date agree even around
    // midnight.
    const QDateTime now = Clock::now();
    // The load captures the provider, not the page, so it holds no reference to the widget.
    startBound(this, [&provider = m_provider, now] { return provider.getTradeData(now); });
    m_dateField->setText(now.date().toString(Qt::ISODate));
    m_provider.setSelectedDate(now);
    // The window kept from an earlier visit is what "Generate" sends: show it.
    showTimes(true, true);
    redraw();
}

QWidget *PriceTrackerScreen::buildControls()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->setSpacing(10);
    // The picker's coroutine is started through startBound() with the page as its owner; the field
    // itself only reports the tap.
    m_dateField = _buildDateTimePicker(QStringLiteral("Select Date"), QStringLiteral("dateField"),
                                       [this] { startBound(this, [this] { return selectDate(); }); }, row);
    m_instruments = _buildDropdownButton(row);
    m_fromField = _buildDateTimePicker(QStringLiteral("Select From Time"), QStringLiteral("fromTimeField"),
                                       [this] { startBound(this, [this] { return selectTime(true); }); }, row);
    m_toField = _buildDateTimePicker(QStringLiteral("Select To Time"), QStringLiteral("toTimeField"),
                                     [this] { startBound(this, [this] { return selectTime(false); }); }, row);
    QPushButton *generateButton = actionButton(QStringLiteral("Generate"), QStringLiteral("generateButton"), row);
    connect(generateButton, &QPushButton::clicked, this, &PriceTrackerScreen::generate);
    layout->addWidget(m_dateField, 1);
    layout->addWidget(m_instruments, 1, Qt::AlignBottom);
    layout->addWidget(m_fromField, 1);
    layout->addWidget(m_toField, 1);
    layout->addWidget(generateButton, 0, Qt::AlignBottom);
    return row;
}

CustomTextField *PriceTrackerScreen::_buildDateTimePicker(const QString &label, const QString &objectName,
                                                          std::function<void()> onTap, QWidget *parent)
{
    auto *field = new CustomTextField(label, std::move(onTap), ColourRole::OnDark, parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    return field;
}

QComboBox *PriceTrackerScreen::_buildDropdownButton(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    // The role before anything makes the box's list (sizing to its items
    // does): a list made earlier keeps the unstyled look.
    ThemeManager::setStyleRole(box, StyleRole::DarkDropDown);
    // Items drawn as a list's, so the theme's rules mark the current one.
    box->setItemDelegate(new QStyledItemDelegate(box));
    box->setObjectName(QStringLiteral("instrumentDropdown"));
    box->setAccessibleName(QStringLiteral("Instrument"));
    box->setPlaceholderText(QStringLiteral("Instrument"));
    // As wide as its longest instrument: the chosen one always reads in full.
    // (Its cached least size ignores items added later; its size hint does not.)
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setSizePolicy(QSizePolicy::Minimum, box->sizePolicy().verticalPolicy());
    box->setMinimumHeight(48);
    box->setCursor(Qt::PointingHandCursor);
    // QComboBox emits activated for the operator's choice only. The setCurrentIndex() call in
    // showInstruments() therefore does not write back into the provider and set off another
    // redraw.
    connect(box, &QComboBox::activated, this,
            [this, box](int index) { m_provider.setSelectedInstrument(box->itemText(index)); });
    return box;
}

// The progress ring and the chart card share one area, and redraw() hides the card while the ring
// shows. If ChartLoader gives no makers, the card holds a widget with the reason instead of a
// chart, and m_chart is not set; redraw() tests it before use.
QWidget *PriceTrackerScreen::buildChartArea()
{
    m_chartArea = new QWidget(this);
    auto *layout = new QVBoxLayout(m_chartArea);
    layout->setContentsMargins(0, 0, 0, 0);
    m_progress = new ProgressRing(m_chartArea);
    layout->addWidget(m_progress, 0, Qt::AlignHCenter);

    m_chartCard = new QWidget(m_chartArea);
    m_chartCard->setObjectName(QStringLiteral("chartCard"));
    m_chartCard->setAttribute(Qt::WA_StyledBackground);
    ThemeManager::setStyleRole(m_chartCard, StyleRole::ChartCard);
    auto *card = new QVBoxLayout(m_chartCard);
    card->setContentsMargins(6, 6, 6, 6);
    QString error;
    if (const ChartMakers *charts = ChartLoader::makers(&error)) {
        m_chart = charts->prices(m_chartCard);
        card->addWidget(m_chart->widget());
    } else {
        card->addWidget(ChartLoader::unavailable(error, m_chartCard));
    }
    layout->addWidget(m_chartCard);
    return m_chartArea;
}

// The module's object: the cast only moves the pointer, so the page does not
// link the chart class.
PriceChart *PriceTrackerScreen::chart() const
{
    // A null m_chart gives a null result, so callers have to check it.
    return static_cast<PriceChart *>(m_chart);
}

QWidget *PriceTrackerScreen::buildCountRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_count = pageLabel(QStringLiteral("tradeCount"), row);
    layout->addWidget(m_count);
    layout->addStretch();
    auto *exports = m_exports = new ExportBar(row);
    connect(exports, &ExportBar::excelRequested, this, &PriceTrackerScreen::exportToExcel);
    connect(exports, &ExportBar::pdfRequested, this, &PriceTrackerScreen::exportToPdf);
    connect(exports, &ExportBar::printRequested, this, &PriceTrackerScreen::exportToPrint);
    layout->addWidget(exports);
    return row;
}

void PriceTrackerScreen::buildList()
{
    m_model = new DayTradeListModel(m_provider, this);
    m_tile = new TreadDetailTile(m_provider, this);
    m_list = new CardListView(m_tile, this);
    m_list->setObjectName(QStringLiteral("tradeList"));
    m_list->setAccessibleName(QStringLiteral("Trades"));
    m_list->setModel(m_model);
    // The row number goes straight to the provider's selectTrade(), so the model's rows must keep
    // the order which that call expects.
    connect(m_tile, &CardDelegate::actionRequested, this,
            [this](int, const QModelIndex &index) { takeTrade(index.row()); });
}

QCoro::Task<void> PriceTrackerScreen::selectDate()
{
    QCoro::Task<std::optional<QDate>> picking = m_provider.selectDateNow();
    const std::optional<QDate> picked = co_await whileAlive(this, std::move(picking));
    // The field is written from the provider whether or not a date was picked, so it shows what is
    // really selected. Trades are loaded only when a date came back.
    if (m_provider.selectedDate())
        m_dateField->setText(m_provider.selectedDate()->date().toString(Qt::ISODate));
    if (picked)
        loadSelectedDay();
}

// Reads the selected date at the moment of the call, so a repeat from the status view follows the
// latest choice. With no date selected it loads today.
void PriceTrackerScreen::loadSelectedDay()
{
    const QDateTime day = m_provider.selectedDate().value_or(Clock::now());
    startBound(this, [&provider = m_provider, day] { return provider.getTradeData(day); });
}

QCoro::Task<void> PriceTrackerScreen::selectTime(bool from)
{
    QCoro::Task<bool> picking = from ? m_provider.fromselectTime() : m_provider.toselectTime();
    co_await whileAlive(this, std::move(picking));
    // The result of the pick is not needed: the one field concerned is read again from the
    // provider. For the From picker the call is showTimes(true, false).
    showTimes(from, !from);
}

// Each flag says which field may be updated. A time the provider does not have leaves that field's
// text as it was.
void PriceTrackerScreen::showTimes(bool from, bool to)
{
    if (from && m_provider.fromTime())
        m_fromField->setText(timeText(m_provider.fromTime()));
    if (to && m_provider.toTime())
        m_toField->setText(timeText(m_provider.toTime()));
}

// Takes the window of the trade in this row and explains what is missing from it. The entry time
// is tested first, so a trade with neither time gets the entry message. With both times the empty
// text hides the hint. No price load is started here; that is left to generate().
void PriceTrackerScreen::takeTrade(int row)
{
    const TradeProvider::WindowTaken taken = m_provider.selectTrade(row);
    showTimes(taken.from, taken.to);
    if (!taken.from)
        showHint(QStringLiteral("This trade has no readable entry time: its window cannot be drawn."));
    else if (!taken.to)
        showHint(QStringLiteral("This trade is still open: pick the To Time to draw its window."));
    else
        showHint(QString());
}

// Checks the window in steps: a missing time stops with a hint, and a window as long as
// kLongestWindow or longer stops with a dialog. A To Time before the From Time only sets a hint:
// 10:00 to 09:30 gives minus 30 minutes, which is below the limit, so the load still starts.
void PriceTrackerScreen::generate()
{
    const std::optional<QDateTime> &from = m_provider.fromTime();
    const std::optional<QDateTime> &to = m_provider.toTime();
    showHint(!from || !to ? QStringLiteral("Pick the From Time and the To Time, then press Generate.") : QString());
    if (!from || !to)
        return;
    if (TradeProvider::calculateTimeDifference(*from, *to) < std::chrono::minutes(0))
        showHint(QStringLiteral("The To Time is before the From Time: the window holds no prices."));
    if (TradeProvider::calculateTimeDifference(*from, *to) >= TradeProvider::kLongestWindow) {
        _showAboutDialog();
        return;
    }
    // The loader is on before the load starts, so a load that fails at once still ends it.
    m_provider.updateIsLoader(true);
    // Marks the chart as wanted; redraw() shows the card once the loader is off again.
    m_provider.updateIsVisible(true);
    startBound(this, [&provider = m_provider] { return provider.getOptionPrice(); });
}

// An empty text hides the label, so that it takes no room in the layout.
void PriceTrackerScreen::showHint(const QString &text)
{
    m_hint->setText(text);
    m_hint->setVisible(!text.isEmpty());
}

void PriceTrackerScreen::_showAboutDialog()
{
    Question question{QStringLiteral("Error"), QStringLiteral("Please select a time duration of 1 hour."), QString(),
                      QStringLiteral("cancle")};
    // The question is copied into the lambda and again into tell(), because this method may have
    // returned while the dialog is still open.
    startBound(this, [&prompts = m_prompts, question] { return tell(prompts, question); });
}

// Repaints everything that depends on the provider. It runs on every change signal, so the
// costlier parts, the instrument entries and the chart, are refilled only when their data differ.
void PriceTrackerScreen::redraw()
{
    m_count->setText(QStringLiteral("No of Treads %1").arg(m_provider.tradeList().size()));
    showInstruments();
    m_progress->setVisible(m_provider.isLoader());
    const bool showChart = !m_provider.isLoader() && m_provider.isVisible();
    m_chartCard->setVisible(showChart);
    const QList<OptionPriceModel> &prices = m_provider.optionPriceList();
    // Compares buffers instead of prices. m_charted shares its buffer with the provider's list, so
    // Qt's copy on write moves the provider to a new buffer when it edits the list, and the
    // pointers then differ. While the card is hidden nothing is compared, and new prices are
    // picked up at the first redraw that shows it.
    if (showChart && (prices.constData() != m_charted.constData() || prices.size() != m_charted.size())) {
        m_charted = prices;
        if (m_chart)
            m_chart->setPrices(m_charted);
    }
    m_dayStatus->redraw();
    m_priceStatus->redraw();
}

// The entries are the day's instruments; an instrument taken from a tile that
// is not among them (the list of another day is loading) is shown as well.
void PriceTrackerScreen::showInstruments()
{
    QStringList entries = m_provider.instrumentList();
    const std::optional<QString> &selected = m_provider.selectedInstrument();
    if (selected && !entries.contains(*selected))
        entries.append(*selected);
    // The box is refilled only when the entries differ. If it holds two instruments and the
    // selected one is a third, the counts 3 and 2 differ, the box is refilled and index 2 becomes
    // current.
    bool same = entries.size() == m_instruments->count();
    for (int i = 0; same && i < entries.size(); ++i)
        same = m_instruments->itemText(i) == entries.at(i);
    if (!same) {
        m_instruments->clear();
        m_instruments->addItems(entries);
    }
    // Index -1 selects nothing, which lets the placeholder text show.
    m_instruments->setCurrentIndex(selected ? int(entries.indexOf(*selected)) : -1);
}

// Measured on the top-level window, not on this page: a window 800 high gives a chart card of 360.
int PriceTrackerScreen::chartHeight() const
{
    return int(window()->height() * kChartShareOfWindow);
}

// The card's height is fixed anew at each resize, and the list, which has the layout's only
// stretch, takes what is left.
void PriceTrackerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_chartCard->setFixedHeight(chartHeight());
}

// The day of the loaded list comes first, then the selected day, then today. With the 12th picked
// while the list still holds the 11th, the result is the 11th.
QDate PriceTrackerScreen::exportedDay() const
{
    // The files are named after the day of the trades they hold, which is
    // not the picked day while that day's load runs or has failed.
    if (const std::optional<QDate> &day = m_provider.tradeListDay())
        return *day;
    return m_provider.selectedDate().value_or(Clock::now()).date();
}

QString PriceTrackerScreen::exportContents() const
{
    return OptionPriceReport::contents(exportedDay(), m_provider.instrumentList());
}

void PriceTrackerScreen::exportToExcel()
{
    // The captures copy the trades, the day and the contents at the click, so a later change of
    // day does not alter a running export. Copying the list is cheap, as Qt shares its data.
    m_exports->run(m_prompts, [trades = m_provider.tradeList(), day = exportedDay(),
                               contents = exportContents()](ExportProgressPtr progress) {
        return OptionPriceReport::exportToExcel(trades, day, {contents, std::move(progress)});
    });
}

void PriceTrackerScreen::exportToPdf()
{
    m_exports->run(m_prompts, [trades = m_provider.tradeList(), day = exportedDay(),
                               contents = exportContents()](ExportProgressPtr progress) {
        return OptionPriceReport::exportToPdf(trades, day, {contents, std::move(progress)});
    });
}

void PriceTrackerScreen::exportToPrint()
{
    // The print service is captured by reference because it is owned above the pages. The day is
    // not passed separately; it reaches the print through the contents text.
    m_exports->run(m_prompts, [trades = m_provider.tradeList(), contents = exportContents(),
                               &printService = m_printService](ExportProgressPtr progress) {
        return OptionPriceReport::exportToPrint(trades, printService, {contents, std::move(progress)});
    });
}
