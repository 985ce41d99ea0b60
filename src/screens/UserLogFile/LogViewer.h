#pragma once

#include <QWidget>

class LogView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// A log view with its tools above it: a search that highlights matches and
// steps through them (Enter or F3 forward, Shift+F3 back), a filter that
// keeps only the matching lines with their count, both as plain text or a
// regular expression and case-insensitive unless "Match case" is on, the
// switches for line numbers and level colours, and "Save filtered lines".
class LogViewer : public QWidget
{
    Q_OBJECT

public:
    explicit LogViewer(QWidget *parent = nullptr);

    LogView *view() const { return m_view; }
    void setText(QString text);
    // Applies the filter field at once instead of after the typing pause.
    void applyFilter();

Q_SIGNALS:
    // "Save filtered lines" was pressed; the lines are view()->shownText().
    void saveShownRequested();

private:
    void applySearch();
    void showCount();

    LogView *m_view;
    QLineEdit *m_search;
    QLineEdit *m_filter;
    QCheckBox *m_regex;
    QCheckBox *m_matchCase;
    QLabel *m_count;
    QPushButton *m_saveShown;
    QTimer *m_filterPause;
};
