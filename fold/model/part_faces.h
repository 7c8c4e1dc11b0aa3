#pragma once
// The pieces a design's tear lines cut it into: for each piece a list of
// the parts of faces it is made of.
#include <cstdint>

#include "engine/base/bounding_box.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// One part of a face within a piece.
struct PieceFaceEntry {
  PieceFaceEntry() = default;
  PieceFaceEntry(const PieceFaceEntry&) = delete;
  PieceFaceEntry& operator=(const PieceFaceEntry&) = delete;

  Face* face = nullptr;                // ref: the face the part lies in
  Fold* folds = nullptr;               // owned: the piece's folds at the part, linked through nextFold
  engine::Item* outline = nullptr;     // owned: the part's closed outline
  engine::Item* extraLines = nullptr;  // owned
  engine::BoundingBox box;             // of the outline
  int16_t group = 0;                   // the part's number, then its piece (from 0)
  PieceFaceEntry* next = nullptr;
};

PieceFaceEntry* newPieceFaceEntry();
// Frees the entries of the list (their outlines, extra lines and folds).
void freePieceFaceEntries(PieceFaceEntry** list);
// Frees the design's per-piece lists and clears its piece count.
void freeDesignPieces(SceneDesign* design);

}  // namespace fold
