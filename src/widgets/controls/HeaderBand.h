#pragma once

#include <QStringList>
#include <QWidget>

// The head of a table of cards: a deep orange band with rounded upper corners
// and one bold white title per column, the columns of equal width and the
// titles centred in them, as the cards below place their texts.
class HeaderBand : public QWidget
{
    Q_OBJECT

public:
    HeaderBand(QStringList titles, QWidget *parent = nullptr);

    const QStringList &titles() const { return m_titles; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_titles;
};
