#pragma once

#include <QComboBox>
#include <QStringList>

#include <optional>

// The drop-down of the master-data dialogs (instrument, exchange): a hint in
// black while nothing is chosen, the items in the given order, in a box with
// a thin black border and round corners; the opened menu is light with black
// text. The holder keeps the choice: the drop-down shows it (showValue) and
// reports the operator's choice (chosen).
class OptionDropDown : public QComboBox
{
    Q_OBJECT

public:
    OptionDropDown(const QString &hint, const QStringList &items, QWidget *parent = nullptr);

    // Shows the value; nothing chosen (the hint) for nullopt or a value not offered.
    void showValue(const std::optional<QString> &value);
    std::optional<QString> value() const;

Q_SIGNALS:
    void chosen(const QString &value);
};
