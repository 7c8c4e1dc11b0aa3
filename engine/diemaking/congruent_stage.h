#pragma once
// Congruent replication: tooling drawn once around one placement of a
// layout is copied to every other placement of the same design that is
// congruent with it, where it fits in the same way. It runs as the
// processing stage "CONG" (kind 6) of item scans, and directly on an item
// list for the layout section "L1".
//
// The placements are the section nodes directly below the layout section: a
// section placed from a design (an external section) carries the placement
// transform and the design; a plain sub-section stands for itself at the
// identity. The input is collected until the outermost scanned section
// closes; the placements it touches (its lines cross theirs) or lies inside
// (rays from its centre cross them on both sides within its box) are the
// found placements, the first of them the reference. Every placement of the
// reference's design whose relative transform carries each found placement
// onto another placement of the same design, whose copy touches no other
// placement, and (with RULE) whose stripping rules match, gets a copy of the
// input moved by that relative transform; copies that would cross an
// earlier copy are dropped.
//
// Engine thread only, under the engine lock.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

struct EngineContext;
struct SectionCursor;

inline constexpr int16_t kStageCongruent = 6;

// The stage's state; "UWSCUR" without a workspace. The limiting rectangle
// comes from "&X1E", "&Y1E", "&X2E", "&Y2E" when all four exist.
void startCongruentStage(EngineContext* workspace, ScanFilterNode* stage);
// SECTION and END brackets and the items between them; when the outermost
// section closes the copies are made and given out in a blank-named section
// ("WILNON" when there are none).
void congruentStageItem(EngineContext* workspace, ScanFilterNode* stage, const Item* item);
void destroyCongruentStage(ScanFilterNode* stage);

// The run on the placements below the cursor's section. rule: the STRIP
// rules must match; mode: 0 any orientation, 1 no mirror in x or y (a and
// d not negative), 2 d not negative; includeReference: the reference
// placement gets a copy too; gap: the touching tolerance. The input is
// consumed; returns the copies (null when none).
Item* runCongruentReplication(EngineContext* workspace, Item** input, const BoundingBox* rectangle,
                              const SectionCursor& cursor, bool rule, int mode, bool includeReference, float gap);

// The run on the layout section "L1" of the workspace without rules, gap
// 0.0254; the list is consumed.
Item* replicateToCongruentParts(EngineContext* workspace, const BoundingBox* rectangle, int mode,
                                bool includeReference, Item** list);

}  // namespace engine
