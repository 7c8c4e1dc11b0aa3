#pragma once
// Showing and hiding the layout jobs of a canvas (a master layout part and
// its sheets, engine/layers/layout_parts). A hidden part's section in the
// parts container has class 99 and an empty box, a shown one class 0 and the
// box of its "EDGE" and "LAYOUT"; its layer sections follow. Layout parts
// stand in columns right of the design parts: hiding a job closes the gap it
// leaves, showing one makes room for it.
#include <string_view>
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;
struct SectionUndoRecorder;

// Shows or hides part n's section in the container and its layer sections;
// whether its shown state changed.
bool setPartShown(EngineContext* workspace, ItemTreeNode* container, int part, bool show);
// The part section of n joined with its layer sections; null and an empty
// box without a part section.
ItemTreeNode* partSectionsBox(EngineContext* workspace, ItemTreeNode* container, int part, BoundingBox* box);
// Part n and the other undeleted layout parts stacked in its column: each
// covers the middle half of the column as narrowed so far. n first.
std::vector<int> listPartsInColumn(EngineContext* workspace, int part);
// setPartShown for each of the parts.
void setPartsShown(EngineContext* workspace, ItemTreeNode* container, const int* parts, int count, bool show);
// Shows or hides the job of part n with its column and moves the other
// layout parts: hiding closes the gap, showing moves a column that meets a
// design or another layout (or stands right of the designs) to one canvas
// gutter ("STDR.GUTX", 30 when not above 0) right of everything. Undo is
// suspended meanwhile and comes back as it was; with an undo recorder
// (sectionUndoRecorder, engine/layouts/sheet_upkeep) the moves are kept in a
// marked undo group. With a view the current part moves off a
// hidden column and the part boxes are brought up to date. The canvas box is
// the view's visible canvas (may be null).
void showOrHideJob(EngineContext* workspace, EngineView* view, const BoundingBox* canvasBox, int part, bool show,
                   const SectionUndoRecorder* recordUndo);
// showOrHideJob, without undo, for every job master with a span, by the left
// edge of its span: from the left when showing, from the right when hiding.
void showOrHideAllJobs(EngineContext* workspace, EngineView* view, const BoundingBox* canvasBox, bool show);
// What undoing "EMPTYPART n …" needs after its records are undone: for a
// layout part n (the word after the command word) its cached box goes to
// box (when given) and its job is hidden. Nothing for other parts.
void undoEmptyPart(EngineContext* workspace, EngineView* view, std::string_view commandText, BoundingBox* box);

}  // namespace engine
