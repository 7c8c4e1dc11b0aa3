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

}  // namespace fold
