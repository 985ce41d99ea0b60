/*
 * Builds the chip list once, on the first call, and hands every caller a reference to it. Label
 * and value differ only for STOCK OPTIONS, reported as STOCK.
 */
#include "SegmentChips.h"

const QList<ChipRow::Chip> &segmentChips()
{
    static const QList<ChipRow::Chip> chips{
        {QStringLiteral("BANKNIFTY"), QStringLiteral("BANKNIFTY")},
        {QStringLiteral("NIFTY"), QStringLiteral("NIFTY")},
        {QStringLiteral("NIFTY-FIN"), QStringLiteral("NIFTY-FIN")},
        {QStringLiteral("MID-CAP"), QStringLiteral("MID-CAP")},
        {QStringLiteral("STOCK OPTIONS"), QStringLiteral("STOCK")},
        {QStringLiteral("EQUITY"), QStringLiteral("EQUITY")},
    };
    return chips;
}
