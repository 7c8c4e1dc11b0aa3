#pragma once
// The gusset record of a design: what the analysis of a bag or gusset
// style found (the four closure faces, the two faces a mate pair of the
// style joined, the style's flags and its main fold), kept so that the
// style can be erected, knocked down and mated again. A design holds at
// most one; copies of a design hold their own with the references carried
// onto their own faces, mates and folds.
//
// The record is a plain block of the general allocator (newBlock), owned by
// its design and freed with it; every pointer in it is a reference into
// the same design.
#include <array>
#include <cstdint>

namespace fold {

struct Face;
struct Fold;
struct Mate;
struct SceneDesign;

// Bits of GussetRecord::styleFlags.
inline constexpr int16_t kGussetErected = 1;

struct GussetRecord {
  std::array<Face*, 4> closureFaces{};  // ref; an empty slot names no face
  std::array<Mate*, 2> mates{};         // ref: the mate pair that closed the style
  int16_t styleFlags = 0;
  Fold* mainFold = nullptr;  // ref
};

// Whether the mate's face is one of the closure faces of its design's
// gusset record; false without a record, a design or a face.
[[nodiscard]] bool isGussetClosureFace(const Mate* mate);

}  // namespace fold
