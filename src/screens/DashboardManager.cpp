#include "DashboardManager.h"

#include "PageContext.h"
#include "Mydrawer.h"
#include "providers/DashboardProvider.h"

#include "widgets/controls/FocusWait.h"
#include "widgets/controls/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>

namespace {

QStringList labelsOf(const QList<PageEntry> &pages)
{
    QStringList labels;
    for (const PageEntry &entry : pages)
        labels << entry.label;
    return labels;
}

// Narrower than this, the drawer gives the page all but its readable width.
constexpr int kRoomyWidth = 1280;

// The first control of `page` in Tab order, enabled or resting.
QWidget *firstControl(QWidget *page)
{
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

} // namespace

DashboardManager::DashboardManager(PageContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_provider(context.dashboardProvider()), m_pages(pageList()),
      m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("dashboardManager"));
    setWindowTitle(QStringLiteral("KAVRO-TOOL"));
    setAccessibleName(QStringLiteral("KAVRO-TOOL"));
    setAutoFillBackground(true);
    WindowPlacement::place(this, QSize(1280, 800));

    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_drawer = new Mydrawer(m_provider, labelsOf(m_pages), this);
    m_row->addWidget(m_drawer, 0);
    connect(m_drawer, &Mydrawer::connectionSettingsRequested, this, &DashboardManager::connectionSettingsRequested);
    // Notices and pages whose request was refused for the token offer the settings through this.
    auto *openSettings = new QAction(QStringLiteral("Connection settings"), this);
    openSettings->setObjectName(QStringLiteral("openConnectionSettings"));
    connect(openSettings, &QAction::triggered, this, &DashboardManager::connectionSettingsRequested);
    connect(m_drawer, &Mydrawer::aboutRequested, this, &DashboardManager::aboutRequested);
    connect(m_drawer, &Mydrawer::journalRequested, this, &DashboardManager::journalRequested);
    connect(m_drawer, &Mydrawer::profileChosen, this, &DashboardManager::profileChosen);
    connect(m_drawer, &Mydrawer::newProfileRequested, this, &DashboardManager::newProfileRequested);

    connect(&m_provider, &DashboardProvider::pageIndexChanged, this, [this](int index) {
        // The button of the page already shown changes nothing: that page keeps its state.
        // Before the start page, the choice is kept and shown by showStartPage.
        if (m_page && index != m_shownIndex)
            showPage(index);
    });
    addShortcuts();
    qApp->installEventFilter(this);
}

bool DashboardManager::eventFilter(QObject *watched, QEvent *event)
{
    // Without a window manager (a kiosk, a bare X server) nothing gives the
    // keyboard back to this window when one of its dialogs closes: keys would
    // reach the focused field with none of the window's shortcuts (Alt+2
    // typing "2"). Take it back once the dialog has gone; with a window
    // manager the window is active again by then and this does nothing.
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const auto ours = [this](const QWidget *w) {
            while (w && w != this)
                w = w->parentWidget();
            return w == this;
        };
        if (widget->isWindow() && widget != this && ours(widget)) {
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget())
                    activateWindow();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardManager::addShortcuts()
{
    const auto bind = [this](const QKeySequence &keys, const QString &name, auto action) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(name);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    for (int i = 0; i < m_pages.size() && i < 9; ++i)
        bind(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)), QStringLiteral("pageShortcut%1").arg(i + 1),
             [this, i] { showPageFromKeyboard(i); });
    bind(QKeySequence(Qt::Key_F5), QStringLiteral("reloadShortcut"), [this] {
        reloadPage();
        focusFirstControl();
    });
    bind(QKeySequence::Find, QStringLiteral("searchShortcut"), [this] { focusPageSearch(); });
    bind(QKeySequence(Qt::Key_F1), QStringLiteral("helpShortcut"), [this] { Q_EMIT aboutRequested(); });
}

void DashboardManager::showPageFromKeyboard(int index)
{
    // Through the holder, as the drawer's buttons do, so the drawer shows the choice.
    m_provider.updatePageIndex(index);
    if (m_shownIndex == index)
        focusFirstControl();
}

void DashboardManager::focusFirstControl()
{
    QWidget *first = m_page ? firstControl(m_page) : nullptr;
    if (!first)
        return;
    // A control that rests while the page's first work runs (READINESS's
    // "Run checks") has the keyboard once that work is done; the next control
    // would take a key meant for it.
    if (first->isEnabled())
        first->setFocus(Qt::ShortcutFocusReason);
    else
        focusWhenEnabled(first, m_page);
}

void DashboardManager::focusPageSearch()
{
    if (!m_page)
        return;
    // Of the searches shown, the one of highest rank (the property's value):
    // on USER LOG FILE the open log's search (2) before the user box (1).
    QWidget *search = nullptr;
    int rank = 0;
    for (QWidget *w : m_page->findChildren<QWidget *>()) {
        const int own = w->property("kavroPageSearch").toInt();
        if (own > rank && w->isVisibleTo(m_page)) {
            search = w;
            rank = own;
        }
    }
    if (!search)
        return;
    search->setFocus(Qt::ShortcutFocusReason);
    if (auto *field = qobject_cast<QLineEdit *>(search))
        field->selectAll();
}

void DashboardManager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Below a roomy width the drawer keeps only its readable width, so the
    // page has the room for its lists and panels side by side.
    m_drawer->setMaximumWidth(width() < kRoomyWidth ? m_drawer->minimumWidth() : QWIDGETSIZE_MAX);
}

void DashboardManager::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window manager's frame is known once shown: keep all of it on the screen.
    QTimer::singleShot(0, this, [this] { WindowPlacement::keepFrameOnScreen(this); });
}

void DashboardManager::closeEvent(QCloseEvent *event)
{
    WindowPlacement::remember(this);
    QWidget::closeEvent(event);
}

void DashboardManager::showStartPage()
{
    if (!m_page)
        showPage(m_provider.pageIndex());
}

void DashboardManager::showProfile(const QString &name, const QString &colour, bool production,
                                   const QStringList &profiles)
{
    // "<profile> — KAVRO-TOOL": ending in the application's name, the title is taken as it is.
    const QString shown = production ? name.toUpper() + QStringLiteral(" [production]") : name;
    const QString title = name.isEmpty() ? QStringLiteral("KAVRO-TOOL")
                                         : QStringLiteral("%1 \u2014 KAVRO-TOOL").arg(shown);
    setWindowTitle(title);
    m_drawer->showProfile(name, colour, production, profiles);
}

void DashboardManager::reloadPage()
{
    showPage(m_shownIndex);
}

void DashboardManager::showPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    if (m_page) {
        m_row->removeWidget(m_page);
        // Deleted through the event loop: the press that led here may still be on the stack.
        m_page->hide();
        m_page->deleteLater();
    }
    m_shownIndex = index;
    m_page = m_pages[index].create(m_context, this);
    if (m_page->accessibleName().isEmpty())
        m_page->setAccessibleName(m_pages[index].label.toUpper());
    m_row->addWidget(m_page, 1);
    m_page->show();
}
