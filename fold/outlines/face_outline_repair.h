#pragma once
// Repairs of face outlines after the face finder made them: slots that cut
// across a fold item of the outline are bridged, out-and-back spikes are cut
// off loops, and the fold lines of a face are given as chains for outlines
// rebuilt from them.
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Shortcuts slots of the closed outline that cut across one of its fold
// items (longer than 2): the list starts at its longest fold item; a cut
// item crossing the fold item gives the entry point 0.03 before the
// crossing, a later cut item crossing it the exit point 0.03 after it; when
// the items between them make at most 20% of the outline's length they are
// freed and one straight item joins the two points. True when anything
// changed; nothing happens without a fold item.
bool bridgeSlotsAcrossFolds(engine::Item** outline);
// Cuts out-and-back spikes off each loop of at least four items: a pair of
// consecutive items A, B (the last followed by the first) with A longer than
// 0.4, the two lengths within 0.24 of each other, and A's start on B's line
// at least A's length - 0.005 along B. The tip part goes, as one straight
// item from the spike's foot to its tip, to the end of the list in the
// slot; a loop that lost a spike drops its zero-length lines and has its
// item tree rebuilt when it had one.
void removeLoopSpikes(engine::Loop* loops, engine::Item** slot);
// Checks the outline of every face of the design and repairs it: a full
// repair (repairFaceOutline) when its pieces close no loop or fold back over
// most of their length, a rebuild from its fold lines when it falls apart
// into separate loops or degenerates (shorter than 0.2, or |signed area|
// below 0.005 x its length), else, for an outline of several loops, the
// outer loops inside the largest followed by the holes. Gaps count from
// 0.02. A changed outline goes to the face's copies.
void checkFaceOutlines(engine::EngineContext* workspace, SceneDesign* design);
// The full repair of the face's outline: sound when its longest chain
// closes on itself or through the others; else the fold lines not already
// within 0.05 of it are added, the chains joined (0.02, then the closest
// ends under 100) and made the outline, the design noted for a face rebuild
// when anything had to be joined or a gap above 0.5 closed. Returns the
// face's outline; null without a face or outline.
engine::Item* repairFaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face);
// The highest item number of a face's outline section.
inline constexpr int kFaceOutlineItemBound = 29900;
// The list (taken over) becomes the face's outline: numbered into its
// outline section (or owned by the face without one, the old outline freed)
// and handed to the face's copies.
void storeFaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face, engine::ItemListPtr&& list);
// Rebuilds the face's outline from its fold lines (joined within 0.02,
// then the closest ends under 10); the new outline, or null when the face
// has no fold lines.
engine::Item* rejoinFaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face);
// Makes the chains' items the face's outline (the chain records freed):
// numbered into its outline section, turned counterclockwise and handed to
// the face's copies. Items enclosing almost no area (|signed area| below
// 0.005 x their length) are freed and a copy of the present outline without
// its type-0 lines is used instead. A face without an outline section owns
// its outline: the old one is freed. Returns the new outline.
engine::Item* setFaceOutlineFromChain(engine::EngineContext* workspace, SceneDesign* design, engine::Chain* chains,
                                      Face* face);
// One chain per fold of the design that touches the face, holding one
// straight crease (line type 2) from the fold line's start to its end; null
// when none does.
[[nodiscard]] engine::Chain* foldLinesOfFace(const SceneDesign* design, const Face* face);

// Notes the design (with the face) among the scene's repaired designs
// (Scene3D::repairedDesigns, at most 4): the position it was noted at (1 to
// 4), 0 when it was there already or the list is full.
int noteRepairedDesign(engine::EngineContext* workspace, SceneDesign* design, Face* face);

}  // namespace fold
