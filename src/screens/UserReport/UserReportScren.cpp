/*
 * Shows the directory's users as cards and keeps the count, the load status and the focus note in
 * step with it through its changed signal. A button on a card travels from the tile through
 * openCardAction to one of three dialogs, which share the user's record with the list. Refresh and
 * the dialogs fetch the users again through the directory, and exports work on the list as it
 * stands when they are started.
 */
#include "UserReportScren.h"

#include "AutoTradeDialog.h"
#include "MessageDialog.h"
#include "TradeLocationDialog.h"
#include "UserDialogHeader.h"
#include "providers/AutoTradeDraft.h"
#include "providers/UserDirectory.h"
#include "resources/ColorManager.h"
#include "services/async/BoundWork.h"
#include "services/reports/UserReportExport.h"
#include "services/reports/ExportNotice.h"
#include "services/text/OutsideText.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/ExportBar.h"
#include "widgets/controls/FocusNote.h"
#include "widgets/controls/PageParts.h"
#include "widgets/cards/UserDetailTile.h"
#include "widgets/cards/UserListModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

UserReportScren::UserReportScren(UserDirectory &directory, AutoTradeDraft &autoTrade, UiPrompts &prompts,
                                 PrintService &printService, QWidget *parent)
    : QWidget(parent), m_directory(directory), m_autoTrade(autoTrade), m_prompts(prompts),
      m_printService(printService)
{
    setObjectName(QStringLiteral("userReportScren"));
    setAccessibleName(QStringLiteral("USER REPORT"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSearchRow());
    m_status = new LoadStatusView(
        m_directory.fetches(), [this] { return m_directory.emptyText(); }, [this] { reload(); }, this);
    layout->addWidget(m_status);
    m_focus = new FocusNote([this] { return m_directory.focusText(); }, [this] { m_directory.clearFocus(); }, this);
    layout->addWidget(m_focus);
    layout->addWidget(buildCountRow());
    buildList();
    layout->addWidget(m_list, 1);

    // Connected once the widgets exist, because redraw uses the count, the status and the focus
    // note without null checks. The first redraw shows the directory's present state before the
    // new fetch is started.
    connect(&m_directory, &UserDirectory::changed, this, &UserReportScren::redraw);
    redraw();
    reload();
}

// The connection is cut first, so a change reported while the focus is cleared cannot reach redraw
// on a page that is being destroyed. QObject would drop the connection only later, in its own
// destructor.
UserReportScren::~UserReportScren()
{
    disconnect(&m_directory, nullptr, this, nullptr);
    m_directory.clearFocus();
}

QWidget *UserReportScren::buildSearchRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);
    // outlinedField sets m_searchField, so the lines that use the field have to come after it.
    layout->addWidget(outlinedField(QStringLiteral("Search"), QStringLiteral("searchField"), m_searchField, row), 1);
    m_searchField->setProperty("kavroPageSearch", true);
    QPushButton *search = actionButton(QStringLiteral("Search"), QStringLiteral("searchButton"), row);
    QPushButton *refreshButton = actionButton(QStringLiteral("Refresh"), QStringLiteral("refreshButton"), row);
    // The text is read at the click; typing alone starts no search.
    connect(search, &QPushButton::clicked, this, [this] { m_directory.searchUser(m_searchField->text()); });
    connect(refreshButton, &QPushButton::clicked, this, &UserReportScren::reload);
    layout->addWidget(search);
    layout->addWidget(refreshButton);
    return row;
}

QWidget *UserReportScren::buildCountRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(7, 0, 7, 0);
    m_count = pageLabel(QStringLiteral("totalUsers"), row);
    layout->addWidget(m_count);
    layout->addStretch();

    auto *exports = m_exports = new ExportBar(row);
    QToolButton *info = exports->addBox(QStringLiteral("Info"), QStringLiteral("infoButton"),
                                        svgIcon(QStringLiteral(":/assets/images/infoicon.svg"), ColorManager::of(ColourRole::OnDark)));
    info->setLayoutDirection(Qt::RightToLeft); // the information icon follows its label
    connect(exports, &ExportBar::excelRequested, this, &UserReportScren::exportToExcel);
    connect(exports, &ExportBar::pdfRequested, this, &UserReportScren::exportToPdf);
    connect(exports, &ExportBar::printRequested, this, &UserReportScren::exportToPrint);
    // Info sits among the export boxes but opens the dialog for the common message.
    connect(info, &QToolButton::clicked, this, &UserReportScren::openCommonMessage);
    layout->addWidget(exports);
    return row;
}

void UserReportScren::buildList()
{
    // The model is given the directory itself, which is why redraw does not touch the cards.
    m_model = new UserListModel(m_directory, this);
    m_tile = new UserDetailTile(this);
    m_list = new CardListView(m_tile, this);
    m_list->setObjectName(QStringLiteral("userList"));
    m_list->setAccessibleName(QStringLiteral("Users"));
    m_list->setModel(m_model);
    connect(m_tile, &CardDelegate::actionRequested, this, [this](int action, const QModelIndex &index) {
        // The record is taken now: the dialog acts on it whatever a reload does to the rows.
        openCardAction(action, index.data(RecordRole).value<UserDetailsPtr>());
    });
}

void UserReportScren::openCardAction(int action, const UserDetailsPtr &user)
{
    // An index without a record yields a null pointer, and the dialogs use the user without
    // checking.
    if (!user)
        return;
    switch (action) {
    case UserDetailTile::AutoTrade:
        openAutoTrade(user);
        break;
    case UserDetailTile::Message:
        // open() returns at once, so the page keeps running while the dialog is up; the dialog
        // deletes itself on closing.
        _userMessage(user)->open();
        break;
    case UserDetailTile::Location:
        openTradeLocation(user);
        break;
    }
}

void UserReportScren::redraw()
{
    m_count->setText(QStringLiteral("Total Users : %1").arg(m_directory.userDetailsList().size()));
    m_status->redraw();
    m_focus->redraw();
}

// Used by the constructor, Refresh and the status view. It needs m_searchField, so buildSearchRow
// has to run before it.
void UserReportScren::reload()
{
    startBound(this, [&directory = m_directory] { return directory.getUserDetailsListnew(); });
    // Empties the field only; no search is run from here.
    m_searchField->clear();
}

// Describes the search and the focus that were in force, for the export to state what its list
// covers.
QString UserReportScren::exportContents() const
{
    return UserReportExport::contents(m_directory.searchQuery(), m_directory.focusText());
}

void UserReportScren::exportToExcel()
{
    // The list and its description are copied together when the export starts, so they match each
    // other even if the directory reloads meanwhile.
    m_exports->run(m_prompts, [users = m_directory.userDetailsList(), contents = exportContents()](
                                  ExportProgressPtr progress) {
        return UserReportExport::exportToExcel(users, {contents, std::move(progress)});
    });
}

void UserReportScren::exportToPdf()
{
    m_exports->run(m_prompts, [users = m_directory.userDetailsList(), contents = exportContents()](
                                  ExportProgressPtr progress) {
        return UserReportExport::exportToPdf(users, {contents, std::move(progress)});
    });
}

void UserReportScren::exportToPrint()
{
    // The print service is held by reference, unlike the list, so it has to outlive the export.
    m_exports->run(m_prompts, [users = m_directory.userDetailsList(), contents = exportContents(),
                               &printService = m_printService](ExportProgressPtr progress) {
        return UserReportExport::exportToPrint(users, printService, {contents, std::move(progress)});
    });
}

void UserReportScren::openAutoTrade(const UserDetailsPtr &user)
{
    // The draft holds one pending record, so it is filled from this user before the dialog is
    // built; the dialog's constructor already checks the percentages in it.
    m_autoTrade.getIsAutoModel(*user);
    (new AutoTradeDialog(m_autoTrade, m_directory, m_prompts, user, this))->open();
}

// Returns the dialog unopened; the caller opens it. The journal entry carries the old message, and
// its empty list of sent values is filled by the dialog when it submits.
MessageDialog *UserReportScren::_userMessage(const UserDetailsPtr &user)
{
    auto *dialog = new MessageDialog(
        QStringLiteral("Edit User Message"),
        QStringLiteral("The message shown to %1 (Login Id %2)")
            .arg(OutsideText::isolated(user->Name.value_or(QString())),
                 OutsideText::isolated(user->LoginId.value_or(QString()))),
        user->Message.value_or(QString()),
        [&directory = m_directory, userId = user->userId](QString text) {
            // Only the user's id is held, as an optional, so a record without one passes the empty
            // id on.
            return directory.updateUserMsg(userId, std::move(text));
        },
        [&directory = m_directory] { return directory.getUserDetailsListnew(); },
        ChangeRecord{QStringLiteral("USER REPORT"), QStringLiteral("update user message"), userTarget(*user), {},
                     {{QStringLiteral("message"), user->Message.value_or(QString())}}},
        m_prompts, this);
    dialog->setObjectName(QStringLiteral("userMessageDialog"));
    return dialog;
}

void UserReportScren::openTradeLocation(const UserDetailsPtr &user)
{
    (new TradeLocationDialog(m_directory, m_prompts, user, this))->open();
}

// No reload is handed over, and the journal entry has no old value. The field starts from
// m_commonMessage, the text left from the last time.
void UserReportScren::openCommonMessage()
{
    auto *dialog = new MessageDialog(
        QStringLiteral("Upload Message"), QStringLiteral("The message shown to every user"), m_commonMessage,
        [&directory = m_directory](QString text) { return directory.updateCommanMsg(std::move(text)); }, {},
        ChangeRecord{QStringLiteral("USER REPORT"), QStringLiteral("update common message"),
                     QStringLiteral("the message to every user"), {}, {}},
        m_prompts, this);
    dialog->setObjectName(QStringLiteral("commonMessageDialog"));
    // Text left by Escape is there when the dialog opens again. Cancel empties the field, which
    // arrives here too, so the next opening starts blank.
    connect(dialog, &MessageDialog::messageChanged, this, [this](const QString &text) { m_commonMessage = text; });
    dialog->open();
}
