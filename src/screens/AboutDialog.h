#pragma once

#include "KeyboardShortcuts.h"

#include <QDialog>

// What is running: the console's version, the licences of the font and the
// libraries built into it, where its settings file lives, and its keys.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(const QString &settingsFile, const QList<KeyboardShortcut> &shortcuts, QWidget *parent = nullptr);
};
