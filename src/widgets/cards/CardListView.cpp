#include "CardListView.h"

#include "CardDelegate.h"
#include "resources/ThemeManager.h"

#include <QKeyEvent>
#include <QScrollBar>

CardListView::CardListView(CardDelegate *delegate, QWidget *parent) : QListView(parent), m_delegate(delegate)
{
    // Every card has the same height: the view never measures all rows.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    verticalScrollBar()->setSingleStep(40);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    ThemeManager::setStyleRole(this, StyleRole::CardList);
    ThemeManager::setStyleRole(verticalScrollBar(), StyleRole::ThinScrollBar);
    setItemDelegate(delegate);
    setAccessibleDescription(delegate->keyHelp());
}

void CardListView::keyPressEvent(QKeyEvent *event)
{
    if (m_delegate->triggerKey(currentIndex(), event->key()))
        return;
    QListView::keyPressEvent(event);
}
