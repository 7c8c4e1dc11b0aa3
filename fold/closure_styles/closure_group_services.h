#pragma once
// Small operations the corner closures share: the collinear fold group
// across two crossing corners, the per-face and per-line fold tables of the
// gable and bag analyses, a point list without duplicates, the copy of a fold
// selection, and taking a closure's fold groups and mates apart again.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldSelectionEntry;
struct Mate;
struct SceneDesign;

inline constexpr int kTableFolds = 10;

// The caller's record of one fold: the fold and its line items.
struct TableFold {
  Fold* fold = nullptr;
  engine::Item* lineItems = nullptr;
};

// One face of the per-face fold table: its folds longest first.
struct FaceFoldTableEntry {
  Face* key = nullptr;
  void* spare = nullptr;
  std::array<const TableFold*, kTableFolds> folds{};
  int32_t count = 0;
};

// One line of the fold-line table: the line's coordinate, its folds and the
// span they cover along it.
struct FoldLineEntry {
  float coordinate = 0.0f;
  int32_t count = 0;
  float low = 0.0f;
  float high = 0.0f;
  std::array<Fold*, kTableFolds> folds{};
};

// The collinear fold group of closure entry `closure` across two of its
// fold-over-fold records that share one fold; none when the design has a
// group of those six faces already.
void addColinearFoldGroup(SceneDesign* design, int32_t closure);

// Files the fold under the face's entry (a new entry at the end, counted in
// *entryCount), before the first shorter fold; a fold already standing before
// that place is not filed again. A full entry takes no more.
void addExtraGableFold(const TableFold* fold, Face* key, FaceFoldTableEntry* entries, int32_t* entryCount,
                       int32_t room);

// Files the fold on the line at `coordinate` (within 0.005), widening its
// span to b..c; a new line is inserted in order while there are fewer than
// maxLines. A full line or table sets *overflow.
void addFoldToFoldLine(Fold* fold, float coordinate, float b, float c, int32_t maxLines, FoldLineEntry* lines,
                       int32_t* lineCount, bool* overflow);

// Appends the point unless one of the list lies within 0.005 in x and in y.
void addUniquePoint(std::vector<engine::Point2D>* points, engine::Point2D p);

// A copy of every group and member of the selection list, in order; null for
// an empty list. The copy is the caller's (releaseSelectionEntries).
FoldSelectionEntry* copyFoldSelection(const FoldSelectionEntry* first);

// Takes apart the closure mates of the design: every closure of a milk
// carton, else the closure of the mate's face (every closure when it has
// none). Their fold groups are freed and the closures lose their mated
// state. With `remove` the mates are taken off their faces and the design
// (a milk carton's are only disconnected), else they are disconnected.
void unmateClosures(SceneDesign* design, Mate* mate, bool remove);

// Frees the fold groups of closure entry `closure` and clears its slots.
void freeClosureFoldGroups(SceneDesign* design, int32_t closure);

}  // namespace fold
