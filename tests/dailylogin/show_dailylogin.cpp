// Renders DAILY LOGIN REPORT with a few sample logins to a PNG file, for
// looking at the page without a back end:
//   show_dailylogin <folder>      (under xvfb-run -a, or QT_QPA_PLATFORM=offscreen)
#include "LoginFixtures.h"
#include "ScriptedPrompts.h"
#include "providers/DashboardProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "screens/DailyLogin/DailyLoginReportScreen.h"
#include "services/async/Clock.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/controls/DateRangeFields.h"
#include "widgets/controls/UserPicker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

DailyLoginModel sample(qint64 id, std::optional<QString> date, std::optional<QString> margin)
{
    DailyLoginModel login;
    login.Id = id;
    login.LoginId = QStringLiteral("KV101");
    login.LoginDate = std::move(date);
    login.Margin = std::move(margin);
    return login;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ThemeManager::apply(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));

    TestHttpsServer server;
    server.trustInThisProcess();
    QList<UserDetailsModel> users;
    for (qint64 id = 101; id <= 103; ++id)
        users.append(UserFixtures::user(id, QStringList{"Ramesh Kumar", "Suresh Patil", "Anita Desai"}.at(id - 101)));
    UserFixtures::serve(server, users);

    ScriptedPrompts prompts;
    DashboardProvider holder(&prompts);
    QCoro::waitFor(holder.userDirectory().getUserDetailsListnew());
    DailyLoginReportScreen page(holder.dailyLogins(), holder.userDirectory(), prompts);
    page.setAutoFillBackground(true);
    QPalette dark = page.palette();
    dark.setColor(QPalette::Window, ColorManager::pageBackground());
    page.setPalette(dark);
    page.resize(1100, 640);
    page.show();

    prompts.dateAnswers.enqueue(QDate(2025, 3, 10));
    QTest::mouseClick(page.dateFields()->fromField()->editor(), Qt::LeftButton);
    page.userPicker()->setCurrentIndex(0);
    Q_EMIT page.userPicker()->activated(0);
    holder.dailyLogins().updateDailyLoginData({
        sample(1, QStringLiteral("2025-03-10 14:05:09"), QStringLiteral("125000.50")),
        sample(2, QStringLiteral("2025-03-11T09:15:00.000Z"), std::nullopt),
        sample(3, QStringLiteral("2025-03-12 21:40:33"), QStringLiteral("98000")),
        sample(4, std::nullopt, QStringLiteral("98000")),
        sample(5, QStringLiteral("not a date"), QStringLiteral("97000")),
    });
    QTest::qWait(50);
    page.grab().save(folder + "/dailylogin.png");

    page.userPicker()->lineEdit()->setFocus();
    page.userPicker()->lineEdit()->clear();
    QTest::keyClicks(page.userPicker()->lineEdit(), QStringLiteral("esh"));
    QTest::qWait(100);
    page.grab().save(folder + "/dailylogin-search.png");
    page.userPicker()->showPopup();
    QTest::qWait(100);
    page.userPicker()->view()->window()->grab().save(folder + "/dailylogin-dropdown.png");
    return 0;
}
