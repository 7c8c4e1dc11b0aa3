#pragma once
// The folds of a face described as they lie on that face: the line each
// runs along there, its ends, its middle, its chord length and whether it
// runs against the face's outline. The curve code works on these records
// for the duration of one call; they own nothing.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

struct FaceFoldEntry {
  Fold* fold = nullptr;
  const engine::Item* line = nullptr;  // the fold's line on this face; not owned
  engine::Point2D start;
  engine::Point2D end;
  engine::Point2D midPoint;  // half-way along the line
  // The three points bend ends are laid on: start, middle and end.
  engine::Point2D bendPoints[3];
  float length = 0.0f;  // the chord, start to end
  int16_t prevPartner = -1;
  int16_t nextPartner = -1;
  uint8_t reversed = 0;  // the line runs against the face's outline
};

// Fills the geometric fields of each entry from its fold (entries without a
// fold are left alone). The line is the fold's joined line when the fold is
// the main fold of a group (group role 1 or 3) joined along this face, else
// its own line items; its ends are the first item's start and the last
// item's end, its middle the point half its length along it. The entry is
// reversed when the outline item nearest the line's middle (within 0.1)
// runs the other way; a line no outline item follows is not.
void describeFaceFolds(const SceneDesign* design, const Face* face, FaceFoldEntry* entries, int32_t count);

}  // namespace fold
