#pragma once

#include <QListView>

class CardDelegate;

// A scrolling list of cards of one height, painted by a CardDelegate: the
// view never measures all rows, scrolls by pixels and hands keys pressed on
// the current card to the delegate's actions.
class CardListView : public QListView
{
    Q_OBJECT

public:
    CardListView(CardDelegate *delegate, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CardDelegate *m_delegate;
};
