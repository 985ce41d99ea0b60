/*
 * Builds the vertical navigation panel and keeps it in step with the shared page index. A click on
 * a page button only sets the index in the DashboardProvider; the orange highlight moves when the
 * provider's change signal comes back, so a page change made elsewhere shows just as well. The
 * foot buttons and the profile menu end in signals and leave the work to whoever listens. The
 * profile badge stays hidden until showProfile() brings a name, and its menu is filled anew from
 * the stored names each time it is about to open.
 */
#include "Mydrawer.h"

#include "providers/DashboardProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "widgets/controls/CustomButton.h"
#include "widgets/controls/ProfileBadge.h"

#include <algorithm>

#include <QMenu>
#include <QEvent>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int standardDrawerWidth = 304;

// A quiet text button at the drawer's foot (settings, about).
QToolButton *footButton(const QString &text, const QString &accessibleName, const QString &objectName,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(text);
    // The visible text begins with a symbol, so a screen reader gets the wording separately.
    button->setAccessibleName(accessibleName);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCursor(Qt::PointingHandCursor);
    ThemeManager::setStyleRole(button, StyleRole::DrawerLink);
    return button;
}
} // namespace

Mydrawer::Mydrawer(DashboardProvider &provider, const QStringList &labels, QWidget *parent)
    : QFrame(parent), m_provider(provider), m_gap(new QWidget(this)),
      m_settingsButton(footButton(QStringLiteral("\u2699  Connection settings"), QStringLiteral("Connection settings"),
                                  QStringLiteral("connectionSettingsButton"), this)),
      m_aboutButton(footButton(QStringLiteral("\u2139  About"), QStringLiteral("About KAVRO-TOOL"),
                               QStringLiteral("aboutButton"), this)),
      m_journalButton(footButton(QStringLiteral("\u2630  Change journal"), QStringLiteral("Change journal"),
                                 QStringLiteral("changeJournalButton"), this)),
      m_profileButton(new ProfileBadge(this))
{
    setObjectName(QStringLiteral("drawer"));
    setAccessibleName(QStringLiteral("Navigation"));
    // A child widget does not paint its palette's Window colour unless it fills its own
    // background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorManager::of(ColourRole::Panel));
    setPalette(p);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    m_profileButton->setObjectName(QStringLiteral("profileButton"));
    m_profileButton->setPopupMode(QToolButton::InstantPopup);
    m_profileButton->setCursor(Qt::PointingHandCursor);
    m_profileButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The menu starts empty; fillProfileMenu() runs on aboutToShow, before the entries are seen.
    m_profileButton->setMenu(new QMenu(m_profileButton));
    connect(m_profileButton->menu(), &QMenu::aboutToShow, this, &Mydrawer::fillProfileMenu);
    m_profileButton->hide(); // until a profile is in use
    layout->addWidget(m_profileButton);
    layout->addWidget(m_gap);
    for (int i = 0; i < labels.size(); ++i) {
        // The position i is captured by value and serves as the page index, so labels must come in
        // page order.
        auto *button = new CustomButton(labels[i].toUpper(), ColorManager::balck255(),
                                        [this, i] { m_provider.updatePageIndex(i); }, this);
        button->setObjectName(QStringLiteral("drawerButton%1").arg(i));
        layout->addWidget(button);
        m_buttons.append(button);
    }
    // The stretch takes the spare height and so pushes the three text buttons to the foot.
    layout->addStretch(1);

    connect(m_journalButton, &QToolButton::clicked, this, &Mydrawer::journalRequested);
    layout->addWidget(m_journalButton, 0, Qt::AlignLeft);
    connect(m_settingsButton, &QToolButton::clicked, this, &Mydrawer::connectionSettingsRequested);
    layout->addWidget(m_settingsButton, 0, Qt::AlignLeft);
    connect(m_aboutButton, &QToolButton::clicked, this, &Mydrawer::aboutRequested);
    layout->addWidget(m_aboutButton, 0, Qt::AlignLeft);

    connect(&m_provider, &DashboardProvider::pageIndexChanged, this, &Mydrawer::recolour);
    // No index change has been signalled yet, so the first highlight is set by hand.
    recolour();
    keepReadable();
}

void Mydrawer::keepReadable()
{
    // Narrower than its widest label at full size, the drawer's labels would
    // shrink past reading: the page gives up width first.
    if (!layout())
        return;
    // With a widest hint of 180 and side margins of 10 each, the minimum width becomes 200.
    int widest = 0;
    for (const CustomButton *button : std::as_const(m_buttons))
        widest = std::max(widest, button->sizeHint().width());
    for (const QToolButton *button : {m_journalButton, m_settingsButton, m_aboutButton})
        widest = std::max(widest, button->sizeHint().width());
    const QMargins margins = layout()->contentsMargins();
    setMinimumWidth(widest + margins.left() + margins.right());
}

// A new font or style changes the buttons' size hints, so the minimum width is measured again.
// Such an event may come before the layout exists; keepReadable() then returns, and the
// constructor calls it at its end.
void Mydrawer::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        keepReadable();
}

// Stores the name and the list for the next opening of the menu and updates the badge at once. An
// empty name hides the badge. A production profile "live" reads "LIVE" followed by a dot and
// "production"; others keep their own spelling.
void Mydrawer::showProfile(const QString &name, const QString &colour, bool production, const QStringList &profiles)
{
    m_profile = name;
    m_profiles = profiles;
    m_profileButton->setVisible(!name.isEmpty());
    const QString shown = production ? name.toUpper() + QStringLiteral("  \u25cf  production") : name;
    m_profileButton->setText(QStringLiteral("\u25c9  ") + shown);
    m_profileButton->setAccessibleName(QStringLiteral("Deployment profile: %1%2, switch profile")
                                           .arg(name, production ? QStringLiteral(" (production)") : QString()));
    m_profileButton->setToolTip(QStringLiteral("Deployment profile in use; choose another to switch"));
    m_profileButton->setColour(QColor::fromString(colour));
}

void Mydrawer::fillProfileMenu()
{
    QMenu *menu = m_profileButton->menu();
    menu->clear();
    for (const QString &name : m_profiles) {
        QAction *action = menu->addAction(name);
        action->setObjectName(QStringLiteral("profile:") + name);
        action->setCheckable(true);
        action->setChecked(name == m_profile);
        // Choosing the ticked entry emits nothing, though Qt unticks it; the next opening rebuilds
        // the entries and restores the tick. The name is captured by value because the loop
        // variable is gone by then.
        connect(action, &QAction::triggered, this, [this, name] {
            if (name != m_profile)
                Q_EMIT profileChosen(name);
        });
    }
    menu->addSeparator();
    QAction *add = menu->addAction(QStringLiteral("New profile\u2026"));
    add->setObjectName(QStringLiteral("newProfile"));
    connect(add, &QAction::triggered, this, &Mydrawer::newProfileRequested);
}

// Only the width is fixed here; the height still comes from the layout.
QSize Mydrawer::sizeHint() const
{
    return {standardDrawerWidth, QFrame::sizeHint().height()};
}

void Mydrawer::resizeEvent(QResizeEvent *event)
{
    // The drawer spans the window's height: a tenth of it is left empty at the top.
    m_gap->setFixedHeight(event->size().height() / 10);
    QFrame::resizeEvent(event);
}

// Repaints every button, so the old highlight goes as the new one comes. An index that matches no
// button leaves none orange.
void Mydrawer::recolour()
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setBackground(i == m_provider.pageIndex() ? ColorManager::orange() : ColorManager::balck255());
}

QToolButton *Mydrawer::profileButton() const
{
    return m_profileButton;
}
