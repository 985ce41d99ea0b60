#pragma once

#include "ScriptedPrompts.h"
#include "widgets/controls/ChipRow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

// Drives the master-data pages as an operator does: chips, dialogs, buttons,
// and the answers to "Are you sure".
namespace PageDriver {

// The open (visible) dialog with this object name under the page.
template<typename T = QDialog>
T *openDialog(QWidget *page, const QString &name)
{
    for (T *dialog : page->findChildren<T *>(name))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// A dialog deletes itself once closed: hold it in a QPointer and ask this.
template<typename T>
bool gone(const QPointer<T> &dialog)
{
    return !dialog || !dialog->isVisible();
}

inline void click(QWidget *parent, const QString &buttonName)
{
    auto *button = parent->findChild<QAbstractButton *>(buttonName);
    QVERIFY2(button, qPrintable(buttonName));
    QVERIFY2(button->isEnabled(), qPrintable(buttonName));
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void tapChip(ChipRow *row, const QString &value)
{
    QVERIFY2(row->chip(value), qPrintable(value));
    QTest::mouseClick(row->chip(value), Qt::LeftButton);
}

inline void type(QWidget *dialog, const QString &fieldName, const QString &text)
{
    auto *field = dialog->findChild<QLineEdit *>(fieldName);
    QVERIFY2(field, qPrintable(fieldName));
    field->clear();
    QTest::keyClicks(field, text);
}

// Presses the dialog's button and answers the question it asks.
inline void pressAnswering(ScriptedPrompts &prompts, QWidget *dialog, const QString &buttonName, bool sure)
{
    const qsizetype asked = prompts.confirmations.size();
    prompts.confirmAnswers.enqueue(sure);
    click(dialog, buttonName);
    QTRY_COMPARE(prompts.confirmations.size(), asked + 1);
}

} // namespace PageDriver
