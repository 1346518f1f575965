#pragma once
// The program names the faces of the system it was written for; fontconfig knows none of
// them, so each is mapped onto an installed face of the same kind.

#include <QFont>

#include "platform/ui/control.h"

namespace pixolo {

// Must run before the first widget is made: Qt resolves a family once and caches it.
void install_font_substitutions();

QFont qt_font(const Font& font);

}  // namespace pixolo
