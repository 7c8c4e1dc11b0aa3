#pragma once
// A chain of faces running across parallel folds from a start face in one
// direction to an end face: the request (design, start face, the two
// points) and the chain found for it, one entry per face with the fold
// that leads on to the next entry's face (null for the last).
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"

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

}  // namespace fold
