#pragma once

#include <QDialog>

// What is running: the console's version, the licences of the font and the
// libraries built into it, and where its settings file lives.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(const QString &settingsFile, QWidget *parent = nullptr);
};
