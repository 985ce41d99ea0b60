/*
 * Shows a reason and a button, both driven by callbacks: m_why gives the text and decides whether
 * the note is visible, showAll runs on a click. The click does not redraw the note; redraw() must
 * be called once the reason has changed.
 */
#include "FocusNote.h"

#include "PageParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FocusNote::FocusNote(std::function<QString()> why, std::function<void()> showAll, QWidget *parent)
    : QWidget(parent), m_why(std::move(why)), m_text(pageLabel(QStringLiteral("focusText"), this))
{
    setObjectName(QStringLiteral("focusNote"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 4, 15, 4);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    auto *all = new QPushButton(QStringLiteral("Show all"), this);
    all->setObjectName(QStringLiteral("showAllButton"));
    connect(all, &QPushButton::clicked, this, [showAll = std::move(showAll)] { showAll(); });
    layout->addWidget(m_text, 1);
    layout->addWidget(all);
    redraw();
}

void FocusNote::redraw()
{
    const QString why = m_why();
    m_text->setText(QStringLiteral("Showing the records of ") + why);
    setVisible(!why.isEmpty());
}
