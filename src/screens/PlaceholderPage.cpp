/*
 * Lays out a single title label, with a stretch below it that takes the spare height and so keeps
 * the title at the top edge.
 */
#include "PlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("placeholderPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setProperty("kavroRole", QStringLiteral("titleBar"));
    layout->addWidget(heading);
    layout->addStretch(1);
}
