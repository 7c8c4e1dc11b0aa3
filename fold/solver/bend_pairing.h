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
#include "fold/solver/face_fold_entries.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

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

// The fold's line along the face, as describeFaceFolds takes it.
const engine::Item* foldLineOnFace(const Fold* fold, const Face* face);

// Pairs the bends of the face (see the header). Returns -1 when the face
// does not bend (nothing made), 1 when a bend record was made or its end
// count raised, else 0. *out holds the entries with their partners.
int32_t pairFaceBends(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                      FaceBendPairing* out);

}  // namespace fold
