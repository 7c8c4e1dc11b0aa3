#pragma once
// Keeping the sheets of a canvas's layout parts in order when parts move:
// whether a part can be worked on, the sheets of a job aligned on one left
// edge, a part moved together with its layer sections, and the design parts
// whose board matches a sheet's.
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/layers/layout_parts.h"

namespace engine {

struct BoardRecord;
struct EngineContext;
struct ItemTreeNode;

// Keeps sections for undo in the workspace's open undo group (a marked
// group is opened first): for the layout moves of engine/layers.
const SectionUndoRecorder& sectionUndoRecorder();

// After layout part a's edge moved: corners hold, per sheet of a's job in the
// job's order, the lower left corner of its "EDGE" before the move. Every
// other sheet moves (with its layer sections) onto a's left edge; the sheets
// after a also follow a's vertical move.
void alignJobSheets(EngineContext* workspace, int part, const std::vector<Point2D>& oldCorners);

// Moves part n's section in the container by the part transform and, with
// moveLayers, its layer sections by the layer transform; with recordUndo each
// section is kept for undo around its move.
void moveLayoutPartSections(EngineContext* workspace, ItemTreeNode* container, int part,
                            const Transform2D& partTransform, const Transform2D& layerTransform, bool recordUndo,
                            bool moveLayers);

// Moves part n by the transform t about the middle of its sections: a layout
// part by t with its layer sections by the inverse (when a layer holds an
// in-place replacement); another part's plain layer sections by t and its
// in-place replacement sections by the layer transform. t takes the
// translation that turns it about the middle; layerTransform (when given)
// receives the layer transform. Whether anything moved.
bool movePartWithLayers(EngineContext* workspace, int part, const BoundingBox& box, bool recordUndo, Transform2D& t,
                        Transform2D* layerTransform);

// In part order, every design part (type 1, not deleted) whose board matches
// and which holds geometry in some layer; counts get 0 for each. The count.
int listBoardMatchingDesignParts(EngineContext* workspace, const BoardRecord& board, std::vector<int>& parts,
                                 std::vector<int>& counts);

struct EngineView;

// With on, the placements of layout part n show their bleed boxes (the placed
// part's outline box joined with its bleed box, under the placement) and n
// becomes the view's bleed part; without on the view's bleed part (n is not
// looked at) goes back to outline boxes and the view has none.
void setPlacementBleedBoxes(EngineContext* workspace, EngineView* view, int part, bool on);

// After parts changed (each part's pending outline update in its slot of the
// parts table, 2 or more asking for the outline to be extracted again): the
// outlines of the changed parts made again where they no longer fit their
// sections, the placements of those parts on every layout part measured
// again and, where one changed, the layout part checked again and its boxes
// redrawn; the pending updates cleared. Without force nothing happens while
// undo is suspended or nothing is pending; with force every part counts.
void refreshLayoutsAfterPartChanges(EngineContext* workspace, EngineView* view, bool force);

// After parts moved by offsets[n] (one per part slot): every placement of a
// moved part on a layout part takes the opposite shift after its own
// transform, so that the placed copy keeps its place on the sheet; the
// moved part's outline is extracted again and the layouts refreshed.
void shiftPlacementsForMovedParts(EngineContext* workspace, EngineView* view, const std::vector<Point2D>& offsets);

}  // namespace engine
