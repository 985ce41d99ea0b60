/*
 * Lets a combo box stand for an optional text, with index -1 as "nothing chosen" both when shown
 * and when read.
 */
#include "OptionDropDown.h"

#include "resources/ThemeManager.h"

#include <QAbstractItemView>

OptionDropDown::OptionDropDown(const QString &hint, const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    setAccessibleName(hint);
    setPlaceholderText(hint);
    addItems(items);
    setCurrentIndex(-1);
    setMinimumHeight(44);
    ThemeManager::setStyleRole(this, StyleRole::OptionDropDown);
    // activated is sent for the operator's choice only, so showValue() does not set off chosen.
    connect(this, &QComboBox::activated, this, [this](int row) { Q_EMIT chosen(itemText(row)); });
}

void OptionDropDown::showValue(const std::optional<QString> &value)
{
    setCurrentIndex(value ? findText(*value) : -1);
}

std::optional<QString> OptionDropDown::value() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return currentText();
}
