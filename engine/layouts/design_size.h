#pragma once
// The size of a design: the larger side of the box of its outline lines,
// arcs and curves, of the whole design or of one canvas part; with it the
// small services around sizes and layouts that other parts ask for: the
// factor of a length relative to the design size, the box of a part's
// layout section and the part placed at a sheet of a layout.
#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;

// In internal units; 0 for an empty design or no workspace. Part 0 or below
// measures the whole design; a part above 0 is made current for the
// measure (the measure keeps to it unless the workspace has an active part
// set holding it) and the current part is -1 afterwards.
float designSize(EngineContext* workspace, int part);

// The design size of the whole design (design extent kind 13) in user
// units: the larger side of its outline box divided by the unit scale.
float designExtentKind13(EngineContext* workspace);

// value x 0.254 / the design size (internal units): of the whole design for
// part 0 or below, else of the part; 0 without a workspace or a size.
float designSizeFactor(EngineContext* workspace, int part, float value);

// The box of the "LAYOUT" section of canvas part `part`; true when the part
// has one and the box is not empty (xmax >= xmin).
bool layoutSectionBox(EngineContext* workspace, int part, BoundingBox* box);

// The layout part of layout L: for L > 0 the L-th layout part that is its
// own master, for L = 0 the master of the current part; 0 when none.
int layoutMasterPart(EngineContext* workspace, int layout);
// The part at sheet entry `index` of layout L: index 0 gives the current
// part; otherwise entry `index` of the sheet entries of layoutMasterPart;
// 0 when there is none or it has fewer sheet entries than index.
int layoutPartAt(EngineContext* workspace, int layout, int index);

}  // namespace engine
