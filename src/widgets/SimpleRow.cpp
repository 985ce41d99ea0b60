#include "SimpleRow.h"

#include <QHBoxLayout>

SimpleRow::SimpleRow(const QList<QWidget *> &children, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (i > 0)
            layout->addStretch(1);
        layout->addWidget(children[i]);
    }
    if (children.size() == 1)
        layout->addStretch(1);
}
