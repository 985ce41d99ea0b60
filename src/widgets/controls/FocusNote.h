#pragma once

#include <QWidget>

#include <functional>

class QLabel;

// Says that a list shows only the records another page pointed at (READINESS's
// "Open"), and why, with "Show all" to see every record again. Hidden while
// the list is not focused.
class FocusNote : public QWidget
{
    Q_OBJECT

public:
    // `why`: what the shown records have in common, empty when not focused.
    FocusNote(std::function<QString()> why, std::function<void()> showAll, QWidget *parent = nullptr);

    void redraw();

private:
    std::function<QString()> m_why;
    QLabel *m_text;
};
