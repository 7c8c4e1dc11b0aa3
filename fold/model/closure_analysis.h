#pragma once
// The closure analysis of a design: what the analysis of an auto-bottom
// (crash-lock) closure found in the design's faces and folds, and what the
// closure mates and the erection wrote back into it.
//
// The record refers to the design's own faces, folds and mates and owns
// nothing; it is freed with its design (freeDesignList). Until the analysis
// runs a design has none, and every closure operation answers "nothing
// done" for it.
//
// Slots: the five panels of the closure in `panels` (0 and 1 the two base
// panels), the four flaps in `flaps` (flap i and its partner are mated at
// closure mates i and i + 2 of `flapMates`). The face groups the closure
// queries read: the four main closure faces and their partners, the four
// corner faces, the four faces of the third group and four face pairs.
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct Fold;
struct Mate;

inline constexpr int kClosureFlaps = 4;
inline constexpr int kClosurePanelSlots = 5;
inline constexpr int kFlapPointRoom = 10;

// Up to ten points of a flap's face, with their count, used to measure how
// far the flap reaches into its neighbour.
struct FlapPointSet {
  std::array<engine::Point2D, kFlapPointRoom> points{};
  int32_t count = 0;
};

struct ClosureFlap {
  Face* face = nullptr;         // the face across the flap fold
  Fold* fold = nullptr;         // the flap fold
  Face* partnerFace = nullptr;  // the face it is mated to
  Fold* hingeFold = nullptr;    // its second fold
  Fold* referenceFold = nullptr;
  int32_t referencePanel = 0;   // index into panels
  std::array<FlapPointSet, 2> pointSets{};  // stage 1, stage 2
  // The flap fold's line widened to its pieces, and the flap panel's index
  // among the five panels.
  std::array<engine::Point2D, 2> segment{};
  int32_t segmentIndex = -1;
  // How the flap bends when the closure erects: its kind (3 bends its face
  // through the face's bend angles, other kinds above 0 are solved), the
  // length its bend is split by and the largest F and S values of its fold.
  int16_t pieceKind = 0;
  float pieceLength = 0.0f;
  float pieceMaximum = 0.0f;
};

// Per stage, for each flap, the reach (x, y) of the flap's corner and the
// divisor of its overlap ratio.
struct FlapOverlapTable {
  std::array<engine::Point2D, kClosureFlaps> reach{};
  std::array<float, kClosureFlaps> divisor{};
};

struct ClosureAnalysis {
  ClosureAnalysis() = default;
  ClosureAnalysis(const ClosureAnalysis&) = delete;
  ClosureAnalysis& operator=(const ClosureAnalysis&) = delete;

  std::array<Face*, kClosurePanelSlots> panels{};
  std::array<ClosureFlap, kClosureFlaps> flaps{};
  std::array<Mate*, 2> baseMates{};
  std::array<Mate*, kClosureFlaps> flapMates{};
  int32_t kind4Count = 0;     // above 0 once the kind-4 closure was applied
  int16_t found = 0;          // the analysis found a closure
  int16_t protectedFlag = 0;  // keeps it from being analysed again
  int16_t matesMade = 0;
  int16_t erected = 0;
  int16_t panelAnalysis = 0;  // widens the direction tolerance of mate pairs
  int16_t state = 0;          // the analysis state the erect tool reads
  int32_t closureCount = 0;
  float erectionAngle = 0.0f;  // degrees
  std::array<Fold*, 2> hingeCandidates{};
  Fold* chosenHinge = nullptr;
  engine::Point2D referencePoint;
  // Written by the erection: per diagonal fold a half-length ratio and a
  // midpoint-distance ratio, and the two lock angles (radians).
  std::array<float, 2> halfLengthRatio{};
  std::array<float, 2> midpointRatio{};
  std::array<float, 2> lockAngles{};
  std::array<FlapOverlapTable, 2> overlap{};
  // The face groups of the closure queries.
  std::array<Face*, 4> mainFaces{};
  std::array<Face*, 4> partnerFaces{};
  std::array<Face*, 4> cornerFaces{};
  std::array<Face*, 4> thirdFaces{};
  std::array<std::array<Face*, 2>, 4> facePairs{};
  // What the analysis found: the flap panels a, b, c and e and the panels d
  // and 4 - d; the faces beyond two of the flap faces; the indexes of the
  // panels a, b, c, e and d among the five and the end (0 or 1) of the
  // design the closure lies on; the panel analysis' data.
  std::array<Face*, 6> flapPanels{};
  std::array<Face*, 2> beyondFaces{};
  std::array<int16_t, 5> panelIndex{-1, -1, -1, -1, -1};
  int16_t side = 0;
  std::array<uint8_t, 8> panelData{};
  // Set once the hinge folds of the flaps were moved by the erection; they
  // go back to flat with the closure.
  int16_t hingeFlag = 0;
  float flapValue = 0.0f;  // radians the bending flaps keep from flat
};

// A zeroed analysis from the general allocator; freeClosureAnalysis frees it
// and clears the slot (nothing for a null slot).
[[nodiscard]] ClosureAnalysis* newClosureAnalysis();
void freeClosureAnalysis(ClosureAnalysis** slot);

}  // namespace fold
