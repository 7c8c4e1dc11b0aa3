#pragma once
// The flat transform that carries the glue flap of a four-fold glued corner
// onto its glue-to face, and whether such a gluing can be made at all.
//
// The corner comes as a corner fold group (makeCornerFoldGroup): folds in
// slots 0-3, the faces between them in face slots 0-3 (face i lies between
// fold i and fold i + 1), the glue flap in face slot 4, the glue-to face at
// the group's glueFaceIndex. A fold's reflection mirrors the flat design
// across the fold's line: where a point of a face goes when the face is
// folded flat over that fold.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldGroup;
struct SceneDesign;

// Folds at 45 degrees to each other qualify as well as parallel ones: the
// band round cos 45 and the cos of 3 degrees.
inline constexpr float kParallelGlueCos = 0.9986295f;
inline constexpr float kDiagonalGlueCos = 0.7071068f;
inline constexpr float kDiagonalGlueBand = 0.02f;

struct GlueTransformResult {
  engine::Transform2D transform = engine::identityTransform();
  engine::Point2D gluePoint;    // the glue centre on the flap
  engine::Point2D placedPoint;  // the glue centre carried onto the glue-to face
  Fold* glueFold = nullptr;     // the last of the four folds touching the flap
  Fold* glueToFold = nullptr;   // the last of the four folds touching the glue-to face
  Fold* firstFold = nullptr;    // the two folds the flap is carried over
  Fold* secondFold = nullptr;
};

// The mirror of the flat design across the fold's line.
[[nodiscard]] engine::Transform2D foldReflection(const Fold& fold);
// `first` applied, then `second`.
[[nodiscard]] engine::Transform2D composeTransforms(const engine::Transform2D& first,
                                                    const engine::Transform2D& second);
[[nodiscard]] engine::Point2D applyTransform(const engine::Transform2D& t, engine::Point2D p);

// True when a transform was found. The group's glue-to fold index is
// written (-1 when no fold touches the glue-to face), and its in-fold fields
// through the in-fold test; the glue fold and glue-to fold are written back
// in every case, the first and second folds only when found.
bool getConFourGlueTrans(engine::EngineContext* workspace, SceneDesign* design, FoldGroup* group,
                         GlueTransformResult* out);

}  // namespace fold
