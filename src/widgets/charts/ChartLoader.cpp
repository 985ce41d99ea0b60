/*
 * Finds the chart module's entry point by name and calls it for the makers, or builds a label that
 * gives the reason for failure.
 */
#include "widgets/charts/ChartLoader.h"

#include "resources/ThemeManager.h"
#include "services/modules/LoadedModule.h"

#include <QLabel>

namespace {

ChartLoader::Source &source()
{
    // Created on first use, so it is ready whenever it is first asked for.
    static ChartLoader::Source current;
    return current;
}

} // namespace

const ChartMakers *ChartLoader::makers(QString *error)
{
    // The cast is unchecked: the exported function must have exactly the ChartMakersEntry
    // signature.
    const auto entry = reinterpret_cast<ChartMakersEntry>(
        LoadedModule::entryPoint(source().module, source().entryPoint.constData(), error));
    return entry ? entry() : nullptr;
}

void ChartLoader::setSource(const Source &next)
{
    source() = next;
}

QLabel *ChartLoader::unavailable(const QString &error, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("The chart cannot be shown. %1").arg(error), parent);
    label->setObjectName(QStringLiteral("chartUnavailable"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ThemeManager::setStyleRole(label, StyleRole::PageText);
    return label;
}
