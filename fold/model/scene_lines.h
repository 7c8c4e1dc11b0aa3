#pragma once
// Lines the 3D tools mark in the folded scene for snapping: the three
// face-line lists (lines on a face, in face coordinates) and the list of 3D
// segments (two world points between two faces).
//
// A face line of kind 99 lies in the face's middle plane; any other lies on
// the board surface that faces the eye.
//
// Ownership: the scene owns both kinds of list (Scene3D::faceLines and
// Scene3D::segments, freed with the scene's lists and when designs leave
// the scene); an entry only points to its design and faces.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct SceneDesign;

inline constexpr int16_t kMiddlePlaneLine = 99;
inline constexpr int kFaceLineLists = 3;

struct FaceLineRecord {
  FaceLineRecord() = default;
  FaceLineRecord(const FaceLineRecord&) = delete;
  FaceLineRecord& operator=(const FaceLineRecord&) = delete;

  SceneDesign* design = nullptr;
  Face* face = nullptr;
  engine::Point2D start;  // face coordinates
  engine::Point2D end;
  int16_t kind = 0;
  int16_t faceNumber = 0;
  FaceLineRecord* next = nullptr;
};

struct SceneSegment {
  SceneSegment() = default;
  SceneSegment(const SceneSegment&) = delete;
  SceneSegment& operator=(const SceneSegment&) = delete;

  SceneDesign* design = nullptr;
  Face* firstFace = nullptr;
  Face* secondFace = nullptr;
  engine::Point3D start;  // world
  engine::Point3D end;
  SceneSegment* next = nullptr;
};

// A new line at the end of the list; returns it.
FaceLineRecord* appendFaceLine(FaceLineRecord** list, SceneDesign* design, Face* face, engine::Point2D start,
                               engine::Point2D end, int16_t kind);
SceneSegment* appendSceneSegment(SceneSegment** list, SceneDesign* design, Face* first, Face* second,
                                 const engine::Point3D& start, const engine::Point3D& end);
// Free every entry; the head is cleared.
void freeFaceLines(FaceLineRecord** list);
void freeSceneSegments(SceneSegment** list);

}  // namespace fold
