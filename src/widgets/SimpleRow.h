#pragma once

#include <QList>
#include <QWidget>

// Children in one row: the first at the start, the last at the end, the free
// space shared equally between neighbours. A single child sits at the start.
class SimpleRow : public QWidget
{
    Q_OBJECT

public:
    explicit SimpleRow(const QList<QWidget *> &children, QWidget *parent = nullptr);
};
