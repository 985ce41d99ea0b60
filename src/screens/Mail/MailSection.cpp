/*
 * Puts the user list and the mail composer side by side under a title bar. The section makes its
 * own MyMailProvider, which the list, the composer and the sending log share; the provider passed
 * in serves only the settings page. Loading fills the recipients, whose changed() signal leads to
 * redraw(), and that brings the "select all" box and the status line up to date. Ticks and
 * searches work on the list without a new load.
 */
#include "MailSection.h"

#include "resources/ThemeManager.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/controls/TextFit.h"
#include "HomePage.h"
#include "MailTitleBar.h"
#include "MailUserListModel.h"
#include "MySettingPage.h"
#include "SendLogPanel.h"
#include "providers/MyMailProvider.h"
#include "services/async/BoundWork.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The user model is built on m_mail's recipients, so m_mail has to be initialised before
// m_userModel. Both have this section as parent and go with it.
MailSection::MailSection(MyMailProvider &settings, UiPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_prompts(prompts), m_mail(new MyMailProvider(&prompts, this)),
      m_userModel(new MailUserListModel(m_mail->recipients(), this))
{
    setObjectName(QStringLiteral("mailSection"));
    setAccessibleName(QStringLiteral("MAIL SECTION"));
    setAttribute(Qt::WA_StyledBackground);
    ThemeManager::setStyleRole(this, StyleRole::LightPage);

    auto *title = new MailTitleBar(QStringLiteral("Mail Sender"), false, this);
    QToolButton *gear = title->addButton(QStringLiteral("\u2699"), QString(), QStringLiteral("mailSettingsButton"));
    gear->setAccessibleName(QStringLiteral("Mail settings"));
    gear->setToolTip(QStringLiteral("Mail settings"));
    connect(gear, &QToolButton::clicked, this, &MailSection::openSettings);

    // Made before the composer, so Tab goes from the recipients to the message.
    QWidget *users = buildUserPanel();
    m_home = new HomePage(*m_mail, this);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("composerScroll"));
    scroll->setAccessibleName(QStringLiteral("Mail composer"));
    // Lets the form follow the width of the scroll area; a scroll bar appears once the form no
    // longer fits.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab reaches the composer's own controls
    scroll->setWidget(m_home);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Stretch 1 here against 3 for the composer: of the width shared out, the users get about a
    // quarter.
    body->addWidget(users, 1);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::VLine);
    ThemeManager::setStyleRole(rule, StyleRole::Divider);
    body->addWidget(rule);
    body->addWidget(scroll, 3);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    // A sending that starts brings its log into view.
    // (After the layout has placed the log, which a first sending has just shown.)
    connect(&m_mail->sending(), &MailSending::runningChanged, this, [this, scroll](bool running) {
        // Only a start scrolls; when the sending ends the view stays where the operator left it.
        // The zero timer has the scroll area as context, so nothing runs once that is gone.
        if (running)
            QTimer::singleShot(0, scroll, [this, scroll] { scroll->ensureWidgetVisible(m_home->sendLogPanel(), 0, 0); });
    });
    connect(&m_mail->recipients(), &MailRecipients::changed, this, &MailSection::redraw);
    // Sets the box and the status line before the first load has brought any users. It needs
    // m_selectAll and m_status, which buildUserPanel() has made by now.
    redraw();
    loadUsers();
}

// The one way to load the list, used at the start, by "Refresh List" and by the status view. The
// lambda holds the provider pointer rather than the section.
void MailSection::loadUsers()
{
    startBound(this, [mail = m_mail] { return mail->recipients().getAllUser(); });
}

// Needs m_mail and m_userModel, and leaves m_selectAll, m_search, m_users and m_status set for the
// rest of the class.
QWidget *MailSection::buildUserPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("userPanel"));
    m_selectAll = new QCheckBox(QStringLiteral("Select All Users"), panel);
    m_selectAll->setObjectName(QStringLiteral("selectAllUsers"));
    // Uses clicked(), not toggled(): redraw() also sets this box, and toggled() would then turn
    // unticking one user into unticking all of them.
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            m_mail->recipients().selectAllUsers();
        else
            m_mail->recipients().unSelectedAllUsers();
    });
    auto *divider = new QFrame(panel);
    divider->setFrameShape(QFrame::HLine);
    ThemeManager::setStyleRole(divider, StyleRole::Divider);

    m_search = new QLineEdit(panel);
    m_search->setObjectName(QStringLiteral("mailUserSearch"));
    m_search->setProperty("kavroPageSearch", true);
    m_search->setAccessibleName(QStringLiteral("Search users"));
    m_search->setPlaceholderText(QStringLiteral("Search name, e-mail, broker"));
    keepPlaceholderWhole(m_search);
    m_search->setClearButtonEnabled(true);
    // The filter sits between the model and the view, so a search changes only what is shown.
    // "Select All Users" speaks to the recipients directly and is not given the search text.
    auto *shown = new QSortFilterProxyModel(this);
    shown->setSourceModel(m_userModel);
    shown->setFilterRole(MailUserListModel::SearchRole);
    shown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(m_search, &QLineEdit::textChanged, shown, &QSortFilterProxyModel::setFilterFixedString);

    m_users = new QListView(panel);
    m_users->setObjectName(QStringLiteral("mailUserList"));
    m_users->setAccessibleName(QStringLiteral("Users"));
    m_users->setModel(shown);
    // Long addresses are shortened in the middle (the domain stays); the tooltip has them whole.
    m_users->setTextElideMode(Qt::ElideMiddle);
    m_users->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the view measure one row and use its size for the rest, which holds only while the rows
    // are equally high.
    m_users->setUniformItemSizes(true);
    m_users->setFrameShape(QFrame::NoFrame);
    m_users->setSpacing(2);

    auto *refresh = new QPushButton(QStringLiteral("Refresh List"), panel);
    refresh->setObjectName(QStringLiteral("refreshListButton"));
    connect(refresh, &QPushButton::clicked, this, &MailSection::loadUsers);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_selectAll);
    layout->addWidget(divider);
    // The first callback returns a text only while there are no users, and an empty string
    // otherwise; the second loads the list again.
    m_status = new LoadStatusView(
        m_mail->recipients().userFetches(),
        [mail = m_mail] {
            return mail->recipients().users().isEmpty() ? QStringLiteral("The back end has no users.") : QString();
        },
        [this] { loadUsers(); }, panel);
    m_status->setObjectName(QStringLiteral("mailUserStatus"));
    m_status->setOnLight(true);
    layout->addWidget(m_status);
    layout->addWidget(m_search);
    layout->addWidget(m_users, 1);
    layout->addWidget(refresh);
    return panel;
}

// Runs on each change of the recipients, whether users were loaded or ticked. With three users and
// two ticked the box is cleared; ticking the third sets it.
void MailSection::redraw()
{
    // An empty list has no users to have all ticked.
    const MailRecipients &recipients = m_mail->recipients();
    m_selectAll->setChecked(!recipients.users().isEmpty() && recipients.checkIfAllUsersArePresent());
    // The status text depends on whether the user list is empty, so it has to be worked out again
    // here.
    m_status->redraw();
}

// Opens over the whole window, not just this section, and edits the settings of the provider
// passed in, not those of m_mail.
void MailSection::openSettings()
{
    MySettingPage::openOver(window(), m_settings.settings(), m_prompts);
}
