#pragma once

#include <QColor>
#include <QString>

// The rounded outline of the picker fields: every border state draws it.
struct OutlineInputBorder
{
    int radius = 5;
    QColor color = Qt::white;
    int width = 1;

    // The style-sheet declarations that draw this outline.
    QString styleSheet() const;
};

OutlineInputBorder getOutlineInputBorder();
