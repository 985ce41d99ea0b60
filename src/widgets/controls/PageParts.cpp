/*
 * Builds the small controls that pages share, giving each its object name and style role, and
 * turns SVG files into icons.
 */
#include "PageParts.h"

#include "resources/ThemeManager.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

QPushButton *actionButton(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    ThemeManager::setStyleRole(button, StyleRole::Action);
    button->setFixedSize(150, 55);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The returned outline is what the caller places; the editor is its child and is deleted with it.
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
    // Drawn by Qt's SVG image plugin, which loads the SVG library when the
    // first icon is made rather than when the console starts.
    QImageReader reader(path);
    // Must be set before read(), so the drawing is rendered at this size.
    reader.setScaledSize(QSize(48, 48));
    QImage image = reader.read();
    // A file that cannot be read gives a null image, which cannot be painted on; the icon is then
    // empty.
    if (tint && !image.isNull()) {
        QPainter painter(&image);
        // SourceIn keeps the image's transparency and replaces its colours: a half-transparent
        // edge pixel becomes a half-transparent pixel of an opaque tint, so edges stay smooth.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *tint);
    }
    return QIcon(QPixmap::fromImage(std::move(image)));
}
