#pragma once
// Measures of face outlines and folds shared by the mate tools and the
// flap stacks: whether a face is held by a fixed fold, which fold a flap
// hangs on, how deep a flap reaches across its folds, the strict point-in-
// box test and the directory part of a path.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {
struct Face;
struct Fold;
struct SceneDesign;

// Whether a fold at the face is of kind 2, or carries a line of line type
// 206, or of line type 101 while its kind is not 5.
bool faceHasFixedFold(const SceneDesign* design, const Face* face);

// The fold by which the face hangs on the larger part of its design: the
// faces beyond each fold at the face are counted (each face reached once,
// through the first fold at the face that leads to it) and the fold with
// most faces behind it wins, the first of equals; null when no fold
// borders the face. The folds at the face go to foldsOut in fold-list
// order with their counts, when asked.
Fold* attachingFold(const SceneDesign* design, const Face* face, std::vector<Fold*>* foldsOut = nullptr,
                    std::vector<int32_t>* countsOut = nullptr);

// The largest height of the face's outline box with the outline turned by
// the direction of a fold at the face (rows (dx, -dy) and (dy, dx)); 0 when
// no fold borders it.
float flapDepth(const SceneDesign* design, const Face* face);

// Whether the point lies strictly inside the box widened by the margin on
// every axis.
bool pointInBox3D(const engine::Point3D& point, const engine::Box3D& box, float margin);

// The part of the path before its last slash or backslash (stepping by
// UTF-8 sequences); empty without either.
std::string directoryOfPath(std::string_view path);

// How far the list (an open run with ends P and Q) bulges out of the
// face's outline (its inner items when it has them): the outline is cut at
// its points nearest to Q and P, the shorter part between them kept, and
// the answer is the largest offset of the list's element starts to the
// left of that part's chord (start to end), at least 0. 0 without an
// outline or a list.
float maxOutlineOffset(const Face* face, const engine::Item* list);

// Two folds that line up along a slot: the first fold's and the second
// fold's ends, the face they share and the sort key (the first fold's
// nearer end along the reference line).
struct MatePairEntry {
  Fold* first = nullptr;
  Fold* second = nullptr;
  Face* sharedFace = nullptr;
  engine::Point2D firstStart, firstEnd;
  engine::Point2D secondStart, secondEnd;
  float key = 0.0f;
};
// Sorts the pairs along the first pair's first fold (from its start to its
// end) by their nearer ends, gives each its shared face (the first fold's
// face1 when the second fold borders it, else its face2) and stretches
// both folds of a pair over their common extent along that line.
void orderMatePairs(MatePairEntry* entries, int32_t count);

}  // namespace fold
