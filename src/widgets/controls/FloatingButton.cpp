/*
 * Makes a round button as a child of the page and computes its position and the list space it
 * needs, all from one diameter and bottom margin. No layout places it here, so it stays where it
 * was last moved.
 */
#include "FloatingButton.h"

#include "PageParts.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"

#include <QToolButton>

namespace {
constexpr int kDiameter = 56;
constexpr int kBottomMargin = 24;
} // namespace

QToolButton *floatingAddButton(const QString &objectName, const QString &accessibleName, QWidget *page)
{
    auto *button = new QToolButton(page);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setIcon(svgIcon(QStringLiteral(":/assets/images/addicon.svg"), ColorManager::of(ColourRole::OnDark)));
    button->setIconSize(QSize(28, 28));
    button->setFixedSize(kDiameter, kDiameter);
    button->setCursor(Qt::PointingHandCursor);
    ThemeManager::setStyleRole(button, StyleRole::FloatingButton); // round: kDiameter across
    return button;
}

void keepAtLowerRight(QToolButton *button, int rightMargin)
{
    const QWidget *page = button->parentWidget();
    // On a page of 800 by 600 with a right margin of 20 the button lands at (724, 520).
    button->move(page->width() - button->width() - rightMargin, page->height() - button->height() - kBottomMargin);
    button->raise();
}

int floatingButtonRoom()
{
    // 56 + 24 + 8 = 88, which leaves 8 between the last row and the button's top.
    return kDiameter + kBottomMargin + 8;
}
