#pragma once
// Loop sections whose loop code has a units digit draw their lines as
// strips of the section's loop value: regenerating such a section replaces
// each connected run of its lines by the closed outline of that strip.
#include "engine/base/item.h"

namespace engine {

struct SectionItem;

// For a chain that starts with a loop section (a SECTION of class 1000..1999
// whose loop code c has a units digit d above 0, width = its loop value)
// and holds its items up to the END that closes it: every connected run of
// lines and Beziers (line type below 98) becomes one outline piece, a
// SECTION "P<n>" of the section's class with loop code 20, the closed strip
// outline (line type 14, numbered 1.00, 2.00, ...) and an END. The strip is
// the run offset by half the width to either side, closed by caps: straight
// for d = 1..3, half circles for 4..6, square for 7..9. Runs that close on
// themselves and arcs of more than half a turn are outlined in two halves.
// Other items inside the section are dropped. With c of 10 or more the
// section keeps its lines and a copy of it (number + 1, "S" after the last
// character of its name), placed after its END, is outlined instead. The
// section (and the copy) get loop code 10 and value 0. A chain that does not
// start with such a section is left alone. Returns false when nothing was
// regenerated.
bool generateLoopSectionGeometry(Item** chain);

}  // namespace engine
