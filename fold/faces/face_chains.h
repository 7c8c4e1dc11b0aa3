#pragma once
// A chain of faces running across parallel folds from a start face in one
// direction to an end face: the request (design, start face, the two
// points) and the chain found for it, one entry per face with the fold
// that leads on to the next entry's face (null for the last).
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

struct FaceChainEntry {
  Face* face = nullptr;
  Fold* fold = nullptr;
};

struct FaceChainRecord {
  std::vector<FaceChainEntry> entries;
  int32_t count = 0;
  int32_t countCopy = 0;
  int16_t rayCode = 0;
  int16_t closed = 0;
  uint8_t rayHit = 0;
  SceneDesign* design = nullptr;
  Face* startFace = nullptr;
  engine::Point2D start;
  engine::Point2D end;
  engine::Point2D direction;  // unit, start to end
  float distance = 0.0f;
};

// The last face of the first count entries, or of the design, that is thin
// (isThinFace: a strip); null when none is.
Face* lastThinFace(const std::vector<FaceChainEntry>& entries, int32_t count);
Face* lastThinDesignFace(const SceneDesign* design);

// Completes the record with the chain of faces from its start face to the
// face where the line from its start point through the design leaves it
// (findFarEndFace with the record's ray code), across folds that are
// nearly parallel (|cos| of at least 0.88 between consecutive ones), and
// with less than half its area again in faces hanging off it (at most one
// for every two chain faces). A closed wrap (testFaceCutLines on the start
// face) is walked instead (walkFaceChain). The chain is turned so that its
// thin face comes last, which becomes the design's base face; the fold
// order and fold numbers are rebuilt and, in a workspace, the faces placed
// again. Returns the record's entries, or null (count 0) when there is no
// such chain.
std::vector<FaceChainEntry>* buildFaceChain(engine::EngineContext* workspace, FaceChainRecord* record);

}  // namespace fold
