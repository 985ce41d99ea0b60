/*
 * Edits one user's allocations and switches through a table of member pointers, so a handler needs
 * just a row number to find its values in either record. The widgets start from the user's record,
 * while edits go to the pending record in the draft; the refusals and the submission read that
 * pending record, not the widgets. When the draft reports a change, the switches are set again
 * from it. The pending record must already belong to this user when the constructor runs, since
 * its percentages are checked there.
 */
#include "AutoTradeDialog.h"

#include "UserDialogHeader.h"
#include "providers/AutoTradeDraft.h"
#include "providers/UserDirectory.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/changes/ChangeRules.h"
#include "widgets/dialogs/DialogParts.h"
#include "widgets/forms/Form.h"
#include "widgets/controls/ToggleSwitch.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

// One instrument: its dialog label and where its values live in the user
// record, in the pending record and among copyWith's arguments.
struct InstrumentRow
{
    const char *label;
    // Completes the object names of the row's widgets, such as "percentBankNifty" and
    // "switchBankNifty".
    const char *objectKey;
    // This pointer and those below name a member, not a value; .* applies them to whichever record
    // is at hand.
    std::optional<QString> UserDetailsModel::*percent;
    std::optional<qint64> UserDetailsModel::*userSwitch;
    std::optional<QString> IsAutoModel::*pendingPercent;
    std::optional<qint64> IsAutoModel::*pendingSwitch;
    std::optional<qint64> IsAutoSwitches::*copyArgument;
};

// The order here is the row order on screen and the index into m_percentFields and m_switches. Row
// 1, for example, pairs NIFTY and isNiftyOn of the user with NPercent and NIsAuto of the pending
// record. A missing entry would still compile and leave its row with null pointers, so this list
// and kRows change together.
const std::array<InstrumentRow, AutoTradeDialog::kRows> kInstruments{{
    {"Bank Nifty", "BankNifty", &UserDetailsModel::BANKNIFTY, &UserDetailsModel::isAuto, &IsAutoModel::BNPercent,
     &IsAutoModel::BNIsAuto, &IsAutoSwitches::bnIsAuto},
    {"Nifty", "Nifty", &UserDetailsModel::NIFTY, &UserDetailsModel::isNiftyOn, &IsAutoModel::NPercent,
     &IsAutoModel::NIsAuto, &IsAutoSwitches::nIsAuto},
    {"Nifty Fin", "NiftyFin", &UserDetailsModel::NIFTYFIN, &UserDetailsModel::isFinNiftyOn, &IsAutoModel::NFPercent,
     &IsAutoModel::NFIsAuto, &IsAutoSwitches::nfIsAuto},
    {"Midcap", "Midcap", &UserDetailsModel::MIDCAP, &UserDetailsModel::isMidCapOn, &IsAutoModel::MCPercent,
     &IsAutoModel::MCIsAuto, &IsAutoSwitches::mcIsAuto},
    {"Equity", "Equity", &UserDetailsModel::EQUITY, &UserDetailsModel::isEquityOn, &IsAutoModel::EQPercent,
     &IsAutoModel::EQIsAuto, &IsAutoSwitches::eqIsAuto},
}};

// The record's values as the journal keeps them, keys as sent.
JournalValues journalValues(const IsAutoModel &model)
{
    JournalValues values;
    // ordered_json keeps the keys in the order toJson adds them, and the journal lists them in
    // that order.
    const nlohmann::ordered_json json = model.toJson();
    for (const auto &item : json.items()) {
        const auto &value = item.value();
        // dump() would put quotes round a string, so text is taken as it is; numbers and null go
        // through dump().
        values.append({QString::fromStdString(item.key()),
                       QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump())});
    }
    return values;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    ThemeManager::setStyleRole(line, StyleRole::Divider);
    return line;
}

} // namespace

// The user must not be null. m_before is built from *m_user, so m_user has to stay declared before
// it in the class. It is a copy taken now because percentage edits later change the shared record
// in place, and the journal needs the values from before them.
AutoTradeDialog::AutoTradeDialog(AutoTradeDraft &draft, UserDirectory &directory, UiPrompts &prompts,
                                 UserDetailsPtr user, QWidget *parent)
    : QDialog(parent), m_draft(draft), m_directory(directory), m_prompts(prompts), m_user(std::move(user)),
      m_before(IsAutoModel::fromUserDetails(*m_user))
{
    setObjectName(QStringLiteral("autoTradeDialog"));
    setWindowTitle(QStringLiteral("Update User Details"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildTable());
    scroll->viewport()->setAutoFillBackground(false);
    // The content takes 40 % of the window's width.
    const QWidget *window = parent ? parent->window() : nullptr;
    // A window 1200 wide gives 480; one 900 wide gives 360, so the floor of 380 applies, as it
    // does without a parent.
    scroll->setMinimumWidth(std::max(380, window ? window->width() * 40 / 100 : 0));

    auto *layout = dialogLayout(this);
    layout->addLayout(userDialogHeader(QStringLiteral("Update User Details"), *m_user, this));
    layout->addWidget(scroll, 1);
    m_refusals = new QLabel(this);
    m_refusals->setObjectName(QStringLiteral("allocationRefusals"));
    m_refusals->setTextFormat(Qt::PlainText);
    m_refusals->setWordWrap(true);
    ThemeManager::setStyleRole(m_refusals, StyleRole::ColouredText, ColourRole::ErrorOnLight);
    reserveLine(m_refusals);
    layout->addWidget(m_refusals);
    layout->addLayout(cancelAndSendRow(
        this, m_prompts, {QStringLiteral("Update"), QStringLiteral("updateButton"), [this] { return submission(); }}));

    // Connected after buildTable has filled m_switches, which the slot uses without a null check.
    connect(&m_draft, &AutoTradeDraft::changed, this, &AutoTradeDialog::showPendingSwitches);
    // Comes last because it ends in showRefusals, which needs m_refusals.
    updateAllocation();
}

// Grid row 0 holds the headings. The table gets its parent when the scroll area takes it over.
QWidget *AutoTradeDialog::buildTable()
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("allocationTable"));
    table->setAttribute(Qt::WA_StyledBackground);
    ThemeManager::setStyleRole(table, StyleRole::WhitePanel);
    auto *grid = new QGridLayout(table);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(boldLabel(QStringLiteral("Segments"), table), 0, 0);
    grid->addWidget(boldLabel(QStringLiteral("% Allocation"), table), 0, 1, Qt::AlignHCenter);
    grid->addWidget(boldLabel(QStringLiteral("Auto Trade"), table), 0, 2, Qt::AlignRight);

    for (int row = 0; row < kRows; ++row) {
        const InstrumentRow &instrument = kInstruments[row];
        // Each instrument takes two grid rows, the divider and then the widgets: row 0 uses 1 and
        // 2, row 4 uses 9 and 10.
        const int gridRow = 1 + 2 * row;
        grid->addWidget(divider(table), gridRow, 0, 1, 3);

        auto *field = new QLineEdit(table);
        field->setObjectName(QStringLiteral("percent") + QLatin1String(instrument.objectKey));
        field->setAccessibleName(QLatin1String(instrument.label) + QStringLiteral(" % Allocation"));
        field->setAlignment(Qt::AlignCenter);
        field->setFrame(false);
        field->setFixedWidth(64);
        ThemeManager::setStyleRole(field, StyleRole::PlainField);
        // textEdited reports typing only, so the setText calls in updateAllocation do not write
        // back into the records.
        connect(field, &QLineEdit::textEdited, this, [this, row](const QString &text) { onPercentEdited(row, text); });
        m_percentFields[row] = field;

        auto *cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addStretch();
        cell->addWidget(field);
        cell->addWidget(new QLabel(QStringLiteral("%"), table));
        cell->addStretch();

        auto *toggle = new ToggleSwitch(table);
        toggle->setObjectName(QStringLiteral("switch") + QLatin1String(instrument.objectKey));
        toggle->setAccessibleName(QLatin1String(instrument.label) + QStringLiteral(" Auto Trade"));
        connect(toggle, &ToggleSwitch::toggled, this, [this, row](bool on) { onSwitchToggled(row, on); });
        m_switches[row] = toggle;

        grid->addWidget(new QLabel(QLatin1String(instrument.label), table), gridRow + 1, 0);
        grid->addLayout(cell, gridRow + 1, 1);
        grid->addWidget(toggle, gridRow + 1, 2, Qt::AlignRight);
    }
    // The row after the last instrument, 11 for five rows, takes the spare height and keeps the
    // others together at the top.
    grid->setRowStretch(1 + 2 * kRows, 1);
    return table;
}

// An absent percentage shows as an empty field, and a switch is on only for the value 1; absent or
// other values show as off.
void AutoTradeDialog::updateAllocation()
{
    for (int row = 0; row < kRows; ++row) {
        const InstrumentRow &instrument = kInstruments[row];
        m_percentFields[row]->setText(((*m_user).*instrument.percent).value_or(QString()));
        // Without the blocker, setChecked would run onSwitchToggled and change the pending record
        // although nobody touched the switch.
        const QSignalBlocker quiet(m_switches[row]);
        m_switches[row]->setChecked(((*m_user).*instrument.userSwitch).value_or(0) == 1);
    }
    showRefusals();
}

// Checks the pending record, so an edit counts only once it has reached the draft. The refusals
// come in table order, at most one for an instrument.
QStringList AutoTradeDialog::allocationRefusals() const
{
    QStringList refusals;
    const IsAutoModel &pending = m_draft.isAutoModel();
    for (const InstrumentRow &instrument : kInstruments) {
        // An absent percentage is sent as "0".
        const std::optional<QString> &percent = pending.*instrument.pendingPercent;
        const QString refusal =
            percent ? ChangeRules::allocationRefusal(*percent, QLatin1String(instrument.label)) : QString();
        if (!refusal.isEmpty())
            refusals.append(refusal);
    }
    return refusals;
}

void AutoTradeDialog::showRefusals()
{
    const QStringList refusals = allocationRefusals();
    m_refusals->setText(refusals.join(u'\n'));
    m_refusals->setVisible(!refusals.isEmpty());
}

void AutoTradeDialog::onSwitchToggled(int row, bool on)
{
    // Only this row's argument is filled in; the other optionals stay empty. The user's own record
    // is left alone, unlike with a percentage edit.
    IsAutoSwitches changed;
    changed.*kInstruments[row].copyArgument = on ? 1 : 0;
    m_draft.updateIsAutoModel(m_draft.isAutoModel().copyWith(changed));
}

void AutoTradeDialog::onPercentEdited(int row, const QString &text)
{
    const InstrumentRow &instrument = kInstruments[row];
    // The shared record changes in place: the card shows it and a reopened dialog starts from it.
    (*m_user).*instrument.percent = text;
    // Works on a copy, so the draft's record changes only through updateIsAutoModel, which takes
    // the finished record.
    IsAutoModel pending = m_draft.isAutoModel();
    pending.*instrument.pendingPercent = text;
    m_draft.updateIsAutoModel(std::move(pending));
    m_directory.recordEdited();
    // Must follow the draft's update, since the refusals are read from the draft.
    showRefusals();
}

// Sets the switches only. The percentage fields are left alone, so the text cursor stays where the
// user is typing.
void AutoTradeDialog::showPendingSwitches()
{
    const IsAutoModel &pending = m_draft.isAutoModel();
    for (int row = 0; row < kRows; ++row) {
        const QSignalBlocker quiet(m_switches[row]);
        m_switches[row]->setChecked((pending.*kInstruments[row].pendingSwitch).value_or(0) == 1);
    }
}

Submission AutoTradeDialog::submission()
{
    // Two refusals A and B are joined as "Not sent: A; B." in one line.
    if (const QStringList refusals = allocationRefusals(); !refusals.isEmpty())
        return Refusal{QStringLiteral("Not sent: ") + refusals.join(QStringLiteral("; ")) + u'.'};
    // The call and the reload hold the draft and the directory, not the dialog. The call reads the
    // pending record when it runs, while the journal values are taken here.
    return Change{.call = [&draft = m_draft] { return draft.sendIsAuto(draft.isAutoModel()); },
                  .doneText = QStringLiteral("update successfully!"),
                  .reload = [&directory = m_directory] { return directory.getUserDetailsListnew(); },
                  .record = ChangeRecord{QStringLiteral("USER REPORT"), QStringLiteral("update auto-trade"),
                                         userTarget(*m_user), journalValues(m_draft.isAutoModel()),
                                         journalValues(m_before)}};
}
