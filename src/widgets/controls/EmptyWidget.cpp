/*
 * A centred label with a fixed text, its look taken from the CardText style role.
 */
#include "EmptyWidget.h"

#include "resources/ThemeManager.h"

EmptyWidget::EmptyWidget(QWidget *parent) : QLabel(QStringLiteral("No Data Found"), parent)
{
    setObjectName(QStringLiteral("emptyWidget"));
    setAlignment(Qt::AlignCenter);
    ThemeManager::setStyleRole(this, StyleRole::CardText);
}
