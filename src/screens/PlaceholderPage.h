#pragma once

#include <QWidget>

// The slot of a page that is not part of this build yet: its title on the
// page background, and nothing that pretends to work.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString &title, QWidget *parent = nullptr);
};
