#pragma once
// An edge piece of a thick face's outline: a run of the outline of one line
// type between corners, with the run offset to the board's far side, the
// cap that closes its end and the cap that opens the next piece. A face's
// pieces form a ring (an array in outline order, the last followed by the
// first); each piece owns its four item lists (releaseEdgePiece).
#include <array>

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct EdgePiece {
  EdgePiece() = default;
  EdgePiece(const EdgePiece&) = delete;
  EdgePiece& operator=(const EdgePiece&) = delete;

  engine::Item* elements = nullptr;        // the run of the outline
  engine::Item* extendedOffset = nullptr;  // the run offset to the far side, extended to the corners
  engine::Item* endCap = nullptr;          // closes the end of the piece
  engine::Item* nextStartCap = nullptr;    // opens the next piece
  std::array<float, 6> offsets{};          // the six edge offsets of the piece's line type
};

// Frees the piece's four item lists.
void releaseEdgePiece(EdgePiece* piece);

}  // namespace fold
