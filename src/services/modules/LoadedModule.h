#pragma once

#include <QString>
#include <QStringList>

// The mail and spreadsheet writers live in modules of their own (GMime and
// libxlsxwriter pull a dozen libraries), loaded the first time a mail is built
// or a workbook written, so the console's start does not pay for them.
//
// A module is looked for only in fixed places: beside an installed console
// (<bin>/../lib/kavro-tool) and, for a program that runs inside the build
// folder (the console, tests, benchmarks), in the build's module folder. Never
// in the working folder or a folder named by the environment.
namespace LoadedModule {

// The folders searched for a program at `executablePath`, in order.
QStringList searchFolders(const QString &executablePath);

// The entry point `symbol` of the module `name` (e.g. "kavro_mime"), loading
// the module on the first call; later calls return the same address. Empty,
// with `error` saying why, when the module or its entry point is missing.
// Safe to call from any thread.
void *entryPoint(const QString &name, const char *symbol, QString *error);

} // namespace LoadedModule
