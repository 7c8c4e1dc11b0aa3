#pragma once
// The fold order of a design and the small operations on its fold records.
//
// A design keeps its folds in two singly linked orders over the same Fold
// records: the fold list (`folds`, through nextFold: the order the folds
// were made in, which owns them) and the fold order (`foldOrder`, through
// nextInOrder: the order they are folded in). The operations here rebuild
// one order from the other, give the tree folds of a scene unique order
// numbers (Fold::sourceNumber, 0 for none), give a design without usable
// folds a sound state, derive a fold's line and kind from its items and
// decide from its crease whether a fold bends the other way.
//
// Fold kinds set by refreshFoldData: 0 straight with one item (also every
// fold whose straight override is set), 1 straight with several items, 2
// curved, 5 a fold whose first item has line type 206. Fold states
// (Fold::broken): 0 tree fold, 1 broken, 2 closing fold.
#include <cstdint>

namespace engine {
struct EngineContext;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// The fold order becomes the fold list; the fold count is the number of
// folds.
void resetFoldOrder(SceneDesign* design);
// The fold list becomes the fold order; the fold count is the number of
// folds.
void applyFoldOrder(SceneDesign* design);
// Gives the tree folds of every design of the workspace's scene unique
// order numbers, walking each design's fold order: folds without a number
// get the next number above the largest, then a fold whose number an earlier
// fold already has gets the next one. Folds in other states keep theirs.
void numberSceneFolds(engine::EngineContext* workspace);
// For a design with at most one face: with curved folds only the first face
// becomes the base face; otherwise its folds are freed, the fold count is 0,
// the first face is the base face and the face-finding mark is set. A design
// with more faces is left alone.
void resetSingleFaceDesign(SceneDesign* design);
// Gives the design one broken, flat fold along the longest line item of the
// section (the design's folds before it are freed): its line, its middle as
// the reference point, the direction (0, 1) and one line item of type 1
// holding the segment, then refreshFoldData. Null, and nothing changed, when
// the section holds no line item.
Fold* makeSingleFold(const engine::ItemTreeNode* section, SceneDesign* design);
// Re-derives the fold's line (start, end, middle, direction) and kind from
// its items. A fold whose items are longer than their chord (more than
// 0.01 percent and 0.02) is curved unless it is straight in effect; a curved
// fold only a little longer than its chord loses stray end items that lie
// along its longest item, and is straight then.
void refreshFoldData(Fold* fold);
// Sets the fold's reverse flag from the crease line type, the fold's preset
// angle and the design's board side.
void setFoldReverseFlag(const SceneDesign* design, Fold* fold, int16_t lineType);

}  // namespace fold
