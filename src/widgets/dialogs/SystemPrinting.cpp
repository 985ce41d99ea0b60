/*
 * Prints through a service made by a separately loaded module, which is fetched on the first call
 * to printPdf and kept for later ones.
 */
#include "SystemPrinting.h"

#include "services/changes/UiPrompts.h"
#include "services/modules/LoadedModule.h"

SystemPrinting::SystemPrinting(UiPrompts &prompts, QWidget *parent, QString moduleName)
    : m_prompts(prompts), m_parent(parent), m_moduleName(std::move(moduleName))
{
}

SystemPrinting::~SystemPrinting() = default;

QCoro::Task<bool> SystemPrinting::printPdf(QByteArray pdf, QString title)
{
    if (!m_dialog) {
        QString error;
        const auto make = reinterpret_cast<MakeDialogPrintService>(
            LoadedModule::entryPoint(m_moduleName, kMakeDialogPrintServiceSymbol, &error));
        // m_dialog stays empty after a failure, so the next print tries to load the module again.
        if (!make) {
            m_prompts.notice({QStringLiteral("Printing is not available. %1").arg(error), Severity::Error});
            co_return false;
        }
        m_dialog.reset(make(m_parent));
    }
    co_return co_await m_dialog->printPdf(std::move(pdf), std::move(title));
}

void SystemPrinting::setParentWidget(QWidget *parent)
{
    m_parent = parent;
    // Before the first print there is no service to tell; it gets the stored m_parent when it is
    // made.
    if (m_dialog)
        m_dialog->setParentWidget(parent);
}
