#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class CustomTextField;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A white dialog of a declared form (see Form.h): a bold title, a column of
// fields and its buttons at the right. Fields are bound to texts the page
// owns, so a dialog closed with Escape leaves its text for the next dialog,
// and a text the flow empties is empty in the next one. Deleted when closed.
class FormDialog : public QDialog
{
    Q_OBJECT

public:
    // Opens a picker on the date a field shows (its text, maybe empty) and
    // gives the picked date's text.
    using DatePicker = std::function<QCoro::Task<std::optional<QString>>(const QString &shown)>;

    FormDialog(const QString &title, const QString &objectName, QWidget *parent);

    QVBoxLayout *form() const { return m_form; }

    // An editable field with its label in black over the page's text.
    QLineEdit *addTextField(const QString &label, const QString &objectName, QString &text);
    // A field that is not typed into: a tap opens the date picker on the
    // field's text and a picked date replaces it; a closed picker leaves it.
    CustomTextField *addDateField(const QString &label, const QString &objectName, QString &text, DatePicker pick);
    // A bold line under the title naming the record the dialog changes.
    QLabel *addRecordName(const QString &text);
    // An amber line for what the checks found. Its line is kept while it is
    // hidden, so the fields and buttons stay put as findings come and go.
    QLabel *addFindings(const QString &objectName);
    static void showFindings(QLabel *label, const QStringList &findings);
    QPushButton *button(const QString &label, const QString &objectName);

private:
    QCoro::Task<void> pickInto(QPointer<CustomTextField> field, QString &text, DatePicker pick);

    QVBoxLayout *m_form;
};
