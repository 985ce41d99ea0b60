#include "PageParts.h"

#include "resources/ThemeManager.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

QPushButton *actionButton(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    ThemeManager::setStyleRole(button, StyleRole::Action);
    button->setFixedSize(150, 55);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget *outlinedField(const QString &label, const QString &objectName, QLineEdit *&field, QWidget *parent)
{
    auto *outline = new QGroupBox(label, parent);
    ThemeManager::setStyleRole(outline, StyleRole::OutlinedField);
    field = new QLineEdit(outline);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setFrame(false);
    auto *layout = new QHBoxLayout(outline);
    layout->setContentsMargins(4, 6, 4, 4);
    layout->addWidget(field);
    return outline;
}

QLabel *pageLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    ThemeManager::setStyleRole(label, StyleRole::PageText);
    return label;
}

QIcon svgIcon(const QString &path, std::optional<QColor> tint)
{
    QSvgRenderer renderer(path);
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), *tint);
    }
    painter.end();
    return QIcon(pixmap);
}
