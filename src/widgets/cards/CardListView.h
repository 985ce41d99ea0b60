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

    // Keeps a strip of `pixels` free under the rows, for a button floating
    // over the list's lower end.
    void leaveRoomBelow(int pixels) { setViewportMargins(0, 0, 0, pixels); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CardDelegate *m_delegate;
};
