#pragma once

#include "resources/ThemeRoles.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// A field that shows a value picked elsewhere: it never takes typed text.
// Tapping it (or Space while focused) runs the caller's action, which usually
// opens a date picker and writes the picked value back with setText().
class CustomTextField : public QWidget
{
    Q_OBJECT

public:
    CustomTextField(const QString &label, std::function<void()> onTap, ColourRole colour,
                    QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString label() const;
    QLineEdit *editor() const { return m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tap();

    QLabel *m_label;
    QLineEdit *m_editor;
    std::function<void()> m_onTap;
};
