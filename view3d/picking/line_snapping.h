#pragma once
// Snapping to the lines the 3D tools mark in the scene (fold/scene/
// scene_lines.h): the face lines of the scene's three lists and its 3D
// segments, measured on the screen from the cursor to the projected line
// (to the nearer end when the foot falls outside it).
//
// A face line's world ends lie on its face: in the middle plane for kind
// 99, else on the board surface facing the eye (half a caliper out).
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "view3d/picking/fold_picking.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct Face;
struct FaceLineRecord;
struct SceneSegment;
}  // namespace fold

namespace render {

// Answers of pickLineHint.
inline constexpr int32_t kNoLineFeature = 0;
inline constexpr int32_t kFaceLineFeature = 1;
inline constexpr int32_t kSpecialLineFeature = 2;  // a 3D segment or a middle-plane face line
// The list choice of pickSceneLines that takes all three lists.
inline constexpr int32_t kAllLineLists = 2;

// The two world ends of the face line; false when the face cannot be
// mapped.
bool faceLineEnds(const engine::Camera& camera, const fold::FaceLineRecord& line, engine::Point3D* start,
                  engine::Point3D* end);

// The face line nearest to the cursor on the screen, below the tolerance
// (strictly): lists are taken as the scene's second (number 0), first (1)
// and third (2), only the chosen one for a choice of 0 or 1, all for 2; a
// line of list 1 or 2 counts 0.005 farther, so that list 0 wins a tie.
// With a depth limit strictly between 0 and 1e10 a line counts only while
// its point under the cursor lies nearer the eye than 1.2 times the limit.
// Of the best six the first is answered (its distance; kPickMiss when none)
// with its list number; the partner is the second when on the same face,
// else the last of the third to sixth on that face, else null. A face
// (may be null) limits the search to its lines.
float pickSceneLines(engine::EngineContext* workspace, const engine::Camera& camera, float tolerance,
                     float depthLimit, int32_t x, int32_t y, int32_t listChoice, const fold::Face* face,
                     fold::FaceLineRecord** bestOut, fold::FaceLineRecord** partnerOut, int32_t* listOut);
// The 3D segment nearest below the tolerance (the first among equals); its
// distance, kPickMiss when none.
float pickSceneSegment(engine::EngineContext* workspace, const engine::Camera& camera, float tolerance,
                       int32_t x, int32_t y, fold::SceneSegment** out);

// The marked line nearest to the cursor within the distance: the segment
// when it lies less than 0.005 farther than the best face line. The result
// holds its two ends, its middle as the hit (screen and world points, the
// line's distance, depth 0) and its design and face (a segment's first
// face). kFaceLineFeature for a face line of another kind than 99,
// kSpecialLineFeature for a middle-plane line or a segment, kNoLineFeature
// when none (the result untouched).
int32_t pickLineHint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                          float distance, float depthLimit, SnapResult* result);

}  // namespace render
