#include "OptionDropDown.h"

#include "resources/ColorManager.h"

#include <QAbstractItemView>

OptionDropDown::OptionDropDown(const QString &hint, const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    setAccessibleName(hint);
    setPlaceholderText(hint);
    addItems(items);
    setCurrentIndex(-1);
    setMinimumHeight(44);
    const QString light = ColorManager::whiteA700().name(QColor::HexArgb);
    setStyleSheet(QStringLiteral("QComboBox { color: black; background: white; border: 0.5px solid black;"
                                 " border-radius: 10px; padding: 4px 12px; }"
                                 "QComboBox::drop-down { border: none; width: 28px; }"
                                 "QComboBox::down-arrow { image: url(:/assets/images/dropdownicon.svg); width: 22px;"
                                 " height: 22px; }"
                                 "QComboBox QAbstractItemView { background: %1; color: black;"
                                 " selection-background-color: #e0e0e0; selection-color: black; }")
                      .arg(light));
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
