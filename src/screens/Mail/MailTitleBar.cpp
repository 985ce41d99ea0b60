/*
 * Lays out the title row of the mail pages as one horizontal layout: an optional back button, the
 * title, then a stretch. Buttons added afterwards are appended to the same layout, so they land
 * beyond the stretch, in the order of the calls. The back button only emits backRequested; the
 * owner of the bar decides what follows.
 */
#include "MailTitleBar.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

QToolButton *flatButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ThemeManager::setStyleRole(button, StyleRole::MailTitleButton);
    return button;
}

} // namespace

MailTitleBar::MailTitleBar(const QString &title, bool withBack, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mailTitleBar"));
    setAttribute(Qt::WA_StyledBackground);
    ThemeManager::setStyleRole(this, StyleRole::MailTitleBar);
    setFixedHeight(56);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 0, 8, 0);
    if (withBack) {
        QToolButton *back = flatButton(QStringLiteral("\u2190"), QStringLiteral("backButton"), this);
        back->setAccessibleName(QStringLiteral("Back"));
        connect(back, &QToolButton::clicked, this, &MailTitleBar::backRequested);
        m_row->addWidget(back);
    }
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("mailTitle"));
    ThemeManager::setStyleRole(label, StyleRole::MailTitle);
    m_row->addWidget(label);
    m_row->addStretch(1);
}

QToolButton *MailTitleBar::addButton(const QString &symbol, const QString &label, const QString &objectName)
{
    // The symbol "+" with the label "Add" gives "+ Add"; an empty label leaves just "+", with no
    // trailing space.
    QToolButton *button = flatButton(label.isEmpty() ? symbol : symbol + u' ' + label, objectName, this);
    // A symbol alone says little to a screen reader, so a button without a label is announced by
    // its object name.
    button->setAccessibleName(label.isEmpty() ? objectName : label);
    m_row->addWidget(button);
    return button;
}
