#pragma once

#include <QMetaType>

// What a text's colour says. The core decides the meaning (a loss, a running
// subscription); the window turns it into a colour (ColorManager::of).
enum class Tone {
    Plain,    // nothing to say: the text's usual colour
    Good,     // profit, gain, a running subscription, a login today, a switch on
    Bad,      // loss, an ended subscription, no login today, a switch off
    DeepLoss, // the trend chart's tooltip card over a loss
};

inline Tone toneOf(bool good)
{
    return good ? Tone::Good : Tone::Bad;
}

Q_DECLARE_METATYPE(Tone)
