#pragma once

#include "ConfigurationFields.h"

#include <QMap>
#include <QString>
#include <QWidget>

class CardListView;
class ChipRow;
class ConfigurationProvider;
class ExpirySection;
class FormDialog;
class HolidaySection;
class LotSizeSection;
class MasterDataSection;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class UiPrompts;

// CONFIGURATION: the master data the trading engine trades by. A row of
// section chips ("HOLIDAY", "EXPIRY", "LOT-SIZE"), in EXPIRY and LOT-SIZE a
// row of instrument chips, and the section's body:
// - HOLIDAY: "ADD HOLIDAY" and every holiday, each with delete and edit;
// - EXPIRY: the expiry dates of the chosen index, each with delete and edit,
//   and a round plus button at the lower right that adds one;
// - LOT-SIZE: the lot size and maximum quantity of BANKNIFTY or NIFTY.
// Each section (HolidaySection, ExpirySection, LotSizeSection) holds its
// list, its card painter and its forms; this page holds the chips, the
// status lines and which section's body shows.
//
// The page is built afresh on every visit and, once it has been drawn,
// fetches the selected instrument's expiry dates and lot size and all
// holidays. A dialog acts on the record of the row it was opened from.
// Keyboard on the current row: Delete deletes it, Enter or E edits it.
class ConfigurationScreen : public QWidget
{
    Q_OBJECT

public:
    using Fields = ConfigurationFields;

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
    CardListView *expiryView() const;
    CardListView *holidayView() const;
    CardListView *lotSizeView() const;
    // What the section body shows: a section's list or a message.
    QWidget *shownBody() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildSections();
    void startFetches();
    void tapSection(const QString &section);
    void tapInstrument(const QString &instrument);
    void redraw();
    void showBody();
    MasterDataSection *section(const QString &name) const;

    ConfigurationProvider &m_provider;
    UiPrompts &m_prompts;
    Fields m_fields;
    HolidaySection *m_holidays = nullptr;
    ExpirySection *m_expiries = nullptr;
    LotSizeSection *m_lotSize = nullptr;
    ChipRow *m_sections = nullptr;
    ChipRow *m_instruments = nullptr;
    QPushButton *m_addHoliday = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_message = nullptr;
    QToolButton *m_addExpiry = nullptr;
};
