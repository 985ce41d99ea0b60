#include "ConfigurationScreen.h"

#include "providers/ConfigurationProvider.h"
#include "resources/ColorManager.h"
#include "services/BoundWork.h"
#include "services/ChangeRules.h"
#include "services/UiPrompts.h"
#include "widgets/CardListView.h"
#include "widgets/ChipRow.h"
#include "widgets/CustomTextField.h"
#include "widgets/FloatingButton.h"
#include "widgets/FormChange.h"
#include "widgets/LoadStatusView.h"
#include "widgets/MasterDataTile.h"
#include "widgets/OptionDropDown.h"
#include "widgets/PageParts.h"
#include "widgets/RecordListModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kHoliday = QStringLiteral("HOLIDAY");
const QString kExpiry = QStringLiteral("EXPIRY");
const QString kLotSize = QStringLiteral("LOT-SIZE");

const QStringList kInstrumentValues{QStringLiteral("BANKNIFTY"), QStringLiteral("NIFTY"),
                                    QStringLiteral("FINNIFTY"),  QStringLiteral("MIDCPNIFTY"),
                                    QStringLiteral("STOCK"),     QStringLiteral("EQUITY")};

// The instruments whose expiry dates the page lists, and those with a lot-size tile.
bool listsExpiries(const QString &instrument)
{
    return kInstrumentValues.mid(0, 4).contains(instrument);
}

bool showsLotSize(const QString &instrument)
{
    return instrument == u"BANKNIFTY" || instrument == u"NIFTY";
}

QList<ChipRow::Chip> instrumentChipList()
{
    QList<ChipRow::Chip> chips;
    for (const QString &value : kInstrumentValues)
        chips.append({value == u"STOCK" ? QStringLiteral("STOCK OPTIONS") : value, value});
    return chips;
}

QLabel *whiteText(const QString &objectName, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

// The question of a change, or, when the checks found something about its
// date, the findings and "Save anyway?".
Question questionWith(Question plain, const QStringList &findings)
{
    if (!findings.isEmpty())
        plain.text = ChangeRules::saveAnywayText(findings);
    return plain;
}

// What the journal keeps of a change of this page.
ChangeRecord configurationChange(QString operation, QString target, JournalValues sent, JournalValues before = {})
{
    return {QStringLiteral("CONFIGURATION"), std::move(operation), std::move(target), std::move(sent), std::move(before)};
}

QString idText(const std::optional<qint64> &id)
{
    return id ? QStringLiteral(" (id %1)").arg(*id) : QString();
}

QString expiryTarget(const MasterDataRow &row)
{
    return QStringLiteral("%1 expiry of %2").arg(row.subtitle, row.title) + idText(row.id);
}

QString holidayTarget(const MasterDataRow &row)
{
    return QStringLiteral("holiday %1 of %2").arg(row.subtitle, row.title) + idText(row.id);
}

} // namespace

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

    m_tile = new MasterDataTile(this);
    m_holidayView = buildList(QStringLiteral("holidayList"), QStringLiteral("Holidays"), m_holidayModel,
                              &ConfigurationProvider::holidayRows);
    m_expiryView = buildList(QStringLiteral("expiryList"), QStringLiteral("Expiry dates"), m_expiryModel,
                             &ConfigurationProvider::expiryRows);
    connect(m_tile, &CardDelegate::actionRequested, this, [this](int action, const QModelIndex &index) {
        openRowAction(action, index.row(), index.model() == m_holidayModel);
    });
    m_message = whiteText(QStringLiteral("sectionMessage"), 15, false, this);
    m_message->setAlignment(Qt::AlignCenter);
    m_body = new QStackedWidget(this);
    m_body->addWidget(m_holidayView);
    m_body->addWidget(m_expiryView);
    m_body->addWidget(buildLotTile());
    m_body->addWidget(m_message);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_sections);
    layout->addWidget(m_instruments);
    layout->addWidget(m_addHoliday, 0, Qt::AlignHCenter);
    // What each section's list is: loading, failed, or an earlier answer after a failed reload.
    m_statuses = {
        {kHoliday, new LoadStatusView(m_provider.holidayFetches(), {}, [this] { fetchHolidays(); }, this)},
        {kExpiry, new LoadStatusView(m_provider.expiryFetches(), {},
                                     [this] { fetchExpiryDates(m_provider.selectedSectionType()); }, this)},
        {kLotSize, new LoadStatusView(m_provider.lotSizeFetches(), {},
                                      [this] { fetchLotSize(m_provider.selectedSectionType()); }, this)},
    };
    for (auto it = m_statuses.cbegin(); it != m_statuses.cend(); ++it) {
        it.value()->setObjectName(it.key().toLower() + QStringLiteral("Status"));
        layout->addWidget(it.value());
    }
    layout->addWidget(m_body, 1);

    m_addExpiry = floatingAddButton(QStringLiteral("addExpiryButton"), QStringLiteral("Add expiry date"), this);
    connect(m_addExpiry, &QToolButton::clicked, this, &ConfigurationScreen::_insertcard);

    connect(&m_provider, &ConfigurationProvider::changed, this, &ConfigurationScreen::showState);
    for (const LoadState *fetches :
         {&m_provider.expiryFetches(), &m_provider.holidayFetches(), &m_provider.lotSizeFetches()})
        connect(fetches, &LoadState::changed, this, &ConfigurationScreen::showBody);
    showState();
    // Once the page has been drawn.
    QTimer::singleShot(0, this, &ConfigurationScreen::startFetches);
}

CardListView *ConfigurationScreen::buildList(const QString &name, const QString &accessibleName,
                                             RecordListModel<MasterDataRow> *&model,
                                             const QList<MasterDataRow> &(ConfigurationProvider::*rows)() const)
{
    model = new RecordListModel<MasterDataRow>(
        [&provider = m_provider, rows]() -> const QList<MasterDataRow> & { return (provider.*rows)(); },
        [](const MasterDataRow &row) {
            return row.mark.isEmpty() ? row.title + QStringLiteral(", ") + row.subtitle
                                      : row.title + QStringLiteral(", ") + row.subtitle + QStringLiteral(", ") + row.mark;
        },
        this);
    connect(&m_provider, &ConfigurationProvider::changed, model, [model] { model->follow(); });
    auto *view = new CardListView(m_tile, this);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->leaveRoomBelow(floatingButtonRoom());
    return view;
}

QWidget *ConfigurationScreen::buildLotTile()
{
    auto *page = new QWidget(this);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 8, 0, 8);

    m_lotTile = new QWidget(page);
    m_lotTile->setObjectName(QStringLiteral("lotSizeTile"));
    m_lotTile->setAttribute(Qt::WA_StyledBackground);
    m_lotTile->setStyleSheet(QStringLiteral("#lotSizeTile { background: %1; border-radius: 5px; }")
                                 .arg(ColorManager::balck255().name()));
    m_lotTitle = whiteText(QStringLiteral("lotSizeTitle"), 15, true, m_lotTile);
    m_lotSubtitle = whiteText(QStringLiteral("lotSizeSubtitle"), 13, false, m_lotTile);
    m_lotSubtitle->setStyleSheet(QStringLiteral("color: #bdbdbd; background: transparent;"));
    m_lotMark = whiteText(QStringLiteral("lotSizeMark"), 13, false, m_lotTile);
    m_lotMark->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(MasterDataTile::markColour().name()));
    auto *edit = new QToolButton(m_lotTile);
    edit->setObjectName(QStringLiteral("lotEditButton"));
    edit->setAccessibleName(QStringLiteral("Edit lot size"));
    edit->setToolTip(QStringLiteral("Edit"));
    edit->setIcon(svgIcon(QStringLiteral(":/assets/images/moreicon.svg"), QColor(Qt::gray)));
    edit->setIconSize(QSize(22, 22));
    edit->setProperty("kavroRole", QStringLiteral("iconButton"));
    connect(edit, &QToolButton::clicked, this, &ConfigurationScreen::_loteditcard);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_lotTitle);
    texts->addWidget(m_lotSubtitle);
    texts->addWidget(m_lotMark);
    auto *tileLayout = new QHBoxLayout(m_lotTile);
    tileLayout->setContentsMargins(16, 10, 8, 10);
    tileLayout->addLayout(texts, 1);
    tileLayout->addWidget(edit);
    pageLayout->addWidget(m_lotTile);
    pageLayout->addStretch();
    return page;
}

void ConfigurationScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_addHoliday->setFixedWidth(width() * 9 / 10);
    keepAtLowerRight(m_addExpiry, 24);
}

void ConfigurationScreen::startFetches()
{
    const QString instrument = m_provider.selectedSectionType();
    fetchExpiryDates(instrument);
    fetchLotSize(instrument);
    fetchHolidays();
}

void ConfigurationScreen::fetchExpiryDates(const QString &instrument)
{
    startBound(this, [&provider = m_provider, instrument] { return provider.getExpiryList(instrument); });
}

void ConfigurationScreen::fetchLotSize(const QString &instrument)
{
    startBound(this, [&provider = m_provider, instrument] { return provider.getLotSizeData(instrument); });
}

void ConfigurationScreen::fetchHolidays()
{
    startBound(this, [&provider = m_provider] { return provider.getHiolidayList(); });
}

void ConfigurationScreen::tapSection(const QString &section)
{
    m_provider.updateSelectedConfig(section);
    const QString &instrument = m_provider.selectedSectionType();
    // The other section's chip may have changed the instrument meanwhile:
    // its records are fetched rather than another instrument's shown.
    if (section == kHoliday)
        fetchHolidays();
    else if (section == kExpiry && !m_provider.hasExpiryDatesOf(instrument))
        fetchExpiryDates(instrument);
    else if (section == kLotSize && !m_provider.hasLotSizeOf(instrument))
        fetchLotSize(instrument);
}

void ConfigurationScreen::tapInstrument(const QString &instrument)
{
    m_provider.updateSelectedSecrionType(instrument);
    if (m_provider.selectedConfig() == kExpiry)
        fetchExpiryDates(instrument);
    else if (m_provider.selectedConfig() == kLotSize)
        fetchLotSize(instrument);
}

void ConfigurationScreen::showState()
{
    const QString &section = m_provider.selectedConfig();
    m_sections->setSelectedValue(section);
    m_instruments->setSelectedValue(m_provider.selectedSectionType());
    m_instruments->setVisible(section == kExpiry || section == kLotSize);
    m_addHoliday->setVisible(section == kHoliday);
    m_addExpiry->setVisible(section == kExpiry);
    for (auto it = m_statuses.cbegin(); it != m_statuses.cend(); ++it)
        it.value()->setVisible(it.key() == section);
    showBody();
}

void ConfigurationScreen::showMessage(const QString &text)
{
    m_message->setText(text);
    m_body->setCurrentWidget(m_message);
}

void ConfigurationScreen::showBody()
{
    const QString &section = m_provider.selectedConfig();
    const QString &instrument = m_provider.selectedSectionType();
    const auto notLoaded = [this](const LoadState &fetches) {
        if (fetches.busy())
            showMessage(QStringLiteral("Loading…"));
        else if (fetches.failure())
            showMessage(QStringLiteral("Not loaded.")); // the status line above says why, with Retry
        else
            showMessage(QStringLiteral("Not loaded yet."));
    };
    if (section == kHoliday) {
        if (!m_provider.holidayList())
            notLoaded(m_provider.holidayFetches());
        else if (m_provider.holidayList()->isEmpty())
            showMessage(QStringLiteral("No Data Found: the back end holds no holidays."));
        else
            m_body->setCurrentWidget(m_holidayView);
    } else if (section == kExpiry) {
        if (!listsExpiries(instrument))
            showMessage(QStringLiteral("No Data Available"));
        else if (!m_provider.hasExpiryDatesOf(instrument))
            notLoaded(m_provider.expiryFetches());
        else if (m_provider.expiryDatesList()->isEmpty())
            showMessage(QStringLiteral("No Data Found: the back end holds no expiry dates of %1.").arg(instrument));
        else
            m_body->setCurrentWidget(m_expiryView);
    } else {
        if (!showsLotSize(instrument)) {
            showMessage(QStringLiteral("No Data Available"));
        } else if (!m_provider.hasLotSizeOf(instrument)) {
            notLoaded(m_provider.lotSizeFetches());
        } else {
            const LotSizeMasterModel &lot = *m_provider.lotSizeDetails();
            m_lotTitle->setText(MasterDataRows::lotSizeTitle(lot));
            m_lotSubtitle->setText(lot.Instrument.value_or(QString()));
            const QString mark = MasterDataRows::lotSizeMark(lot.Qty, lot.MaxQty);
            m_lotMark->setText(QStringLiteral("⚠ ") + mark);
            m_lotMark->setVisible(!mark.isEmpty());
            m_body->setCurrentWidget(m_lotTile->parentWidget());
        }
    }
}

QWidget *ConfigurationScreen::shownBody() const
{
    QWidget *shown = m_body->currentWidget();
    return shown == m_lotTile->parentWidget() ? m_lotTile : shown;
}

MasterDataRow ConfigurationScreen::rowOf(RecordListModel<MasterDataRow> *model, int row) const
{
    return model->recordAt(row);
}

void ConfigurationScreen::openRowAction(int action, int row, bool holiday)
{
    if (action == MasterDataTile::Delete)
        holiday ? deleteHoliday(row) : deleteExpiry(row);
    else
        holiday ? _holidayeditcard(row) : _editcard(row);
}

void ConfigurationScreen::askFor(const QString &text)
{
    m_prompts.notice({text, Severity::Error});
}

FormDialog::DatePicker ConfigurationScreen::datePicker()
{
    return [&provider = m_provider] { return provider.showCustomDatePicker(); };
}

std::function<QCoro::Task<void>()> ConfigurationScreen::expiryReload()
{
    return [&provider = m_provider] { return provider.getExpiryList(provider.selectedSectionType()); };
}

std::function<QCoro::Task<void>()> ConfigurationScreen::holidayReload()
{
    return [&provider = m_provider] { return provider.getHiolidayList(); };
}

void ConfigurationScreen::showFindings(FormDialog *dialog, CustomTextField *dateField,
                                       std::function<QStringList()> find)
{
    QLabel *label = dialog->addFindings(QStringLiteral("dateFindings"));
    const auto refresh = [label, find] { FormDialog::showFindings(label, find()); };
    connect(dateField->editor(), &QLineEdit::textChanged, label, refresh);
    connect(&m_provider, &ConfigurationProvider::changed, label, refresh);
    refresh();
}

void ConfigurationScreen::clearHolidayFields()
{
    m_fields.holiday.clear();
    m_fields.holidayDate.clear();
}

// Expiry dates.

FormDialog *ConfigurationScreen::_insertcard()
{
    auto *dialog = new FormDialog(QStringLiteral("Insert Expiry Data"), QStringLiteral("expiryInsertDialog"), this);
    auto *instrument = new OptionDropDown(QStringLiteral("Instrument"), kInstrumentValues, dialog);
    instrument->setObjectName(QStringLiteral("instrumentDropDown"));
    instrument->showValue(m_provider.selectedInstrument());
    connect(instrument, &OptionDropDown::chosen, &m_provider, &ConfigurationProvider::updateSelectedInstrument);
    connect(&m_provider, &ConfigurationProvider::changed, instrument,
            [this, instrument] { instrument->showValue(m_provider.selectedInstrument()); });
    dialog->form()->addWidget(instrument);
    dialog->form()->addSpacing(10);
    CustomTextField *date = dialog->addDateField(QStringLiteral("Expiry Date"), QStringLiteral("expiryDateField"),
                                                 m_fields.expiryDate, datePicker());
    const auto findings = [this] {
        return m_provider.expiryFindings(m_fields.expiryDate, m_provider.selectedInstrument().value_or(QString()),
                                         std::nullopt);
    };
    showFindings(dialog, date, findings);
    QPushButton *insert = dialog->button(QStringLiteral("Insert"), QStringLiteral("insertButton"));
    QPushButton *cancel = dialog->button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    dialog->addButtons({insert, cancel});
    connect(cancel, &QPushButton::clicked, dialog, [this, dialog] {
        m_fields.expiryDate.clear();
        dialog->reject();
    });
    connect(insert, &QPushButton::clicked, dialog, [this, dialog, insert, findings] {
        if (m_fields.expiryDate.isEmpty() || !m_provider.selectedInstrument())
            return askFor(QStringLiteral("Choose the instrument and the expiry date first."));
        Change change = confirmedChange(dialog, insert, questionWith(insertQuestion(), findings()),
                                        QStringLiteral("Inserted successfully!"));
        const QString chosen = m_provider.selectedInstrument().value_or(QString());
        change.record = configurationChange(QStringLiteral("insert expiry"), chosen + QStringLiteral(" expiry"),
                                            {{QStringLiteral("Instrument"), chosen},
                                             {QStringLiteral("Expiry Date"), m_fields.expiryDate}});
        change.call = [&provider = m_provider, instrument = m_provider.selectedInstrument(), date = m_fields.expiryDate] {
            return provider.insertExpiryDate(instrument, date);
        };
        // The list of the page's chip, whatever instrument the dialog chose.
        change.reload = expiryReload();
        startFormChange(m_prompts, std::move(change), [this] { m_fields.expiryDate.clear(); });
    });
    dialog->open();
    return dialog;
}

FormDialog *ConfigurationScreen::_editcard(int row)
{
    const MasterDataRow record = rowOf(m_expiryModel, row);
    auto *dialog = new FormDialog(QStringLiteral("Edit Expiry Data"), QStringLiteral("expiryEditDialog"), this);
    dialog->addRecordName(QStringLiteral("Changing the %1 expiry of %2").arg(record.subtitle, record.title));
    CustomTextField *date = dialog->addDateField(QStringLiteral("Expiry Date"), QStringLiteral("expiryDateField"),
                                                 m_fields.expiryDate, datePicker());
    const auto findings = [this, record] {
        return m_provider.expiryFindings(m_fields.expiryDate, record.subtitle, record.id);
    };
    showFindings(dialog, date, findings);
    QPushButton *update = dialog->button(QStringLiteral("Update"), QStringLiteral("updateButton"));
    QPushButton *cancel = dialog->button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    dialog->addButtons({update, cancel});
    connect(cancel, &QPushButton::clicked, dialog, [this, dialog] {
        m_fields.expiryDate.clear();
        dialog->reject();
    });
    connect(update, &QPushButton::clicked, dialog, [this, dialog, update, findings, record, id = record.id] {
        if (m_fields.expiryDate.isEmpty())
            return askFor(QStringLiteral("Pick the expiry date first."));
        Change change = confirmedChange(dialog, update, questionWith(updateQuestion(), findings()),
                                        QStringLiteral("update successfully!"));
        change.record = configurationChange(QStringLiteral("update expiry"), expiryTarget(record),
                                            {{QStringLiteral("Expiry Date"), m_fields.expiryDate}},
                                            {{QStringLiteral("Expiry Date"), record.title}});
        change.call = [&provider = m_provider, id, date = m_fields.expiryDate] {
            return provider.updateSelectedExpiryData(id, date);
        };
        change.reload = expiryReload();
        startFormChange(m_prompts, std::move(change), [this] { m_fields.expiryDate.clear(); });
    });
    dialog->open();
    return dialog;
}

QWidget *ConfigurationScreen::deleteExpiry(int row)
{
    const MasterDataRow record = rowOf(m_expiryModel, row);
    const auto clear = [this] { m_fields.expiryDate.clear(); };
    return openDeleteConfirmation(
        this, m_prompts,
        configurationChange(QStringLiteral("delete expiry"), expiryTarget(record), {},
                            {{QStringLiteral("Instrument"), record.subtitle}, {QStringLiteral("Expiry Date"), record.title}}),
        [&provider = m_provider, id = record.id] { return provider.deleteSelectedExpiryData(id); },
        expiryReload(), clear, clear);
}

// Holidays.

FormDialog *ConfigurationScreen::_insertholidaycard()
{
    auto *dialog = new FormDialog(QStringLiteral("Insert Holiday Data"), QStringLiteral("holidayInsertDialog"), this);
    dialog->addTextField(QStringLiteral("Holiday"), QStringLiteral("holidayField"), m_fields.holiday);
    CustomTextField *date = dialog->addDateField(QStringLiteral("Date"), QStringLiteral("holidayDateField"),
                                                 m_fields.holidayDate, datePicker());
    const auto findings = [this] { return m_provider.holidayFindings(m_fields.holidayDate, std::nullopt); };
    showFindings(dialog, date, findings);
    QPushButton *insert = dialog->button(QStringLiteral("Insert"), QStringLiteral("insertButton"));
    QPushButton *cancel = dialog->button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    dialog->addButtons({insert, cancel});
    connect(cancel, &QPushButton::clicked, dialog, [this, dialog] {
        clearHolidayFields();
        dialog->reject();
    });
    connect(insert, &QPushButton::clicked, dialog, [this, dialog, insert, findings] {
        const std::optional<QString> name = ChangeRules::requiredText(m_fields.holiday);
        if (!name || m_fields.holidayDate.isEmpty())
            return askFor(QStringLiteral("Enter the holiday and pick its date first."));
        Change change = confirmedChange(dialog, insert, questionWith(insertQuestion(), findings()),
                                        QStringLiteral("Inserted successfully!"));
        change.record = configurationChange(QStringLiteral("insert holiday"), QStringLiteral("holiday ") + *name,
                                            {{QStringLiteral("Holiday"), *name},
                                             {QStringLiteral("Date"), m_fields.holidayDate}});
        change.call = [&provider = m_provider, date = m_fields.holidayDate, name = *name] {
            return provider.insertHoliday(date, name);
        };
        change.reload = holidayReload();
        startFormChange(m_prompts, std::move(change), [this] { clearHolidayFields(); });
    });
    dialog->open();
    return dialog;
}

FormDialog *ConfigurationScreen::_holidayeditcard(int row)
{
    const MasterDataRow record = rowOf(m_holidayModel, row);
    auto *dialog = new FormDialog(QStringLiteral("Edit Holiday Data"), QStringLiteral("holidayEditDialog"), this);
    dialog->addRecordName(QStringLiteral("Changing the holiday %1 of %2").arg(record.subtitle, record.title));
    dialog->addTextField(QStringLiteral("Holiday"), QStringLiteral("holidayField"), m_fields.holiday);
    CustomTextField *date = dialog->addDateField(QStringLiteral("Date"), QStringLiteral("holidayDateField"),
                                                 m_fields.holidayDate, datePicker());
    const auto findings = [this, id = record.id] { return m_provider.holidayFindings(m_fields.holidayDate, id); };
    showFindings(dialog, date, findings);
    QPushButton *update = dialog->button(QStringLiteral("Update"), QStringLiteral("updateButton"));
    QPushButton *cancel = dialog->button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    dialog->addButtons({update, cancel});
    connect(cancel, &QPushButton::clicked, dialog, [this, dialog] {
        clearHolidayFields();
        dialog->reject();
    });
    connect(update, &QPushButton::clicked, dialog, [this, dialog, update, findings, record, id = record.id] {
        const std::optional<QString> name = ChangeRules::requiredText(m_fields.holiday);
        if (!name || m_fields.holidayDate.isEmpty())
            return askFor(QStringLiteral("Enter the holiday and pick its date first."));
        Change change = confirmedChange(dialog, update, questionWith(updateQuestion(), findings()),
                                        QStringLiteral("update successfully!"));
        change.record = configurationChange(
            QStringLiteral("update holiday"), holidayTarget(record),
            {{QStringLiteral("Holiday"), *name}, {QStringLiteral("Date"), m_fields.holidayDate}},
            {{QStringLiteral("Holiday"), record.subtitle}, {QStringLiteral("Date"), record.title}});
        change.call = [&provider = m_provider, id, date = m_fields.holidayDate, name = *name] {
            return provider.updateSelectedHolidayData(id, date, name);
        };
        change.reload = holidayReload();
        startFormChange(m_prompts, std::move(change), [this] { clearHolidayFields(); });
    });
    dialog->open();
    return dialog;
}

QWidget *ConfigurationScreen::deleteHoliday(int row)
{
    const MasterDataRow record = rowOf(m_holidayModel, row);
    return openDeleteConfirmation(
        this, m_prompts,
        configurationChange(QStringLiteral("delete holiday"), holidayTarget(record), {},
                            {{QStringLiteral("Holiday"), record.subtitle}, {QStringLiteral("Date"), record.title}}),
        [&provider = m_provider, id = record.id] { return provider.deleteSelectedHoliday(id); },
        holidayReload(), [this] { clearHolidayFields(); }, {});
}

// Lot size.

FormDialog *ConfigurationScreen::_loteditcard()
{
    if (!m_provider.hasLotSizeOf(m_provider.selectedSectionType()))
        return nullptr;
    // A copy: a fetch that ends while the dialog is open changes neither its
    // fields nor the record it sends for.
    const LotSizeMasterModel record = *m_provider.lotSizeDetails();
    m_fields.lotSize = record.Qty.value_or(QString());
    m_fields.maxQty = record.MaxQty.value_or(QString());

    auto *dialog = new FormDialog(QStringLiteral("Edit Lot-Size"), QStringLiteral("lotSizeDialog"), this);
    QLabel *instrument = new QLabel(record.Instrument.value_or(QString()), dialog);
    instrument->setObjectName(QStringLiteral("lotInstrument"));
    QFont bold = instrument->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    instrument->setFont(bold);
    dialog->form()->addWidget(instrument);
    dialog->form()->addSpacing(10);
    QLineEdit *lotField = dialog->addTextField(QStringLiteral("Lot-Size"), QStringLiteral("lotSizeField"), m_fields.lotSize);
    dialog->form()->addSpacing(10);
    QLineEdit *maxField = dialog->addTextField(QStringLiteral("Max-Qty"), QStringLiteral("maxQtyField"), m_fields.maxQty);
    auto *mark = new QLabel(dialog);
    mark->setObjectName(QStringLiteral("lotSizeMark"));
    mark->setWordWrap(true);
    mark->setStyleSheet(QStringLiteral("QLabel { color: #e65100; }"));
    dialog->form()->addSpacing(6);
    dialog->form()->addWidget(mark);
    const auto checkNumbers = [this, mark] {
        const QString found = MasterDataRows::lotSizeMark(m_fields.lotSize, m_fields.maxQty);
        mark->setText(found.isEmpty() ? QString() : QStringLiteral("⚠ ") + found);
        mark->setVisible(!found.isEmpty());
    };
    connect(lotField, &QLineEdit::textChanged, mark, checkNumbers);
    connect(maxField, &QLineEdit::textChanged, mark, checkNumbers);
    checkNumbers();

    QPushButton *update = dialog->button(QStringLiteral("Update"), QStringLiteral("updateButton"));
    QPushButton *cancel = dialog->button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    dialog->addButtons({update, cancel});
    connect(cancel, &QPushButton::clicked, dialog, [this, dialog] {
        m_fields.lotSize.clear();
        m_fields.maxQty.clear();
        dialog->reject();
    });
    connect(update, &QPushButton::clicked, dialog, [this, dialog, update, record, id = record.id] {
        if (m_fields.lotSize.isEmpty() || m_fields.maxQty.isEmpty())
            return askFor(QStringLiteral("Enter the Lot-Size and the Max-Qty first."));
        const QStringList problems = ChangeRules::lotSizeProblems(m_fields.lotSize, m_fields.maxQty);
        if (!problems.isEmpty())
            return askFor(QStringLiteral("Not sent: ") + problems.join(QStringLiteral("; ")) + u'.');
        const std::optional<qint64> lotSize = ChangeRules::wholeNumber(m_fields.lotSize);
        const std::optional<qint64> maxQty = ChangeRules::wholeNumber(m_fields.maxQty);
        Change change = confirmedChange(dialog, update, updateQuestion(), QStringLiteral("update successfully!"));
        change.record = configurationChange(
            QStringLiteral("update lot size"),
            record.Instrument.value_or(QString()) + idText(record.id),
            {{QStringLiteral("Lot-Size"), QString::number(*lotSize)}, {QStringLiteral("Max-Qty"), QString::number(*maxQty)}},
            {{QStringLiteral("Lot-Size"), record.Qty.value_or(QString())},
             {QStringLiteral("Max-Qty"), record.MaxQty.value_or(QString())}});
        change.call = [&provider = m_provider, id, lotSize, maxQty] {
            return provider.updateSelectedLotSizeData(id, lotSize, maxQty);
        };
        change.reload = [&provider = m_provider] { return provider.getLotSizeData(provider.selectedSectionType()); };
        startFormChange(m_prompts, std::move(change), [this] {
            m_fields.lotSize.clear();
            m_fields.maxQty.clear();
        });
    });
    dialog->open();
    return dialog;
}

