#pragma once

#include <QProgressBar>

class LoadState;

// A thin moving bar that shows while a list's newest fetch runs and goes
// away when it ends, with data or with a failure. It never blocks the page.
class BusyBar : public QProgressBar
{
    Q_OBJECT

public:
    BusyBar(const LoadState &fetches, QWidget *parent = nullptr);
};
