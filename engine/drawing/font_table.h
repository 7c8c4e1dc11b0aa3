#pragma once
// The fonts a workspace's texts name by number, and their character metrics.
//
// Font i (1, 2, ...) of a workspace is the variable group "TYPES.F<i>." with
// TCODE (its number), NAME$ (a face name, or a name given with a stroke font)
// and WNAME$ (its source: a stroke-font file, or "TTF R", "TTF I", "TTF B",
// "TTF BI" for a system face). The workspace keeps the list built from those
// groups; the metrics of each distinct font are kept once for the process and
// never freed, so entries and callers may hold them.
#include <vector>

#include "engine/plot/font_metrics.h"

namespace engine {

struct EngineContext;

// The metrics of the workspace's font of that number, building the font list
// first when the workspace has none; the entry records the outcome. Null when
// no font has the number or its metrics cannot be had. The number 32767 only
// builds the list. The status is left blank.
const FontMetrics* getFontTable(EngineContext* workspace, int number);
// The list of the workspace's font groups, in order, up to the first missing
// group; not stored in the workspace.
std::vector<FontEntry> buildFontList(EngineContext* workspace);
// Builds the workspace's font list again; the status is left blank.
void reloadFontTable(EngineContext* workspace);

}  // namespace engine
