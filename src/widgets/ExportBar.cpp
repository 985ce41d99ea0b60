#include "ExportBar.h"

#include "PageParts.h"
#include "resources/ColorManager.h"

#include <QHBoxLayout>
#include <QToolButton>

ExportBar::ExportBar(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("exportBar"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    const QString images = QStringLiteral(":/assets/images/");
    connect(addBox(QStringLiteral("Excel"), QStringLiteral("excelButton"),
                   svgIcon(images + "execlicon.svg", ColorManager::green())),
            &QToolButton::clicked, this, &ExportBar::excelRequested);
    connect(addBox(QStringLiteral("PDF"), QStringLiteral("pdfButton"), svgIcon(images + "pdficon.svg", std::nullopt)),
            &QToolButton::clicked, this, &ExportBar::pdfRequested);
    connect(addBox(QStringLiteral("Print"), QStringLiteral("printButton"),
                   svgIcon(images + "printicon.svg", QColor(Qt::white))),
            &QToolButton::clicked, this, &ExportBar::printRequested);
}

QToolButton *ExportBar::addBox(const QString &label, const QString &objectName, const QIcon &icon)
{
    auto *box = new QToolButton(this);
    box->setObjectName(objectName);
    box->setProperty("kavroRole", QStringLiteral("exportBox"));
    box->setText(label);
    box->setAccessibleName(label);
    box->setIcon(icon);
    box->setIconSize({20, 20});
    box->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    box->setCursor(Qt::PointingHandCursor);
    m_layout->addWidget(box);
    return box;
}
