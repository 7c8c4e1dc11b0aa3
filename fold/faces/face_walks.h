#pragma once
// Geometric queries that chains of faces are found with: where a line
// through a folded design leaves it, the face with the outline point
// farthest from a point, the two ends of a face along a direction, and the
// faces met walking from a face across its folds.
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Face;
struct FaceChainEntry;
struct FaceChainRecord;
struct SceneDesign;

// A face is thin when twice its outline's area over its length is below
// this.
inline constexpr float kThinFaceRatio = 1.005f;
bool isThinFace(const Face* face);

// The face where a line through the design's middle C (of the faces' box,
// which the design's section takes) leaves the design, the exit point in
// *out; null when no face is hit. The line runs from C towards the box
// centre of the face farthest from C, turned away from *point. With the
// flag given (cleared first, set on the two special answers): a design of
// two faces, one thin, answers from the thin face's box centre (the ray
// through C on the other face's outline in *out); a design of one face
// with one or two bridges (line type 105) answers the face with the
// bridges' middles, the farther from *point in *point, the nearer in *out.
// Faces moved by the last animation (modes 1 and 2) are not gathered: every
// mode looks at all faces.
Face* findFarEndFace(engine::EngineContext* workspace, SceneDesign* design, int mode, const Face* excluded,
                     engine::Point2D* point, engine::Point2D* out, uint8_t* flag);

// The face other than the excluded one with the outline point (item
// middles and ends) farthest from the point, that point in *out; the first
// face on ties, null when no point lies farther than 0.
Face* findFarthestOutlinePoint(const SceneDesign* design, const Face* excluded, engine::Point2D point,
                               engine::Point2D* out);

// With d the unit direction from *a to *b and the outline's item starts
// projected on d turned by -30 and +30 degrees: *a becomes the middle of
// the two lowest, *b of the two highest.
void faceEndsAlongDirection(const Face* face, engine::Point2D* a, engine::Point2D* b);

// Walks from the record's start face over the fold lying farthest ahead
// each time, storing (face, fold) pairs until no fold lies ahead or a face
// comes again; the record's points and direction then run from the first
// face's walk point to the last fold's middle. Returns the number stored,
// 0 when no face counted.
int32_t walkFaceChain(engine::EngineContext* workspace, FaceChainRecord* record,
                      std::vector<FaceChainEntry>* pairs);

}  // namespace fold
