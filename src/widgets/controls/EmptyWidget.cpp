#include "EmptyWidget.h"

EmptyWidget::EmptyWidget(QWidget *parent) : QLabel(QStringLiteral("No Data Found"), parent)
{
    setObjectName(QStringLiteral("emptyWidget"));
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}
