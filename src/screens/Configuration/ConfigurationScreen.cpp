/*
 * Ties three record sections to one page of chips, status lines and a stacked body. The selected
 * section and instrument live in the provider, not here: a tap writes to the provider, whose
 * change signal leads to redraw(), and redraw() sets the chips, buttons and body from what it
 * reads back. Fetches take a second path, where a section's load state changes and showBody()
 * picks between its list and a message. The dialog methods hand over to the section that owns the
 * records.
 */
#include "ConfigurationScreen.h"

#include "ExpirySection.h"
#include "HolidaySection.h"
#include "LotSizeSection.h"
#include "providers/ConfigurationProvider.h"
#include "resources/ThemeManager.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/ChipRow.h"
#include "widgets/controls/FloatingButton.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/controls/PageParts.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These names are at once chip captions, chip values, the provider's selected section and the
// "section" property of the status lines. They are compared as text, so the same constant must be
// used in all those places.
const QString kHoliday = QStringLiteral("HOLIDAY");
const QString kExpiry = QStringLiteral("EXPIRY");
const QString kLotSize = QStringLiteral("LOT-SIZE");

QList<ChipRow::Chip> instrumentChipList()
{
    QList<ChipRow::Chip> chips;
    // Only the caption of STOCK differs: the chip reads "STOCK OPTIONS" but still reports "STOCK",
    // the value the provider and the sections work with.
    for (const QString &value : ExpirySection::instruments())
        chips.append({value == u"STOCK" ? QStringLiteral("STOCK OPTIONS") : value, value});
    return chips;
}

QLabel *messageLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("sectionMessage"));
    label->setFont(ThemeManager::font(FontRole::Message));
    ThemeManager::setStyleRole(label, StyleRole::CardText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The order matters: the sections must exist before the status lines ask for their load states,
// and both add buttons before redraw() shows or hides them.
ConfigurationScreen::ConfigurationScreen(ConfigurationProvider &provider, UiPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_prompts(prompts)
{
    setObjectName(QStringLiteral("configurationScreen"));
    setAccessibleName(QStringLiteral("CONFIGURATION"));

    m_sections = new ChipRow({{kHoliday, kHoliday}, {kExpiry, kExpiry}, {kLotSize, kLotSize}}, this);
    m_sections->setObjectName(QStringLiteral("sectionChips"));
    m_sections->setAccessibleName(QStringLiteral("Section"));
    m_instruments = new ChipRow(instrumentChipList(), this);
    m_instruments->setObjectName(QStringLiteral("instrumentChips"));
    m_instruments->setAccessibleName(QStringLiteral("Instrument"));
    connect(m_sections, &ChipRow::chipTapped, this, &ConfigurationScreen::tapSection);
    connect(m_instruments, &ChipRow::chipTapped, this, &ConfigurationScreen::tapInstrument);

    m_addHoliday = actionButton(QStringLiteral("ADD HOLIDAY"), QStringLiteral("addHolidayButton"), this);
    m_addHoliday->setFixedHeight(40);
    connect(m_addHoliday, &QPushButton::clicked, this, &ConfigurationScreen::_insertholidaycard);

    buildSections();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_sections);
    layout->addWidget(m_instruments);
    layout->addWidget(m_addHoliday, 0, Qt::AlignHCenter);
    // What each section's list is: loading, failed, or an earlier answer after a failed reload.
    for (const QString &name : {kHoliday, kExpiry, kLotSize}) {
        MasterDataSection *shown = section(name);
        // The callback looks up the selected instrument when it runs, so it fetches for the
        // current chip and not for the one selected when the page was built.
        auto *status = new LoadStatusView(shown->fetches(), {},
                                          [this, shown] { shown->fetch(m_provider.selectedSectionType()); }, this);
        status->setObjectName(name.toLower() + QStringLiteral("Status"));
        // redraw() finds the status line to show by this property. The object name is the
        // lower-case form, such as "lot-sizeStatus", and would not match the section name.
        status->setProperty("section", name);
        layout->addWidget(status);
        // A section that isn't showing may also report here. That does no harm, because showBody()
        // looks up the selected section again instead of using the sender.
        connect(&shown->fetches(), &LoadState::changed, this, &ConfigurationScreen::showBody);
    }
    layout->addWidget(m_body, 1);

    m_addExpiry = floatingAddButton(QStringLiteral("addExpiryButton"), QStringLiteral("Add expiry date"), this);
    connect(m_addExpiry, &QToolButton::clicked, this, &ConfigurationScreen::_insertcard);
    // The last expiry's ⋮ scrolls clear of the floating button.
    expiryView()->leaveRoomBelow(floatingButtonRoom());

    connect(&m_provider, &ConfigurationProvider::changed, this, &ConfigurationScreen::redraw);
    redraw();
    // Once the page has been drawn.
    QTimer::singleShot(0, this, &ConfigurationScreen::startFetches);
}

// Creates the sections and puts their views into the stack, with the shared message label as the
// last page. All sections get the same m_fields, so text left by one dialog is there for the next.
void ConfigurationScreen::buildSections()
{
    const MasterDataSection::Context context{m_provider, m_prompts, m_fields, this};
    m_holidays = new HolidaySection(context);
    m_expiries = new ExpirySection(context);
    m_lotSize = new LotSizeSection(context);
    m_message = messageLabel(this);
    m_body = new QStackedWidget(this);
    // The casts give the braced list a single element type; three different pointer types would
    // not compile here.
    for (MasterDataSection *each : {static_cast<MasterDataSection *>(m_holidays),
                                    static_cast<MasterDataSection *>(m_expiries),
                                    static_cast<MasterDataSection *>(m_lotSize)})
        m_body->addWidget(each->view());
    m_body->addWidget(m_message);
}

MasterDataSection *ConfigurationScreen::section(const QString &name) const
{
    // A name that is neither HOLIDAY nor EXPIRY ends at the lot-size section, so a new section
    // needs its own case here or it would show lot sizes.
    if (name == kHoliday)
        return m_holidays;
    return name == kExpiry ? static_cast<MasterDataSection *>(m_expiries) : m_lotSize;
}

void ConfigurationScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Multiplies before dividing, as 9 / 10 alone is 0 in whole numbers: a page 1000 wide gives a
    // button 900 wide.
    m_addHoliday->setFixedWidth(width() * 9 / 10);
    // The round button is in no layout, so it has to be placed again whenever the page changes
    // size.
    keepAtLowerRight(m_addExpiry, 24);
}

// Fetches all three lists, not just the one showing, so that another section can often open with
// its records already there.
void ConfigurationScreen::startFetches()
{
    const QString instrument = m_provider.selectedSectionType();
    m_expiries->fetch(instrument);
    m_lotSize->fetch(instrument);
    m_holidays->fetch(instrument);
}

void ConfigurationScreen::tapSection(const QString &name)
{
    m_provider.updateSelectedConfig(name);
    // The other section's chip may have changed the instrument meanwhile:
    // its records are fetched rather than another instrument's shown.
    const QString &instrument = m_provider.selectedSectionType();
    // For example, with NIFTY loaded in both sections, tapping BANKNIFTY under LOT-SIZE fetches
    // only its lot size. Going back to EXPIRY then finds that holds("BANKNIFTY") is false and
    // fetches its dates.
    if (MasterDataSection *tapped = section(name); !tapped->holds(instrument))
        tapped->fetch(instrument);
}

// Fetches without asking holds() first, so a tap reloads even records already held. Only the
// showing section is fetched; tapSection() brings the other one up to date when it is opened.
void ConfigurationScreen::tapInstrument(const QString &instrument)
{
    m_provider.updateSelectedSecrionType(instrument);
    if (m_provider.selectedConfig() != kHoliday)
        section(m_provider.selectedConfig())->fetch(instrument);
}

void ConfigurationScreen::redraw()
{
    const QString &shown = m_provider.selectedConfig();
    m_sections->setSelectedValue(shown);
    m_instruments->setSelectedValue(m_provider.selectedSectionType());
    m_instruments->setVisible(shown != kHoliday);
    m_addHoliday->setVisible(shown == kHoliday);
    m_addExpiry->setVisible(shown == kExpiry);
    // The status lines were created as direct children of this page, so the search need not go
    // into the sections' own widgets.
    for (LoadStatusView *status : findChildren<LoadStatusView *>(Qt::FindDirectChildrenOnly))
        status->setVisible(status->property("section").toString() == shown);
    showBody();
}

void ConfigurationScreen::showBody()
{
    MasterDataSection *shown = section(m_provider.selectedConfig());
    // An empty message means that the section has a list to show; any other text takes the list's
    // place.
    const QString message = shown->message(m_provider.selectedSectionType());
    m_message->setText(message);
    m_body->setCurrentWidget(message.isEmpty() ? static_cast<QWidget *>(shown->view()) : m_message);
}

QWidget *ConfigurationScreen::shownBody() const
{
    return m_body->currentWidget();
}

// Valid only after buildSections(), which is why the constructor reserves the room for the
// floating button after that call.
CardListView *ConfigurationScreen::expiryView() const
{
    return m_expiries->view();
}

CardListView *ConfigurationScreen::holidayView() const
{
    return m_holidays->view();
}

CardListView *ConfigurationScreen::lotSizeView() const
{
    return m_lotSize->view();
}

FormDialog *ConfigurationScreen::_insertcard()
{
    return m_expiries->openInsert();
}

// The row is an index into the list as it stands now; the section copies that row's record, so a
// later reload doesn't change what the dialog edits.
FormDialog *ConfigurationScreen::_editcard(int row)
{
    return m_expiries->openEdit(row);
}

QWidget *ConfigurationScreen::deleteExpiry(int row)
{
    return m_expiries->openDelete(row);
}

FormDialog *ConfigurationScreen::_insertholidaycard()
{
    return m_holidays->openInsert();
}

FormDialog *ConfigurationScreen::_holidayeditcard(int row)
{
    return m_holidays->openEdit(row);
}

QWidget *ConfigurationScreen::deleteHoliday(int row)
{
    return m_holidays->openDelete(row);
}

// Takes no row, because the lot-size form edits the one record of the selected instrument.
FormDialog *ConfigurationScreen::_loteditcard()
{
    return m_lotSize->openEdit();
}
