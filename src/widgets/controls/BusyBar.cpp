#include "BusyBar.h"

#include "providers/LoadState.h"
#include "resources/ThemeManager.h"

BusyBar::BusyBar(const LoadState &fetches, QWidget *parent) : QProgressBar(parent)
{
    setObjectName(QStringLiteral("busyBar"));
    setAccessibleName(QStringLiteral("Loading"));
    ThemeManager::setStyleRole(this, StyleRole::BusyBar);
    setRange(0, 0); // no known end: the bar moves to and fro
    setTextVisible(false);
    setFixedHeight(3);
    // The bar keeps its room when hidden, so the page below never jumps.
    QSizePolicy keepRoom = sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    setSizePolicy(keepRoom);
    setVisible(fetches.busy());
    connect(&fetches, &LoadState::changed, this, [this, &fetches] { setVisible(fetches.busy()); });
}
