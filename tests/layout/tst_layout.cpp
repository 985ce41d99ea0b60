// Every page at 1024×700 and with the keyboard only, over the development
// back end with a small user set: no text cut and no control over another,
// the drawer readable, three trades in view with the statistics open, the Tab
// order, Enter and Escape in the dialogs, the console's keys, the date
// picker's focus, Tab in the mail's Content, and a click outside a dialog.
#include "DevServerProcess.h"
#include "RunTask.h"
#include "providers/DashboardProvider.h"
#include "providers/TradeBookProvider.h"
#include "providers/UserDirectory.h"
#include "providers/UserLogs.h"
#include "screens/AboutDialog.h"
#include "screens/DashboardManager.h"
#include "screens/MyApp.h"
#include "screens/Mydrawer.h"
#include "screens/TradeReport/TradeReportScreen.h"
#include "services/net/ApiConfig.h"
#include "services/async/BoundWork.h"
#include "services/changes/UiPrompts.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/TrustStore.h"
#include "widgets/controls/BusyBar.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/CustomButton.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/controls/DateRangeFields.h"
#include "screens/TradeReport/MoreStatisticsPanel.h"
#include "widgets/dialogs/OutsideClickCloser.h"
#include "widgets/controls/WindowPlacement.h"
#include "resources/ColorManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

const QSize kLaptop(1024, 700);

const QStringList kPages{"USER REPORT",   "DAILY LOGIN REPORT", "TRADE REPORT",   "LTP TRACKER",  "USER LOG FILE",
                         "MAIL SECTION",  "ZEROZO DARARUD",     "CONFIGURATION", "READINESS"};

// A widget's name for messages: its own, or its nearest named ancestor's.
QString nameOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
            return w == widget ? w->objectName()
                               : QStringLiteral("%1 in %2").arg(widget->metaObject()->className(), w->objectName());
    return QString::fromLatin1(widget->metaObject()->className());
}

// Inside a scrolling area a widget may lie out of view on purpose.
bool scrolls(const QWidget *widget, const QWidget *top)
{
    for (const QWidget *w = widget->parentWidget(); w && w != top; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(w) || w->objectName() == u"qt_scrollarea_viewport")
            return true;
    return false;
}

// The one line of text a control shows, when it shows one that must not be cut.
std::optional<QString> shownText(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return std::nullopt;
        return label->text();
    }
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    if (const auto *box = qobject_cast<const QComboBox *>(widget))
        return box->currentIndex() < 0 ? box->placeholderText() : box->currentText();
    return std::nullopt;
}

// The room a control leaves its text: its width less what its style adds.
int textRoom(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->contentsRect().width() - 2 * label->margin();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
        const QMargins margins = field->textMargins();
        return field->width() - margins.left() - margins.right() - 8;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        // Buttons draw an icon and padding beside their text.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return button->width() - icon - 4;
    }
    if (const auto *box = qobject_cast<const QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.subControls = QStyle::SC_All;
        return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    }
    return widget->width();
}

// Texts of a scrolling panel that must read whole without scrolling sideways:
// each label's text fits the label, and the label and the tables lie inside
// the panel's view.
QStringList cutInside(QScrollArea *panel)
{
    QStringList cut;
    QWidget *view = panel->viewport();
    const auto sideways = [view](QWidget *w) {
        const QRect inView(w->mapTo(view, QPoint(0, 0)), w->size());
        return inView.left() < 0 || inView.right() >= view->width();
    };
    for (QLabel *label : panel->widget()->findChildren<QLabel *>()) {
        const std::optional<QString> text = shownText(label);
        if (!label->isVisibleTo(panel) || !text || text->isEmpty())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(*text);
        if (needed > textRoom(label))
            cut << QStringLiteral("%1 \"%2\": %3 px in %4").arg(nameOf(label), *text).arg(needed).arg(textRoom(label));
        if (sideways(label))
            cut << QStringLiteral("%1 \"%2\" lies outside the panel's view").arg(nameOf(label), *text);
    }
    for (QTableWidget *table : panel->widget()->findChildren<QTableWidget *>()) {
        if (!table->isVisibleTo(panel))
            continue;
        if (sideways(table))
            cut << QStringLiteral("%1 lies outside the panel's view").arg(nameOf(table));
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem *item = table->item(row, column);
                const int needed = item ? table->fontMetrics().horizontalAdvance(item->text()) + 6 : 0;
                if (needed > table->columnWidth(column))
                    cut << QStringLiteral("%1 \"%2\": %3 px in %4")
                               .arg(nameOf(table), item->text())
                               .arg(needed)
                               .arg(table->columnWidth(column));
            }
    }
    return cut;
}

// The console's question dialog, as a change asks it.
QCoro::Task<void> askDelete(UiPrompts *prompts)
{
    Question question{QStringLiteral("Delete"), QStringLiteral("Are you sure"), QStringLiteral("Sure"),
                      QStringLiteral("Cancel")};
    co_await prompts->confirm(std::move(question));
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_data;
    std::unique_ptr<DevServerProcess> m_server;
    std::unique_ptr<DeploymentSettings> m_settings;
    std::unique_ptr<MyApp> m_app;

    DashboardManager &window() { return *m_app->mainWindow(); }
    QWidget *page() { return window().currentPage(); }

    bool pageSettled()
    {
        const QList<BusyBar *> bars = window().findChildren<BusyBar *>();
        return std::none_of(bars.begin(), bars.end(), [](BusyBar *bar) { return bar->isVisible(); });
    }

    bool show(int index)
    {
        m_app->dashboardProvider().updatePageIndex(index);
        if (!QTest::qWaitFor([&] { return window().shownIndex() == index && page() && pageSettled(); }, 30000))
            return false;
        // Keys go to the active window only.
        QApplication::setActiveWindow(&window());
        QTest::qWaitForWindowActive(&window());
        return true;
    }

    // Where a widget shows its content, in window coordinates: a list's rows,
    // not the strip it keeps free under them.
    QRect shownRect(QWidget *widget)
    {
        if (auto *scroll = qobject_cast<QAbstractScrollArea *>(widget))
            widget = scroll->viewport();
        return {widget->mapTo(&window(), QPoint(0, 0)), widget->size()};
    }

    QDialog *modal() { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); }

    void closeDialogs()
    {
        while (QDialog *dialog = modal()) {
            dialog->reject();
            QApplication::processEvents();
        }
    }

    // A report with trades on TRADE REPORT: the last month of BANKNIFTY.
    bool showTrades()
    {
        if (!show(2))
            return false;
        TradeBookProvider &book = m_app->tradeBookProvider();
        const QDateTime now = QDateTime::currentDateTime();
        book.range().update(now.addDays(-30), now);
        runTask(book.fetchSection(QStringLiteral("BANKNIFTY")));
        return QTest::qWaitFor([&] { return !book.tradeHistoryList().isEmpty() && pageSettled(); }, 30000);
    }

    // A log in USER LOG FILE's viewer, so its tools are shown.
    bool showLog()
    {
        if (!show(4))
            return false;
        UserLogs &logs = m_app->dashboardProvider().userLogs();
        const UserDirectory &users = m_app->dashboardProvider().userDirectory();
        if (!QTest::qWaitFor([&] { return !users.userDetailsList().isEmpty(); }, 30000))
            return false;
        logs.updateSelectedLoguser(users.userDetailsList().first()->LoginId.value_or(QString()));
        // A page opened afresh shows no log, though an answer came before.
        for (int back = 0; back < 7 && !logs.canDownload(); ++back) {
            logs.updateselectedDate(QDate::currentDate().addDays(-back));
            runTask(logs.get());
        }
        return logs.canDownload() && QTest::qWaitFor([&] { return pageSettled(); }, 30000);
    }

    // LTP TRACKER with its longest instrument chosen.
    QComboBox *showLongestInstrument()
    {
        if (!show(3))
            return nullptr;
        auto *box = page()->findChild<QComboBox *>(QStringLiteral("instrumentDropdown"));
        if (!box || !QTest::qWaitFor([box] { return box->count() > 1; }, 30000))
            return nullptr;
        int longest = 0;
        for (int i = 1; i < box->count(); ++i)
            if (box->itemText(i).size() > box->itemText(longest).size())
                longest = i;
        box->setCurrentIndex(longest);
        Q_EMIT box->activated(longest);
        QApplication::processEvents();
        return box;
    }

    // The Tab chain from the page's first control, once round: names in order.
    QStringList tabChain()
    {
        QWidget *first = nullptr;
        for (QWidget *w = page()->nextInFocusChain(); w != page(); w = w->nextInFocusChain())
            if (page()->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                first = w;
                break;
            }
        if (!first)
            return {};
        first->setFocus(Qt::TabFocusReason);
        QStringList chain;
        QSet<QWidget *> seen;
        QWidget *previous = nullptr;
        for (int step = 0, stay = 0; step < 300; ++step) {
            QWidget *focused = QApplication::focusWidget();
            // Tab first walks the sections of a time field.
            if (focused && focused == previous && ++stay < 4) {
                QTest::keyClick(focused, Qt::Key_Tab);
                continue;
            }
            if (!focused || seen.contains(focused))
                break;
            stay = 0;
            previous = focused;
            seen.insert(focused);
            if (page()->isAncestorOf(focused))
                chain << nameOf(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        return chain;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<DevServerProcess>(m_data.filePath(QStringLiteral("demo")),
                                                      QStringList{QStringLiteral("--users"), QStringLiteral("40")});
        m_server->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->isListening() || m_server->hasExited(), 50000);
        QVERIFY2(m_server->isListening(), m_server->output().constData());
        TrustStore::addFile(m_server->caFile());
        ApiConfig::setCurrent({m_server->backEndUrl(), m_server->token(), m_server->cookie(),
                               m_server->logServerUrl()});
        m_settings = std::make_unique<DeploymentSettings>(m_data.filePath(QStringLiteral("deployment.ini")));
        // The real dialogs: their keys and clicks are what is tested.
        m_app = std::make_unique<MyApp>(*m_settings, CredentialStore(QStringLiteral("kavro-tool-test-layout")));
        DashboardManager &shown = m_app->showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        // Sized after the first show, which fits the window to the (offscreen) screen.
        QApplication::processEvents();
        shown.resize(kLaptop);
        QApplication::setActiveWindow(&shown);
        QVERIFY(QTest::qWaitForWindowActive(&shown));
    }

    void cleanupTestCase()
    {
        m_app.reset();
        m_settings.reset();
        m_server.reset();
    }

    void cleanup() { closeDialogs(); }

    void windowFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("preferred");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // 1920×1080 at 150 %: 1280×720 logical, a panel of 40 at the bottom.
        QTest::newRow("scaled full HD") << QSize(1280, 800) << QRect(0, 0, 1280, 680) << QRect(0, 0, 1280, 680);
        QTest::newRow("laptop") << QSize(1280, 800) << QRect(0, 0, 1024, 700) << QRect(0, 0, 1024, 700);
        QTest::newRow("room to spare") << QSize(1280, 800) << QRect(0, 0, 1920, 1040) << QRect(320, 120, 1280, 800);
        QTest::newRow("second screen") << QSize(1280, 800) << QRect(1920, 0, 1366, 728)
                                       << QRect(1963, 0, 1280, 728);
    }

    void windowFitsTheScreen()
    {
        QFETCH(QSize, preferred);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect placed = WindowPlacement::fitted(preferred, available);
        QCOMPARE(placed, expected);
        QVERIFY(WindowPlacement::liesOnAScreen(placed, {available}));
        // A remembered place off every screen (a screen since unplugged) is not taken.
        QVERIFY(!WindowPlacement::liesOnAScreen(placed.translated(available.width(), 0), {available}));
    }

    void pageFitsALaptop_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < kPages.size(); ++i)
            QTest::newRow(qPrintable(kPages[i])) << i;
    }

    // Every named control shows its whole text and lies clear of the others.
    void pageFitsALaptop()
    {
        QFETCH(int, index);
        if (index == 2)
            QVERIFY(showTrades());
        else if (index == 3)
            QVERIFY(showLongestInstrument());
        else if (index == 4)
            QVERIFY(showLog());
        else
            QVERIFY(show(index));
        if (auto *trades = qobject_cast<TradeReportScreen *>(page()))
            trades->moreStatistics()->setExpanded(true);
        QApplication::processEvents();
        QCOMPARE(window().size(), kLaptop);

        QList<QWidget *> named;
        for (QWidget *w : window().findChildren<QWidget *>()) {
            if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_")
                && !w->isWindow() && w->window() == &window() && !scrolls(w, &window()))
                named << w;
        }
        QStringList cut;
        for (QWidget *w : named) {
            const std::optional<QString> text = shownText(w);
            if (!text || text->isEmpty())
                continue;
            const int needed = w->fontMetrics().horizontalAdvance(*text);
            if (needed > textRoom(w))
                cut << QStringLiteral("%1 \"%2\": %3 px in %4").arg(nameOf(w), *text).arg(needed).arg(textRoom(w));
            const QRect inWindow(w->mapTo(&window(), QPoint(0, 0)), w->size());
            if (!window().rect().contains(inWindow))
                cut << QStringLiteral("%1 reaches past the window").arg(nameOf(w));
        }
        // The statistics beside the trades scroll up and down only.
        if (auto *summary = page()->findChild<QScrollArea *>(QStringLiteral("summaryScroll")))
            cut << cutInside(summary);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

        QStringList overlaps;
        for (qsizetype i = 0; i < named.size(); ++i) {
            for (qsizetype j = i + 1; j < named.size(); ++j) {
                QWidget *a = named[i];
                QWidget *b = named[j];
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                const QRect ra = shownRect(a);
                const QRect rb = shownRect(b);
                if (ra.intersects(rb))
                    overlaps << QStringLiteral("%1 and %2").arg(nameOf(a), nameOf(b));
            }
        }
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(u'\n')));

        // The drawer's labels keep their full size.
        Mydrawer *drawer = window().drawer();
        for (int i = 0; i < kPages.size(); ++i) {
            CustomButton *button = drawer->button(i);
            QVERIFY2(button->fittedFont().pointSizeF() >= button->font().pointSizeF(),
                     qPrintable(button->text() + " is shrunk"));
        }
    }

    void threeTradesInViewWithStatisticsOpen()
    {
        QVERIFY(showTrades());
        auto *trades = qobject_cast<TradeReportScreen *>(page());
        QVERIFY(trades);
        trades->moreStatistics()->setExpanded(true);
        QApplication::processEvents();
        CardListView *list = trades->listView();
        QVERIFY(list->model()->rowCount() >= 3);
        int whole = 0;
        const QRect view = list->viewport()->rect();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QRect card = list->visualRect(list->model()->index(row, 0));
            whole += card.top() >= view.top() && card.bottom() <= view.bottom() && card.intersects(view) ? 1 : 0;
        }
        QVERIFY2(whole >= 3, qPrintable(QStringLiteral("%1 whole trades in view; the list %2 px high, the page %3")
                                            .arg(whole)
                                            .arg(list->viewport()->height())
                                            .arg(trades->height())));
        // The statistics are there too, in their own scrolling panel.
        auto *summary = trades->findChild<QScrollArea *>(QStringLiteral("summaryScroll"));
        QVERIFY(summary && summary->isVisible() && summary->height() >= 80);
        QVERIFY(trades->moreStatistics()->isVisibleTo(trades));
    }

    // Moving through the instrument list with the keyboard shows where one is.
    void instrumentListMarksTheCurrentItem()
    {
        QComboBox *box = showLongestInstrument();
        QVERIFY(box);
        box->setCurrentIndex(0);
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Down);
        const QModelIndex current = list->currentIndex();
        QCOMPARE(current.row(), 1);
        const QRect item = list->visualRect(current);
        const QImage shown = list->viewport()->grab().toImage();
        const QColor marked = shown.pixelColor(item.left() + 2, item.center().y());
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        // The popup had the keyboard (this platform leaves it the focus window
        // once hidden): give it back to the console for the tests after.
        window().windowHandle()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window().windowHandle()));
        QCOMPARE(marked.name(), ColorManager::of(ColourRole::Accent).name());
    }

    // The checks run from the keyboard, as the page opens (Alt+9, F5) and on
    // "Run checks": the window keeps to the screen (the status line grows for
    // a while), and the keyboard waits for "Run checks", which rests
    // meanwhile, rather than passing on to "PDF", where Space writes a PDF.
    void readinessRunFromTheKeyboard()
    {
        QVERIFY(show(0));
        const auto button = [this](const char *name) {
            return page()->findChild<QAbstractButton *>(QString::fromLatin1(name));
        };
        QTest::keyClick(&window(), Qt::Key_9, Qt::AltModifier);
        QCOMPARE(window().shownIndex(), 8);
        QVERIFY(!button("runChecksButton")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), page());
        QTRY_VERIFY_WITH_TIMEOUT(button("runChecksButton")->isEnabled(), 30000);
        QCOMPARE(QApplication::focusWidget(), button("runChecksButton"));

        // Moved on meanwhile, the keyboard stays where the operator put it.
        QTest::keyClick(&window(), Qt::Key_F5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QAbstractButton *pdf = button("readinessPdfButton");
        QCOMPARE(QApplication::focusWidget(), pdf);
        QTRY_VERIFY_WITH_TIMEOUT(button("runChecksButton")->isEnabled(), 30000);
        QCOMPARE(QApplication::focusWidget(), pdf);

        QAbstractButton *run = button("runChecksButton");
        run->setFocus(Qt::TabFocusReason);
        QTest::keyClick(run, Qt::Key_Space);
        QVERIFY(!run->isEnabled());
        QVERIFY(QApplication::focusWidget() != pdf);
        QApplication::processEvents();
        QCOMPARE(window().size(), kLaptop);
        QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), 30000);
        QApplication::processEvents();
        QCOMPARE(window().size(), kLaptop);
        QCOMPARE(QApplication::focusWidget(), run);
    }

    // Each page's key leaves the keyboard on a control of that page once
    // the page's first work is done.
    void pageKeysEndOnAControl()
    {
        QVERIFY(show(8));
        for (int index = 0; index < kPages.size(); ++index) {
            QTest::keyClick(&window(), Qt::Key(Qt::Key_1 + index), Qt::AltModifier);
            QCOMPARE(window().shownIndex(), index);
            const auto onAControl = [this] {
                QWidget *focused = QApplication::focusWidget();
                return focused && focused != page() && page()->isAncestorOf(focused) && focused->isEnabled();
            };
            // As between an operator's keys, the page's own queued work starts.
            QApplication::processEvents();
            QTRY_VERIFY2_WITH_TIMEOUT(onAControl() && pageSettled(), qPrintable(kPages.at(index)), 30000);
        }
    }

    // The last row's own button is clear of the floating plus button.
    void lastRowClearOfTheFloatingButton()
    {
        QVERIFY(show(6));
        auto *list = page()->findChild<CardListView *>(QStringLiteral("companyList"));
        auto *add = page()->findChild<QToolButton *>(QStringLiteral("addCompanyButton"));
        QVERIFY(list && add);
        QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() > 0, 30000);
        list->scrollToBottom();
        QApplication::processEvents();
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        const QRect row(list->viewport()->mapTo(page(), list->visualRect(last).topLeft()), list->visualRect(last).size());
        QVERIFY2(!row.intersects(add->geometry()), "the floating button covers the last row");
    }

    void tabOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("USER REPORT") << 0 << QStringList{"searchField", "searchButton", "refreshButton"};
        QTest::newRow("DAILY LOGIN REPORT") << 1 << QStringList{"userPicker", "searchButton"};
        QTest::newRow("TRADE REPORT") << 2 << QStringList{"sectionChips", "searchButton"};
        QTest::newRow("USER LOG FILE") << 4 << QStringList{"logUserPicker", "getButton"};
        // An open log's tools come after the controls that fetched it.
        QTest::newRow("USER LOG FILE, a log open")
            << 4 << QStringList{"logUserPicker", "getButton", "downloadButton", "logSearch", "logFilter"};
        // The recipients on the left, then the message.
        QTest::newRow("MAIL SECTION") << 5
                                      << QStringList{"selectAllUsers", "mailUserSearch", "mailUserList",
                                                     "refreshListButton", "toEditor", "contentField", "sendMailButton"};
        QTest::newRow("ZEROZO DARARUD") << 6 << QStringList{"searchField", "searchButton", "refreshButton"};
        QTest::newRow("READINESS") << 8 << QStringList{"runChecksButton", "minimumMarginField", "openTradesByField"};
    }

    // Tab goes through the page's controls in reading order and reaches each.
    void tabOrder()
    {
        QFETCH(int, index);
        QFETCH(QStringList, order);
        QVERIFY(QByteArray(QTest::currentDataTag()).endsWith("a log open") ? showLog() : show(index));
        // Buttons that wait for the page's first work are part of the order once it is done.
        for (const QString &name : order)
            if (auto *button = page()->findChild<QAbstractButton *>(name))
                QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 30000);
        const QStringList chain = tabChain();
        const QString shown = chain.join(QStringLiteral(" > "));
        qsizetype at = -1;
        for (const QString &name : order) {
            const qsizetype found = chain.indexOf(name, at + 1);
            QVERIFY2(found > at, qPrintable(QStringLiteral("%1 out of order in: %2").arg(name, shown)));
            at = found;
        }
        QStringList missed;
        for (QWidget *w : page()->findChildren<QWidget *>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
                && !chain.contains(nameOf(w)))
                missed << nameOf(w);
        }
        QVERIFY2(missed.isEmpty(), qPrintable("not reached by Tab: " + missed.join(u", ") + "\nchain: " + shown));
    }

    void dialogKeys_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("enterIsSafe");
        QTest::newRow("About (F1)") << "F1" << true;
        QTest::newRow("Change journal") << "changeJournalButton" << true;
        QTest::newRow("Connection settings") << "connectionSettingsButton" << false;
        QTest::newRow("Upload Message") << "infoButton" << true;
        QTest::newRow("question") << "question" << true;
    }

    // Escape closes every dialog; Enter presses its default button.
    void dialogKeys()
    {
        QFETCH(QString, opener);
        QFETCH(bool, enterIsSafe);
        QVERIFY(show(0));
        const auto open = [&] {
            if (opener == u"F1")
                QTest::keyClick(&window(), Qt::Key_F1);
            else if (opener == u"question")
                startBound(this, [prompts = &m_app->prompts()] { return askDelete(prompts); });
            else
                window().findChild<QAbstractButton *>(opener)->click();
            return QTest::qWaitFor([&] { return modal() && modal()->isVisible(); }, 5000);
        };
        QVERIFY2(open(), "no dialog opened");
        QPointer<QDialog> dialog = modal();
        QPushButton *defaultButton = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isDefault() && button->isVisible())
                defaultButton = button;
        QVERIFY2(defaultButton, "no default button");
        QVERIFY2(defaultButton->objectName() != u"cancelButton", "Enter would cancel the dialog");

        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog || !dialog->isVisible());

        if (!enterIsSafe)
            return;
        QVERIFY(open());
        dialog = modal();
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isDefault())
                defaultButton = button;
        QSignalSpy pressed(defaultButton, &QPushButton::clicked);
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
    }

    void shortcuts()
    {
        QVERIFY(show(0));
        QTest::keyClick(&window(), Qt::Key_3, Qt::AltModifier);
        QTRY_COMPARE(window().shownIndex(), 2);
        QCOMPARE(m_app->dashboardProvider().pageIndex(), 2);
        QVERIFY(page()->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(&window(), Qt::Key_9, Qt::AltModifier);
        QTRY_COMPARE(window().shownIndex(), 8);

        QVERIFY(show(0));
        QPointer<QWidget> before = page();
        QTest::keyClick(&window(), Qt::Key_F5);
        QTRY_VERIFY(!before && page());
        QCOMPARE(window().shownIndex(), 0);

        QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("searchField"));

        QTest::keyClick(&window(), Qt::Key_F1);
        AboutDialog *about = nullptr;
        QTRY_VERIFY((about = window().findChild<AboutDialog *>()) && about->isVisible());
        const QString keys = about->findChild<QLabel *>(QStringLiteral("aboutShortcuts"))->text();
        for (const char *listed : {"Alt+1 \u2026 Alt+9", "Ctrl+F", "F5", "Ctrl+Tab"})
            QVERIFY2(keys.contains(QString::fromUtf8(listed)), listed);

        // Right after a dialog closes the keys still open pages; none types
        // its digit into the field that has the focus.
        QTest::keyClick(about->focusWidget() ? about->focusWidget() : about, Qt::Key_Escape);
        QTRY_VERIFY(!modal());
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : window().focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_2, Qt::AltModifier);
        QTRY_COMPARE(window().shownIndex(), 1);
        if (auto *field = qobject_cast<QLineEdit *>(focused))
            QVERIFY(!field->text().contains(u'2'));
    }

    // With a log open, Ctrl+F goes to the log's search, not to the user box
    // above it (typing would replace the chosen user).
    void searchKeyFindsTheOpenLog()
    {
        QVERIFY(showLog());
        QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("logSearch"));
    }

    void datePickerGivesTheFocusBack()
    {
        QVERIFY(show(2));
        auto *trades = qobject_cast<TradeReportScreen *>(page());
        CustomTextField *from = trades->dateFields()->fromField();
        from->setFocus(Qt::TabFocusReason);
        QWidget *field = QApplication::focusWidget();
        QVERIFY(from->isAncestorOf(field));
        QTest::keyClick(field, Qt::Key_Space);
        QTRY_VERIFY(modal() && modal()->objectName() == u"datePickerDialog");
        QDialog *picker = modal();
        QTest::keyClick(picker->focusWidget() ? picker->focusWidget() : picker, Qt::Key_Escape);
        QTRY_VERIFY(!modal());
        QTRY_COMPARE(window().focusWidget(), field);
    }

    void tabLeavesTheMailContent()
    {
        QVERIFY(show(5));
        auto *content = page()->findChild<QPlainTextEdit *>(QStringLiteral("contentField"));
        QVERIFY(content);
        content->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(content, QStringLiteral("Dear"));
        QTest::keyClick(content, Qt::Key_Tab);
        QVERIFY(!content->hasFocus());
        QCOMPARE(content->toPlainText(), QStringLiteral("Dear"));

        content->setFocus(Qt::TabFocusReason);
        QTest::keyClick(content, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(content->hasFocus());
        QCOMPARE(content->toPlainText(), QStringLiteral("Dear\t"));
    }

    // A click on the window under the message dialog closes it and keeps the
    // message; a click outside the question over it closes the question only.
    void clickOutsideClosesTheDialog()
    {
        QVERIFY(show(0));
        window().findChild<QAbstractButton *>(QStringLiteral("infoButton"))->click();
        QTRY_VERIFY(modal() && modal()->findChild<QLineEdit *>(QStringLiteral("messageField")));
        QPointer<QDialog> message = modal();
        QTest::keyClicks(message->findChild<QLineEdit *>(QStringLiteral("messageField")), QStringLiteral("Market closed"));

        message->findChild<QPushButton *>(QStringLiteral("updateButton"))->click();
        QTRY_VERIFY(modal() && modal() != message);
        QPointer<QDialog> question = modal();
        QCOMPARE(question->findChild<QLabel *>(QStringLiteral("promptText"))->text(), QStringLiteral("Are you sure"));
        // A press on the dialog under the question: the question goes, the message stays.
        QVERIFY(OutsideClickCloser::pressedOn(message));
        // Gone once its answer has been taken in by the message dialog.
        QTRY_VERIFY(!question);
        QVERIFY(message && message->isVisible());
        QCOMPARE(message->findChild<QLineEdit *>(QStringLiteral("messageField"))->text(), QStringLiteral("Market closed"));

        // A press inside the dialog does nothing; one on the page closes it.
        QVERIFY(!OutsideClickCloser::pressedOn(message));
        QWidget *pageControl = page()->findChild<QWidget *>(QStringLiteral("searchButton"));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), pageControl->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pageControl, &press);
        QTRY_VERIFY(!message || !message->isVisible());

        // Opened again, the dialog shows the message it was left with.
        window().findChild<QAbstractButton *>(QStringLiteral("infoButton"))->click();
        QTRY_VERIFY(modal() && modal()->findChild<QLineEdit *>(QStringLiteral("messageField")));
        QCOMPARE(modal()->findChild<QLineEdit *>(QStringLiteral("messageField"))->text(),
                 QStringLiteral("Market closed"));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
