#pragma once

#include <QList>
#include <QString>

// The console's own keys, one list for the window that binds them and the
// About dialog that shows them.
struct KeyboardShortcut
{
    QString keys;   // as shown, in the platform's text (e.g. "Alt+1")
    QString action; // what the keys do
};

QList<KeyboardShortcut> keyboardShortcuts(int pageCount);

// An HTML table of the shortcuts for a rich-text label.
QString shortcutTable(const QList<KeyboardShortcut> &shortcuts);
