#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;

// The "To" field: typed addresses become chips. An address becomes a chip
// when a blank is typed after it or Enter is pressed, provided it matches
// the address pattern; otherwise the field says "Enter a valid email address".
// Each chip has a cancel icon; Backspace in the empty field deletes the last
// chip. Every change of the chips (and Enter) reports them all as one text,
// each address followed by ",": what the field shows is what is mailed.
class EmailChipsField : public QWidget
{
    Q_OBJECT

public:
    explicit EmailChipsField(QWidget *parent = nullptr);

    static bool isValidAddress(const QString &text);

    QStringList chips() const { return m_chips; }
    QLineEdit *editor() const { return m_editor; }
    QString errorText() const;
    // "a@x.test,b@x.test,"
    QString reportText() const;
    // Makes a chip of an address typed but not yet closed by a blank or
    // Enter; false (with the error shown) when the text is no address.
    bool commitTyped();

Q_SIGNALS:
    void reported(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // False (with the error shown) when the typed text is not an address.
    bool takeTypedAddress();
    void addChip(const QString &address);
    void removeChip(qsizetype at);
    void rebuildChips();
    void showFocus(bool focused);

    QStringList m_chips;
    QWidget *m_chipBox;
    QHBoxLayout *m_chipRow;
    QLineEdit *m_editor;
    QWidget *m_frame;
    QLabel *m_error;
};
