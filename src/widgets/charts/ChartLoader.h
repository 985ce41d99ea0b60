#pragma once

#include "widgets/charts/Charts.h"

#include <QByteArray>
#include <QString>

class QLabel;

// Loads the chart module on the first chart a page makes (LoadedModule).
namespace ChartLoader {

// Where the makers come from: the chart module and its entry point.
struct Source
{
    QString module = QStringLiteral("kavro_charts");
    QByteArray entryPoint = kChartMakersSymbol;
};

// The module's makers; null, with `error` saying why, when the module or its
// entry point cannot be found.
const ChartMakers *makers(QString *error);

// Makes later calls look elsewhere (a test's missing module or entry point).
void setSource(const Source &source);

// What a page shows where its chart would be when there is none: the reason.
QLabel *unavailable(const QString &error, QWidget *parent);

} // namespace ChartLoader
