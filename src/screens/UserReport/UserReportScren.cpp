#include "UserReportScren.h"

#include "AutoTradeDialog.h"
#include "MessageDialog.h"
#include "TradeLocationDialog.h"
#include "providers/DashboardProvider.h"
#include "resources/ColorManager.h"
#include "screens/MyApp.h"
#include "services/UserReportExport.h"
#include "services/api_services.h"
#include "widgets/PdfPrintDialog.h"
#include "widgets/UserDetailTile.h"
#include "widgets/UserListModel.h"

#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Starts a reload of the users without waiting for it; a failed reload
// leaves the lists as they were and shows nothing.
QCoro::Task<void> reloadInBackground(DashboardProvider *provider)
{
    try {
        co_await provider->getUserDetailsListnew();
    } catch (const std::exception &) {
    }
}

QCoro::Task<void> logExportFailure(QCoro::Task<ExportResult> exporting)
{
    const ExportResult result = co_await std::move(exporting);
    if (!result.ok())
        qWarning().noquote() << "User report export failed:" << result.error;
}

QCoro::Task<void> sendCommonMessage(QString text)
{
    co_await api_services::updateCommanMsg(std::move(text));
}

QCoro::Task<void> sendUserMessage(std::optional<qint64> userId, QString text)
{
    // Without an id there is no user to address: treated as a failed send.
    if (!userId)
        throw ApiException("The user has no id");
    co_await api_services::updateUserMsg(*userId, std::move(text));
}

// An icon from an SVG of the assets, optionally painted in one colour.
QIcon svgIcon(const QString &path, std::optional<QColor> tint)
{
    QSvgRenderer renderer(path);
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), *tint);
    }
    painter.end();
    return QIcon(pixmap);
}

QPushButton *actionButton(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    button->setFixedSize(150, 55);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 6px; font-weight: bold; }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(ColorManager::deepOrange().name(), ColorManager::deepOrange().darker(120).name()));
    return button;
}

QToolButton *exportButton(const QString &label, const QString &objectName, const QIcon &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(label);
    button->setAccessibleName(label);
    button->setIcon(icon);
    button->setIconSize({20, 20});
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white; border: none;"
                                         " border-radius: 5px; padding: 5px; margin: 8px; }"
                                         "QToolButton:pressed { background: %2; }")
                              .arg(ColorManager::balck255().name(), ColorManager::balck255().lighter(160).name()));
    return button;
}

} // namespace

UserReportScren::UserReportScren(MyApp &app, QWidget *parent)
    : UserReportScren(app.dashboardProvider(), app.prompts(), nullptr, parent)
{
}

UserReportScren::UserReportScren(DashboardProvider &provider, UiPrompts &prompts, PrintService *printService,
                                 QWidget *parent)
    : QWidget(parent), m_provider(provider), m_prompts(prompts), m_printService(printService)
{
    setObjectName(QStringLiteral("userReportScren"));
    setAccessibleName(QStringLiteral("USER REPORT"));
    if (!m_printService) {
        m_ownPrintService = std::make_unique<PdfPrintDialog>(this);
        m_printService = m_ownPrintService.get();
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSearchRow());
    layout->addWidget(buildCountRow());
    buildList();
    layout->addWidget(m_list, 1);

    connect(&m_provider, &DashboardProvider::changed, this, &UserReportScren::showCount);
    showCount();
    reloadInBackground(&m_provider);
}

UserReportScren::~UserReportScren() = default;

QWidget *UserReportScren::buildSearchRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);

    // An outlined field with its label on the outline.
    auto *outline = new QGroupBox(QStringLiteral("Search"), row);
    outline->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid white; border-radius: 4px; margin-top: 9px; padding: 4px 8px 0 8px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: white; }"));
    m_searchField = new QLineEdit(outline);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setAccessibleName(QStringLiteral("Search"));
    m_searchField->setFrame(false);
    m_searchField->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: white; selection-background-color: %1; }")
            .arg(ColorManager::deepOrange().name()));
    auto *fieldLayout = new QHBoxLayout(outline);
    fieldLayout->setContentsMargins(4, 6, 4, 4);
    fieldLayout->addWidget(m_searchField);
    layout->addWidget(outline, 1);

    QPushButton *search = actionButton(QStringLiteral("Search"), QStringLiteral("searchButton"), row);
    QPushButton *refreshButton = actionButton(QStringLiteral("Refresh"), QStringLiteral("refreshButton"), row);
    connect(search, &QPushButton::clicked, this, [this] { m_provider.searchUser(m_searchField->text()); });
    connect(refreshButton, &QPushButton::clicked, this, &UserReportScren::refresh);
    layout->addWidget(search);
    layout->addWidget(refreshButton);
    return row;
}

QWidget *UserReportScren::buildCountRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(7, 0, 7, 0);
    m_count = new QLabel(row);
    m_count->setObjectName(QStringLiteral("totalUsers"));
    m_count->setStyleSheet(QStringLiteral("QLabel { color: white; margin: 8px; }"));
    layout->addWidget(m_count);
    layout->addStretch();

    const QString images = QStringLiteral(":/assets/images/");
    QToolButton *excel = exportButton(QStringLiteral("Excel"), QStringLiteral("excelButton"),
                                      svgIcon(images + "execlicon.svg", ColorManager::green()), row);
    QToolButton *pdf = exportButton(QStringLiteral("PDF"), QStringLiteral("pdfButton"),
                                    svgIcon(images + "pdficon.svg", std::nullopt), row);
    QToolButton *print = exportButton(QStringLiteral("Print"), QStringLiteral("printButton"),
                                      svgIcon(images + "printicon.svg", QColor(Qt::white)), row);
    QToolButton *info = exportButton(QStringLiteral("Info"), QStringLiteral("infoButton"),
                                     svgIcon(images + "infoicon.svg", QColor(Qt::white)), row);
    // The information icon follows its label.
    info->setLayoutDirection(Qt::RightToLeft);
    connect(excel, &QToolButton::clicked, this, &UserReportScren::exportToExcel);
    connect(pdf, &QToolButton::clicked, this, &UserReportScren::exportToPdf);
    connect(print, &QToolButton::clicked, this, &UserReportScren::exportToPrint);
    connect(info, &QToolButton::clicked, this, &UserReportScren::openCommonMessage);
    for (QToolButton *button : {excel, pdf, print, info})
        layout->addWidget(button);
    return row;
}

void UserReportScren::buildList()
{
    m_model = new UserListModel(m_provider, this);
    m_tile = new UserDetailTile(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("userList"));
    m_list->setAccessibleName(QStringLiteral("Users"));
    m_list->setAccessibleDescription(
        QStringLiteral("Enter or A: auto-trade settings; M: user message; L: trade location"));
    // Every card has the same height: the view never measures all rows.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->verticalScrollBar()->setSingleStep(40);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_tile);
    m_list->installEventFilter(this);
    connect(m_tile, &UserDetailTile::autoTradeRequested, this, &UserReportScren::openAutoTrade);
    connect(m_tile, &UserDetailTile::messageRequested, this, &UserReportScren::openUserMessage);
    connect(m_tile, &UserDetailTile::locationRequested, this, &UserReportScren::openTradeLocation);
}

void UserReportScren::showCount()
{
    m_count->setText(QStringLiteral("Total Users : %1").arg(m_provider.userDetailsList().size()));
}

void UserReportScren::refresh()
{
    reloadInBackground(&m_provider);
    m_searchField->clear();
}

bool UserReportScren::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int row = m_list->currentIndex().row();
    if (row < 0)
        return false;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_A:
        openAutoTrade(row);
        return true;
    case Qt::Key_M:
        openUserMessage(row);
        return true;
    case Qt::Key_L:
        openTradeLocation(row);
        return true;
    default:
        return false;
    }
}

void UserReportScren::exportToExcel()
{
    logExportFailure(UserReportExport::exportToExcel(m_provider.userDetailsList()));
}

void UserReportScren::exportToPdf()
{
    logExportFailure(UserReportExport::exportToPdf(m_provider.userDetailsList()));
}

void UserReportScren::exportToPrint()
{
    logExportFailure(UserReportExport::exportToPrint(m_provider.userDetailsList(), *m_printService));
}

void UserReportScren::openAutoTrade(int row)
{
    const UserDetailsPtr user = m_model->userAt(row);
    if (!user)
        return;
    m_provider.getIsAutoModel(*user);
    (new AutoTradeDialog(m_provider, user, this))->open();
}

void UserReportScren::openUserMessage(int row)
{
    const UserDetailsPtr user = m_model->userAt(row);
    if (!user)
        return;
    const std::optional<qint64> userId = user->userId;
    auto *dialog = new MessageDialog(
        QStringLiteral("Edit User Message"), user->Message.value_or(QString()),
        [userId](QString text) { return sendUserMessage(userId, std::move(text)); }, m_prompts, this);
    dialog->setObjectName(QStringLiteral("userMessageDialog"));
    connect(dialog, &MessageDialog::sent, this, [this] { reloadInBackground(&m_provider); });
    dialog->open();
}

void UserReportScren::openTradeLocation(int row)
{
    const UserDetailsPtr user = m_model->userAt(row);
    if (!user)
        return;
    (new TradeLocationDialog(m_provider, user, this))->open();
}

void UserReportScren::openCommonMessage()
{
    auto *dialog = new MessageDialog(QStringLiteral("Upload Message"), m_commonMessage, sendCommonMessage, m_prompts,
                                     this);
    dialog->setObjectName(QStringLiteral("commonMessageDialog"));
    connect(dialog, &MessageDialog::messageChanged, this, [this](const QString &text) { m_commonMessage = text; });
    dialog->open();
}
