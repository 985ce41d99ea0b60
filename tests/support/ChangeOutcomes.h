#pragma once

#include "widgets/dialogs/ChangeFlow.h"

#include <QString>
#include <QTest>

// The outcomes of one confirmed change by the back end's answer, the same
// for every dialog that sends one (ChangeFlow): 200 stores it and closes the
// dialog with its done text; another success status is no confirmation and
// a refusal is not stored, and both keep the dialog open with its text.
// Columns: status, notice, closed.
namespace ChangeOutcomes {

inline void addRows(const QString &doneText)
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("closed");
    QTest::newRow("200: stored") << 200 << doneText << true;
    QTest::newRow("201: not confirmed, the dialog stays") << 201 << notSavedText() << false;
    QTest::newRow("204: not confirmed, the dialog stays") << 204 << notSavedText() << false;
    QTest::newRow("500: not stored, the dialog stays")
        << 500 << QStringLiteral("Not saved: The back end refused the change (HTTP 500 Internal Server Error)") << false;
}

} // namespace ChangeOutcomes
