#pragma once

#include "ExportResult.h"
#include "services/changes/UiPrompts.h"

#include <QCoro/QCoroTask>

// Runs an export and tells the operator what came of it: the file's path
// with a way to its folder, or why nothing was written. A print job (no
// file) says nothing here: the print dialog was the answer.
QCoro::Task<void> exportAndTell(UiPrompts &prompts, QCoro::Task<ExportResult> exporting);
