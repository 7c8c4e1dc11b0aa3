#pragma once
// Reading the items of a design file without keeping the design: the file
// is loaded into a workspace that lives only during the call, and copies of
// the kinds of item the caller wants come back in the file's outer
// coordinates.
#include "engine/base/item.h"

namespace engine {

// What openDesignFile keeps of the file's items.
inline constexpr int kDesignLinesAndArcs = 0;   // lines and arcs
inline constexpr int kDesignDrawnItems = 1;     // all but END, SECTION, CON, MASK and FILEWIN
inline constexpr int kDesignWithSections = 2;   // mode 1 with END and SECTION items
inline constexpr int kDesignCurves = 3;         // lines, arcs and Beziers
inline constexpr int kDesignCurvesAllClasses = 4;  // the same from sections of every class

// The kept copies as a list the caller owns; null (and a blank status) when
// the file cannot be read or nothing was kept. In mode 1 texts and
// dimensions bring the file's line types and colours into the current
// workspace.
Item* openDesignFile(const char* fileName, int mode);
// openDesignFile in mode 0.
Item* openDesignFileLines(const char* fileName);

}  // namespace engine
