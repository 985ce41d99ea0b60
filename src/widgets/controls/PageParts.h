#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls that pages share. Their colours and fonts come from the theme's
// style sheet (ThemeManager), selected by each control's style role.

// A deep orange action button with a white label, 150 by 55.
QPushButton *actionButton(const QString &label, const QString &objectName, QWidget *parent);

// An editable field with its label on a white outline. `field` receives the editor.
QWidget *outlinedField(const QString &label, const QString &objectName, QLineEdit *&field, QWidget *parent);

// White text on the page's dark background.
QLabel *pageLabel(const QString &objectName, QWidget *parent);

// An icon from an SVG of the assets, optionally painted in one colour.
QIcon svgIcon(const QString &path, std::optional<QColor> tint);
