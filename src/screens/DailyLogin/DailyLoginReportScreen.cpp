/*
 * Shows the logins of one user over a range of days, with a user picker, date fields and a Search
 * button above the list. The chosen user, the range and the rows live in DailyLogins, not in the
 * widgets: input goes there, and its changed signal brings it back through redraw. Search runs as
 * work bound to the screen, and the hint line tells what is still needed.
 */
#include "DailyLoginReportScreen.h"

#include "providers/DailyLogins.h"
#include "services/async/BoundWork.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/cards/CardListView.h"
#include "widgets/cards/DailyLoginListModel.h"
#include "widgets/cards/DailyLoginTile.h"
#include "widgets/controls/DateRangeFields.h"
#include "widgets/controls/HeaderBand.h"
#include "widgets/controls/PageParts.h"
#include "widgets/controls/UserPicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DailyLoginReportScreen::DailyLoginReportScreen(DailyLogins &logins, UserDirectory &directory, UiPrompts &prompts,
                                               QWidget *parent)
    : QWidget(parent), m_logins(logins)
{
    setObjectName(QStringLiteral("dailyLoginReportScreen"));
    setAccessibleName(QStringLiteral("DAILY LOGIN REPORT"));
    // A new visit starts with no user chosen; the range and the rows stay.
    m_logins.pageOpened();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The controls are built first because redraw, called at the end, uses the picker, the status
    // and the hint alike.
    layout->addWidget(buildControls(directory, prompts));
    // The status view asks for the empty text when it needs it and gets search as a callback, so a
    // search begun there passes the same checks as the button.
    m_status = new LoadStatusView(
        m_logins.fetches(), [this] { return m_logins.emptyText(); }, [this] { search(); }, this);
    layout->addWidget(m_status);
    m_hint = pageLabel(QStringLiteral("loginHint"), this);
    layout->addWidget(m_hint);
    auto *table = new QVBoxLayout;
    table->setContentsMargins(15, 5, 15, 0);
    table->setSpacing(4);
    table->addWidget(new HeaderBand({QStringLiteral("Login Date"), QStringLiteral("Login Time"),
                                     QStringLiteral("Margin")},
                                    this));
    // Has to run before the next line, which puts m_list into the layout.
    buildList();
    table->addWidget(m_list, 1);
    layout->addLayout(table, 1);

    connect(&m_logins, &DailyLogins::changed, this, &DailyLoginReportScreen::redraw);
    connect(m_dates, &DateRangeFields::rangePicked, this, &DailyLoginReportScreen::redraw);
    // The range outlives a visit, so the fresh date fields must be made to show it.
    m_dates->showRange();
    redraw();
}

QWidget *DailyLoginReportScreen::buildControls(UserDirectory &directory, UiPrompts &prompts)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 15, 15, 10);
    layout->setSpacing(10);
    m_picker = new UserPicker(directory, row);
    m_picker->setMinimumHeight(55);
    m_picker->setProperty("kavroPageSearch", true);
    // The choice is only handed on; the picker shows what m_logins holds when redraw runs.
    connect(m_picker, &UserPicker::loginIdChosen, this,
            [this](const QString &loginId) { m_logins.updateSelectedLoginId(loginId); });
    // The fields get a pointer to the range m_logins keeps, not a copy. The constructor connects
    // rangePicked to redraw so that the hint follows a new range.
    m_dates = new DateRangeFields(&m_logins.range(), &prompts, row);
    QPushButton *searchButton = actionButton(QStringLiteral("Search"), QStringLiteral("searchButton"), row);
    connect(searchButton, &QPushButton::clicked, this, &DailyLoginReportScreen::search);
    layout->addWidget(m_picker, 3);
    layout->addWidget(m_dates, 4);
    layout->addWidget(searchButton, 0, Qt::AlignBottom);
    return row;
}

void DailyLoginReportScreen::buildList()
{
    m_model = new DailyLoginListModel(m_logins, this);
    m_tile = new DailyLoginTile(this);
    m_list = new CardListView(m_tile, this);
    m_list->setObjectName(QStringLiteral("loginList"));
    m_list->setAccessibleName(QStringLiteral("Logins"));
    m_list->setModel(m_model);
}

void DailyLoginReportScreen::search()
{
    // Remembers that Search was pressed with a day missing, so the request for dates appears only
    // after a press and not on a fresh page.
    m_askForDays = !m_logins.fromDate() || !m_logins.toDate();
    // Before the user check, so the hint is up to date even when no search starts.
    redraw();
    // Only a missing user stops the search here; the focus then goes to the picker.
    if (!m_logins.hasUser()) {
        m_picker->setFocus();
        return;
    }
    startBound(this, [this] { return searchAndTell(); });
}

QCoro::Task<void> DailyLoginReportScreen::searchAndTell()
{
    // What the search found, or why it failed, is told by the load status.
    QCoro::Task<void> searching = m_logins.getDailyLoginDetailsListnew();
    // Ends the wait if the screen is destroyed before the search does.
    co_await whileAlive(this, std::move(searching));
}

void DailyLoginReportScreen::redraw()
{
    m_picker->showLoginId(m_logins.selectedLoginId());
    // The first hint that applies wins: the user, then missing days, then a reversed range. From
    // the 10th to the 5th gives the last one, which informs but does not block. Since the dates
    // are tested again here, the request for days goes away once both are picked, though
    // m_askForDays is still set.
    if (!m_logins.hasUser())
        m_hint->setText(QStringLiteral("Choose a user, then press Search."));
    else if (m_askForDays && (!m_logins.fromDate() || !m_logins.toDate()))
        m_hint->setText(QStringLiteral("Pick the From Date and the To Date, then press Search."));
    else if (m_logins.fromDate() && m_logins.toDate() && *m_logins.toDate() < *m_logins.fromDate())
        m_hint->setText(QStringLiteral("The To Date is before the From Date: the search finds no logins."));
    else
        m_hint->clear();
    m_status->redraw();
    // Visibility follows the text, so an empty hint takes no room in the layout.
    m_hint->setVisible(!m_hint->text().isEmpty());
}
