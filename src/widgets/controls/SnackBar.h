#pragma once

#include <QColor>
#include <QFrame>

#include <optional>

class QLabel;
class QToolButton;

// One notice at the bottom of the window: the message on a coloured bar,
// floating with rounded corners and a close button, or attached to the
// bottom edge without one.
class SnackBar : public QFrame
{
    Q_OBJECT

public:
    enum class Style { Floating, Attached };

    // `actionText`: a button beside the message (none when empty) that emits actionRequested.
    SnackBar(const QString &message, std::optional<QColor> colour, Style style, QWidget *parent,
             const QString &actionText = QString());

    QString message() const;
    Style style() const { return m_style; }
    QColor colour() const { return m_colour; }
    bool hasCloseButton() const { return m_close != nullptr; }
    QToolButton *closeButton() const { return m_close; }
    QToolButton *actionButton() const { return m_action; }

    // Places the bar at the bottom of its parent's area.
    void placeIn(const QRect &area);

    // Fades out without taking input any more, then deletes itself.
    void leave();
    static constexpr int exitAnimationMs = 150;

    static QColor defaultColour();

Q_SIGNALS:
    void closeRequested();
    void actionRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text;
    QToolButton *m_close = nullptr;
    QToolButton *m_action = nullptr;
    QColor m_colour;
    Style m_style;
};
