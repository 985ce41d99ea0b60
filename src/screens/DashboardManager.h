#pragma once

#include "PageList.h"

#include <QPointer>
#include <QWidget>

class DashboardProvider;
class PageContext;
class Mydrawer;
class QHBoxLayout;

// The main window: the drawer and, beside it, the page at pageIndex. A page
// is built afresh each time it is shown and dropped when another is chosen.
// What concerns the whole application (settings, profiles, the journal,
// About) it asks for through its signals.
class DashboardManager : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardManager(PageContext &context, QWidget *parent = nullptr);

    Mydrawer *drawer() const { return m_drawer; }
    QWidget *currentPage() const { return m_page; }
    int shownIndex() const { return m_shownIndex; }

    // Shows the page the drawer has selected, once the connection values are
    // loaded; until then the window shows the drawer alone.
    void showStartPage();
    // Builds the shown page again (after the connection settings changed).
    void reloadPage();
    // The deployment profile in use, in the title and the drawer.
    void showProfile(const QString &name, const QString &colour, bool production, const QStringList &profiles);
    // Moves the keyboard focus to the shown page's search field, if it has one.
    void focusPageSearch();

Q_SIGNALS:
    // From the drawer, or a notice that offers the connection settings.
    void connectionSettingsRequested();
    void aboutRequested();
    void journalRequested();
    void profileChosen(const QString &name);
    void newProfileRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPage(int index);
    void addShortcuts();
    // Shows the page and puts the keyboard focus on its first control.
    void showPageFromKeyboard(int index);
    // The keyboard goes to the shown page's first control, or waits for it
    // while it rests.
    void focusFirstControl();

    PageContext &m_context;
    DashboardProvider &m_provider;
    const QList<PageEntry> m_pages;
    QHBoxLayout *m_row;
    Mydrawer *m_drawer;
    QPointer<QWidget> m_page;
    int m_shownIndex = -1;
};
