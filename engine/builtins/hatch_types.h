#pragma once
// The hatch types of a design as the built-in functions see them: the
// distinct hatch styles of the hatch groups under the current section, in
// the order first met (at most 99). The table is built on first use for the
// current workspace and rebuilt when another workspace is current, not when
// the design changes within it.
#include <vector>

#include "engine/design_plot/hatch_settings.h"

namespace engine {

struct EngineContext;

inline constexpr int kHatchTypeLimit = 99;

struct HatchTypeTable {
  EngineContext* workspace = nullptr;  // not owned
  std::vector<HatchSpec> styles;       // at most kHatchTypeLimit
};

// The table of the current workspace; null without one.
const HatchTypeTable* hatchTypeTable();
// Frees the kept table.
void releaseHatchStyleTable();

// Whether two hatch styles look the same: names (ignoring case), outline,
// no-lines and pattern switches; spacing within 0.005 and angles taken
// modulo 360 within 0.001 for hatch lines; the pattern file (ignoring case)
// and the scale within 0.005 for a pattern; the cross-hatch; the line source
// (stroke colour, join, end cap and width within 0.005, or the line type
// ignoring case with pen and subtype); the fill. full adds the layer and the
// offsets.
bool hatchStylesEqual(const HatchSpec& a, const HatchSpec& b, bool full);

}  // namespace engine
