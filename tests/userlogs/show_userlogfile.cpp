// Renders USER LOG FILE with a sample log, plain and with the viewer's tools
// in use, to PNG files, for looking at the page without a back end:
//   show_userlogfile <folder>      (under xvfb-run -a, or QT_QPA_PLATFORM=offscreen)
#include "ScriptedPrompts.h"
#include "providers/DashboardProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "screens/UserLogFile/UserLogFile.h"
#include "services/async/Clock.h"
#include "widgets/controls/CustomTextField.h"
#include "screens/UserLogFile/LogView.h"
#include "screens/UserLogFile/LogViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

// Builds the page over its log holder without a fetch, fills it with a generated log and grabs
// three pictures in a row. The steps build on one another: the second picture adds line numbers,
// level colours and a search, and the third puts a filter on top while the search and the check
// boxes stay set. Each grab follows a short run of the event loop, so that pending layout and
// paint events are handled first.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ThemeManager::apply(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Pins today's date and time, so that nothing taken from the clock differs between two runs.
    Clock::setFixed(QDateTime(QDate(2025, 1, 10), QTime(14, 5, 9)));

    ScriptedPrompts prompts;
    DashboardProvider holder(&prompts);
    UserLogs &logs = holder.userLogs();
    logs.updateSelectedSecrionType(QStringLiteral("STOCK"));
    UserLogFile page(logs, holder.userDirectory());
    page.setAutoFillBackground(true);
    QPalette dark = page.palette();
    dark.setColor(QPalette::Window, ColorManager::pageBackground());
    page.setPalette(dark);
    page.resize(1100, 700);
    page.show();
    QTest::qWait(20);

    QByteArray log;
    const char *levels[] = {"INFO ", "INFO ", "DEBUG", "WARN ", "INFO ", "ERROR"};
    // One line for each second: i = 399 gives 09:21:39 and order 1399. The level repeats every six
    // lines, with WARN at remainder 3 and ERROR at remainder 5, and the message follows the same
    // remainders.
    for (int i = 0; i < 400; ++i) {
        log += QStringLiteral("2025-01-10 09:%1:%2 %3 [BANKNIFTY] order %4 %5\n")
                   .arg(15 + i / 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(QString::fromLatin1(levels[i % 6]))
                   .arg(1000 + i)
                   .arg(i % 6 == 5   ? QStringLiteral("rejected: margin shortfall")
                        : i % 6 == 3 ? QStringLiteral("slow answer from broker (1850 ms)")
                                     : QStringLiteral("placed at 48210.55 qty 15"))
                   .toUtf8();
    }
    logs.updateFileName(QStringLiteral("17_Ravi_2025-01-10"));
    page.findChild<CustomTextField *>(QStringLiteral("selectDateField"))->setText(QStringLiteral("2025-01-10"));
    // As an answer would: hasLogResponse needs a fetch, so decode straight into the view.
    logs.updateLogText('"' + log.toBase64() + '"');
    page.viewer()->setVisible(true);
    page.viewer()->setText(logs.logText());
    QTest::qWait(50);
    page.grab().save(folder + "/userlogfile.png");

    LogViewer *viewer = page.viewer();
    viewer->findChild<QCheckBox *>(QStringLiteral("logLineNumbers"))->setChecked(true);
    viewer->findChild<QCheckBox *>(QStringLiteral("logLevelColours"))->setChecked(true);
    viewer->findChild<QLineEdit *>(QStringLiteral("logSearch"))->setText(QStringLiteral("order 10"));
    // Setting the search text has already jumped to the first match, order 1000, so this moves on
    // to order 1001.
    viewer->view()->findNext();
    QTest::qWait(50);
    page.grab().save(folder + "/userlogfile-search.png");

    viewer->findChild<QLineEdit *>(QStringLiteral("logFilter"))->setText(QStringLiteral("error|warn"));
    viewer->findChild<QCheckBox *>(QStringLiteral("logRegex"))->setChecked(true);
    // Applies the filter at once instead of waiting for the typing pause. 67 WARN and 66 ERROR
    // lines remain of the 400.
    viewer->applyFilter();
    QTest::qWait(50);
    page.grab().save(folder + "/userlogfile-filter.png");
    return 0;
}
