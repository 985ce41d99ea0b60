#pragma once

#include "ChipRow.h"

// The trading segments, as the segment chips of the report pages show them
// (label) and report them (the value the holders and back end use).
const QList<ChipRow::Chip> &segmentChips();
