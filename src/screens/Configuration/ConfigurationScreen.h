#pragma once

#include "services/MasterDataRows.h"
#include "widgets/FormDialog.h"

#include <QString>
#include <QMap>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class CardListView;
class CustomTextField;
class LoadStatusView;
class ChipRow;
class ConfigurationProvider;
class FormDialog;
class MasterDataTile;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class UiPrompts;
template<class Record> class RecordListModel;

// CONFIGURATION: the master data the trading engine trades by. A row of
// section chips ("HOLIDAY", "EXPIRY", "LOT-SIZE"), in EXPIRY and LOT-SIZE a
// row of instrument chips, and the section's body:
// - HOLIDAY: "ADD HOLIDAY" and every holiday, each with delete and edit;
// - EXPIRY: the expiry dates of the chosen index, each with delete and edit,
//   and a round plus button at the lower right that adds one;
// - LOT-SIZE: the lot size and maximum quantity of BANKNIFTY or NIFTY.
// Rows carry the cross-checks' findings in amber (an expiry on a weekend or
// a holiday, two on one day, a holiday on a weekend, a maximum quantity that
// is no multiple of the lot size). The date dialogs show the same findings
// as the date is picked and repeat them in the confirmation ("… Save
// anyway?"); a lot size or maximum quantity that breaks ChangeRules is not
// sent, and names are sent trimmed, never blank.
//
// The page is built afresh on every visit and, once it has been drawn,
// fetches the selected instrument's expiry dates and lot size and all
// holidays. A dialog acts on the record of the row it was opened from.
// Keyboard on the current row: Delete deletes it, Enter or E edits it.
class ConfigurationScreen : public QWidget
{
    Q_OBJECT

public:
    // The texts of the dialogs' fields: they belong to the page, so a dialog
    // closed with Escape leaves them for the next dialog.
    struct Fields
    {
        QString expiryDate;
        QString holiday;
        QString holidayDate;
        QString lotSize;
        QString maxQty;
    };

    ConfigurationScreen(ConfigurationProvider &provider, UiPrompts &prompts, QWidget *parent = nullptr);

    // The dialogs, each opened and returned.
    FormDialog *_insertcard();
    FormDialog *_editcard(int row);
    QWidget *deleteExpiry(int row);
    FormDialog *_insertholidaycard();
    FormDialog *_holidayeditcard(int row);
    QWidget *deleteHoliday(int row);
    // nullptr while the selected instrument's record has not arrived.
    FormDialog *_loteditcard();

    Fields &fields() { return m_fields; }
    ChipRow *sectionChips() const { return m_sections; }
    ChipRow *instrumentChips() const { return m_instruments; }
    CardListView *expiryView() const { return m_expiryView; }
    CardListView *holidayView() const { return m_holidayView; }
    // What the section body shows: a list, the lot-size tile or a message.
    QWidget *shownBody() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildLotTile();
    CardListView *buildList(const QString &name, const QString &accessibleName,
                            RecordListModel<MasterDataRow> *&model, const QList<MasterDataRow> &(ConfigurationProvider::*rows)() const);
    void startFetches();
    void tapSection(const QString &section);
    void tapInstrument(const QString &instrument);
    void fetchExpiryDates(const QString &instrument);
    void fetchLotSize(const QString &instrument);
    void fetchHolidays();
    void showState();
    void showBody();
    void showMessage(const QString &text);
    void openRowAction(int action, int row, bool holiday);
    void askFor(const QString &text);
    MasterDataRow rowOf(RecordListModel<MasterDataRow> *model, int row) const;
    FormDialog::DatePicker datePicker();

    // The reloads after a change: the chip's expiry dates, all holidays.
    std::function<QCoro::Task<void>()> expiryReload();
    std::function<QCoro::Task<void>()> holidayReload();
    void clearHolidayFields();
    // An amber line under the date that shows what the checks find for the
    // date as it is picked (and as the lists held change).
    void showFindings(FormDialog *dialog, CustomTextField *dateField, std::function<QStringList()> find);

    ConfigurationProvider &m_provider;
    UiPrompts &m_prompts;
    Fields m_fields;
    ChipRow *m_sections = nullptr;
    ChipRow *m_instruments = nullptr;
    QPushButton *m_addHoliday = nullptr;
    QStackedWidget *m_body = nullptr;
    CardListView *m_holidayView = nullptr;
    CardListView *m_expiryView = nullptr;
    RecordListModel<MasterDataRow> *m_holidayModel = nullptr;
    RecordListModel<MasterDataRow> *m_expiryModel = nullptr;
    MasterDataTile *m_tile = nullptr;
    QWidget *m_lotTile = nullptr;
    QLabel *m_lotTitle = nullptr;
    QLabel *m_lotSubtitle = nullptr;
    QLabel *m_lotMark = nullptr;
    QLabel *m_message = nullptr;
    QToolButton *m_addExpiry = nullptr;
    QMap<QString, LoadStatusView *> m_statuses; // by section
};
