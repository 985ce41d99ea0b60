#include "DashboardManager.h"

#include "PageContext.h"
#include "Mydrawer.h"
#include "providers/DashboardProvider.h"

#include <QAction>
#include <QHBoxLayout>

namespace {

QStringList labelsOf(const QList<PageEntry> &pages)
{
    QStringList labels;
    for (const PageEntry &entry : pages)
        labels << entry.label;
    return labels;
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
    resize(1280, 800);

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
