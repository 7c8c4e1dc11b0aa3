#pragma once
// Pairing the bends of a face: whether a face bordered by bending folds
// bends at all, and for each of its folds which other fold's bend carries
// its bend on across the face at its start side and at its end side. The
// pairing makes or widens the bend records (Fold::bendData) of the folds
// involved; it is the first phase of building a bent face's curve entries
// (fold/solver/curve_entries.h), run in both passes over a design.
//
// Directions follow the face's outline: a fold line that runs against it is
// reversed, its outline start being its line's end. Design units.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// One fold of the face while its bends are paired.
struct FaceFoldEntry {
  Fold* fold = nullptr;
  // The fold's element list on this face (not owned): the joined line of a
  // group's main fold along this face, else its line items.
  const engine::Item* line = nullptr;
  engine::Point2D midPoint;
  engine::Point2D start;  // the line's own ends
  engine::Point2D end;
  // The start, the middle and the end of the line, which the bend ends of
  // the fold's record run between.
  std::array<engine::Point2D, 3> bendPoints{};
  float length = 0.0f;       // the chord, start to end
  int16_t prevPartner = -1;  // the entry continuing the bend at the outline start side; -1 none
  int16_t nextPartner = -1;  // and at the outline end side
  uint8_t reversed = 0;      // the line runs against the outline
};

// The folds of a face and what the pairing found of them.
struct FaceBendPairing {
  std::vector<FaceFoldEntry> entries;  // in the order they follow the face's outline
  int32_t pairingKind = 2;             // 3 when the face has closure folds
  int32_t kind2 = 0, kind5 = 0, kind6 = 0, kind7 = 0, kind9 = 0;
  bool closureFolds = false;
  bool ringCurve = false;  // bent by its bend-edge settings
  bool wholeFace = false;
  bool ringPairs = false;  // four folds closing round the face with bends among them
  bool closingPairs = false;
  float tolerance = 0.0f;  // how far two lines' ends may lie apart to pair
};

// Fills each entry's line ends, bend points, chord length, middle and
// direction flag from its fold's line on the face.
void describeFaceFolds(const SceneDesign* design, const Face* face, FaceFoldEntry* entries, int32_t count);

// The fold's line along the face, as describeFaceFolds takes it.
const engine::Item* foldLineOnFace(const Fold* fold, const Face* face);

// Pairs the bends of the face (see the header). Returns -1 when the face
// does not bend (nothing made), 1 when a bend record was made or its end
// count raised, else 0. *out holds the entries with their partners.
int32_t pairFaceBends(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                      FaceBendPairing* out);

}  // namespace fold
