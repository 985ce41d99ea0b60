#pragma once

#include <QChar>
#include <QString>

// Texts that come from outside (the back end, the log server): names, login
// ids, brokers. They are shown among the console's own texts and go into file
// names, so their own direction controls must not rearrange what surrounds
// them or make a name read as something else ("exe.png" for "\u202Egnp.exe").
namespace OutsideText {

// The explicit direction controls: embeddings and overrides (U+202A to
// U+202E) and isolates (U+2066 to U+2069).
bool isBidiControl(QChar c);

// The text without its explicit direction controls.
QString withoutBidiControls(QString text);

// The text for display among other texts: without its explicit direction
// controls, between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so it
// keeps its own direction and cannot reorder its neighbours. Empty stays empty.
QString isolated(QString text);

} // namespace OutsideText
