#pragma once
// An edge piece of a thick face's outline: a run of the outline of one line
// type between corners, with the run offset to the board's far side, the
// cap that closes its end and the cap that opens the next piece, and the
// corner at its end where its inner edge meets the next piece's. A face's
// pieces form a ring (an array in outline order, the last followed by the
// first); each piece owns its six item lists (releaseEdgePiece).
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct EdgePiece {
  EdgePiece() = default;
  EdgePiece(const EdgePiece&) = delete;
  EdgePiece& operator=(const EdgePiece&) = delete;

  engine::Item* elements = nullptr;        // the run of the outline
  engine::Item* cornerElements = nullptr;  // the outline of a curved corner at the piece's end
  engine::Item* offsetLine = nullptr;      // the inner edge: the run offset into the face
  engine::Item* extendedOffset = nullptr;  // the inner edge extended at both ends (1.8 x the offset)
  engine::Item* endCap = nullptr;          // closes the end of the piece
  engine::Item* nextStartCap = nullptr;    // opens the next piece
  int32_t keepElements = 0;                // the elements stand as they are; the offset is the edge clearance
  engine::Point2D innerEnd;                // the corner at the piece's end
  engine::Point2D nextInnerStart;
  engine::Point2D outerEnd;
  engine::Point2D nextOuterStart;
  std::array<float, 6> offsets{};  // the six edge offsets of the piece's line type (the sixth the deepest)
  float presetAngle = 0.0f;        // of a fold along the piece (0 none)
  int32_t cornerKind = 0;          // 0 to 3
  int32_t cornerCutBefore = 0;     // the corner elements were cut where the inner edges cross them
  int32_t cornerCutAfter = 0;
  int32_t notched = 0;     // the inner corner was opened by 0.02 on each side
  int32_t mergedMark = 0;  // a short neighbour was merged away beside it
};

// Frees the piece's six item lists.
void releaseEdgePiece(EdgePiece* piece);

}  // namespace fold
