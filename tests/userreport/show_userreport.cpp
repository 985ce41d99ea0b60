// Renders USER REPORT with a few sample users and its dialogs to PNG files,
// for looking at the page without a back end:
//   show_userreport <folder>      (under xvfb-run -a, or QT_QPA_PLATFORM=offscreen)
#include "NoPrinter.h"
#include "ScriptedPrompts.h"
#include "providers/DashboardProvider.h"
#include "widgets/cards/CardListView.h"
#include "resources/ThemeManager.h"
#include "resources/ColorManager.h"
#include "screens/UserReport/UserReportScren.h"
#include "services/async/Clock.h"
#include "widgets/cards/UserListModel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

// Flags and texts follow from the id, so neighbouring cards differ: 101 gives mobile number
// 9876500101, islocal 1, isAuto 1 and isEquityOn 0, while 102 gives 0, 0 and 1 for those flags.
UserDetailsPtr sample(qint64 id, const char *name, const char *broker, double margin, bool running, bool today)
{
    auto u = std::make_shared<UserDetailsModel>();
    u->userId = id;
    u->Name = QString::fromLatin1(name);
    u->Broker = QString::fromLatin1(broker);
    u->margin = margin;
    u->InvestLimit = QStringLiteral("50000");
    u->MobileNo = QStringLiteral("98765%1").arg(id, 5, 10, QLatin1Char('0'));
    u->LoginId = QStringLiteral("KV%1").arg(id);
    u->islocal = id % 2;
    // Both dates are chosen around the clock that main() fixes at 10 January 2025: one lies ahead
    // of it, the other behind. Move that clock and these dates, like the login dates below, must
    // move too.
    u->SubscriptionDate = running ? QStringLiteral("2025-06-30T00:00:00.000Z") : QStringLiteral("2024-12-31T00:00:00.000Z");
    u->LastLogin = today ? QStringLiteral("2025-01-10T03:12:45.000Z") : QStringLiteral("2025-01-02T09:00:00.000Z");
    u->DeviceId = QStringLiteral("{9F2C-41AB-%1}").arg(id);
    u->isAuto = id % 2;
    u->isNiftyOn = 1;
    u->isMidCapOn = 0;
    u->isEquityOn = (id + 1) % 2;
    u->BANKNIFTY = QStringLiteral("25");
    u->NIFTY = QStringLiteral("15");
    u->MIDCAP = QStringLiteral("5");
    u->EQUITY = QStringLiteral("40");
    return u;
}

// The wait runs the event loop for 50 ms, so that pending layout and paint events are handled
// before the widget is grabbed. The widget must not be null.
void save(QWidget *widget, const QString &path)
{
    QTest::qWait(50);
    widget->grab().save(path);
}

// Looks a dialog up by object name and skips hidden ones, since a dialog closed earlier may still
// be a child of the page. Gives null when none is visible.
QDialog *openDialog(UserReportScren &page, const QString &name)
{
    for (QDialog *dialog : page.findChildren<QDialog *>(name))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ThemeManager::apply(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Fixed before the page is built, so that whatever depends on today's date looks the same on
    // every run.
    Clock::setFixed(QDateTime(QDate(2025, 1, 10), QTime(14, 5, 9)));

    ScriptedPrompts prompts;
    NoPrinter printer;
    DashboardProvider holder(&prompts);
    UserDirectory &provider = holder.userDirectory();
    UserReportScren page(provider, holder.autoTrade(), prompts, printer);
    page.setAutoFillBackground(true);
    QPalette dark = page.palette();
    dark.setColor(QPalette::Window, ColorManager::pageBackground());
    page.setPalette(dark);
    page.resize(1100, 820);
    page.show();
    // The records go straight into the directory, so no request is needed to fill the list.
    provider.updateTradeData({sample(101, "Ramesh Kumar", "Zerodha", 1234.5, true, true),
                              sample(102, "Suresh Patil", "Angel One", 2.5, false, false),
                              sample(103, "Anita Desai", "Upstox", 98000, true, false)});
    page.listView()->setFocus();
    page.listView()->setCurrentIndex(page.listModel()->index(0, 0));
    save(&page, folder + "/userreport.png");

    // The dialog has to be still open when this call returns, because the next line finds it by
    // name. Each of the first two dialogs is rejected before the next one opens.
    page.openAutoTrade(page.listModel()->userAt(0));
    save(openDialog(page, QStringLiteral("autoTradeDialog")), folder + "/userreport-autotrade.png");
    openDialog(page, QStringLiteral("autoTradeDialog"))->reject();
    page.openTradeLocation(page.listModel()->userAt(0));
    save(openDialog(page, QStringLiteral("tradeLocationDialog")), folder + "/userreport-location.png");
    openDialog(page, QStringLiteral("tradeLocationDialog"))->reject();
    page.openCommonMessage();
    QDialog *message = openDialog(page, QStringLiteral("commonMessageDialog"));
    // Filled in so that the picture shows the dialog with a message typed.
    message->findChild<QLineEdit *>(QStringLiteral("messageField"))->setText(QStringLiteral("Markets closed on Friday"));
    save(message, folder + "/userreport-message.png");
    return 0;
}
