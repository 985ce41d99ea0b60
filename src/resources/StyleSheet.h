#pragma once

#include "ThemeRoles.h"

#include <QLatin1StringView>
#include <QString>

// The one application style sheet: every look a StyleRole names, with the
// colours of ColorManager. Widgets carry their role in the "kavroStyle"
// property and, for the coloured roles, their colour in "kavroColour".
namespace StyleSheet {

QString application();
QLatin1StringView nameOf(StyleRole role);

} // namespace StyleSheet
