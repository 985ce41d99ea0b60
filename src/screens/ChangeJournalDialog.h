#pragma once

#include <QDialog>

#include <QCoro/QCoroTask>

class ChangeJournalTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class UiPrompts;

// "Change journal": every change the console sent, newest first, with the
// filters by page, operation and text, and the export of what is shown to
// a spreadsheet ("ChangeJournal.xlsx" in the reports folder).
class ChangeJournalDialog : public QDialog
{
    Q_OBJECT

public:
    ChangeJournalDialog(const QString &filePath, UiPrompts &prompts, QWidget *parent = nullptr);

    ChangeJournalTable *table() const { return m_table; }
    QTableView *view() const { return m_view; }
    // Writes the shown changes to the spreadsheet and says where.
    QCoro::Task<void> exportToExcel();

private:
    void applyFilter();
    void showCount();

    UiPrompts &m_prompts;
    ChangeJournalTable *m_table;
    QTableView *m_view;
    QComboBox *m_page;
    QComboBox *m_operation;
    QLineEdit *m_text;
    QLabel *m_count;
};
