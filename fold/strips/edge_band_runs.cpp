/*
 * Cuts the edge-band stretches of a face's rings into runs, each a chain of copied items. Every
 * ring is walked once round from a chosen start, and a run closes at a line of another type, at a
 * sharp corner or, under a strict corner limit, at a jump in item length. The runs of the holes
 * come before those of the outline.
 */
#include "fold/strips/edge_band_runs.h"

#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"

namespace fold {

namespace {

constexpr std::int16_t kCutLineType = 1;
// From this corner cosine on, a run also ends where the item length jumps.
constexpr float kLengthRuleCosine = 0.97f;
// Lengths 10 and 4 may share a run, 10 and 3.9 may not.
constexpr float kMostLengthRatio = 2.5f;

bool isEdgeBand(const engine::Item* item) {
  return item && item->typeCode == kEdgeBandLineType;
}

// Where the walk of a ring starts (see the header).
size_t ringStart(const std::vector<engine::Item*>& ring) {
  const size_t n = ring.size();
  // Starting where a band begins keeps a band that crosses the list's first item in one run. A
  // ring banded all round has no such place and starts at item 0.
  for (size_t i = 0; i < n; ++i)
    if (isEdgeBand(ring[i]) && ring[(i + n - 1) % n]->typeCode == kCutLineType) return i;
  for (size_t i = 0; i < n; ++i)
    if (isEdgeBand(ring[i]) && !isEdgeBand(ring[(i + n - 1) % n])) return i;
  return 0;
}

bool endsRun(const engine::Item* item, const engine::Item* next, float cornerCosine) {
  if (!isEdgeBand(next)) return true;
  engine::Point2D out, in;
  engine::itemTangentAt(*item, 1.0f, out);
  engine::itemTangentAt(*next, 0.0f, in);
  if (engine::dot(out, in) < cornerCosine) return true;
  if (cornerCosine >= kLengthRuleCosine) {
    const float a = engine::itemLength(item), b = engine::itemLength(next);
    if (a > kMostLengthRatio * b || b > kMostLengthRatio * a) return true;
  }
  return false;
}

// The runs of one ring (the items of a list, in order), appended to *runs.
void collectRingRuns(const engine::Item* list, float cornerCosine, engine::Chain** runs) {
  std::vector<engine::Item*> ring;
  for (const engine::Item* i = list; i; i = i->next) ring.push_back(const_cast<engine::Item*>(i));
  // An empty ring must leave here, as the index arithmetic below divides by its size.
  if (ring.empty()) return;
  const size_t n = ring.size(), start = ringStart(ring);
  engine::Chain* current = nullptr;
  engine::Item* last = nullptr;
  for (size_t k = 0; k < n; ++k) {
    engine::Item* item = ring[(start + k) % n];
    if (!isEdgeBand(item)) continue;
    if (!current) {
      current = engine::newChain();
      engine::appendChainList(current, runs);
      last = nullptr;
    }
    engine::Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    if (last) last->next = copy;
    else current->items = copy;
    last = copy;
    // The last item closes its run even if the band goes on into the starting item.
    if (k + 1 == n || endsRun(item, ring[(start + k + 1) % n], cornerCosine)) {
      engine::refreshChainBox(current);
      current = nullptr;
    }
  }
}

}  // namespace

engine::Chain* collectEdgeBandRuns(const SceneDesign* /*design*/, const Face* face, float cornerCosine) {
  if (!face) return nullptr;
  bool banded = false;
  // Only the outline is asked: without a band there, bands on the holes give no runs.
  for (const engine::Item* i = face->outline; i && !banded; i = i->next) banded = isEdgeBand(i);
  if (!banded) return nullptr;
  engine::Chain* runs = nullptr;
  for (const engine::Loop* hole = face->holes; hole; hole = hole->next) {
    engine::ItemListPtr copy(engine::copyItemList(hole->items));
    if (!copy) continue;
    // Holes with positive area are reversed, so that all are walked in the same sense; this is
    // done on a copy, leaving the face's own items as they were.
    if (engine::itemListSignedArea(copy.get()) > 0.0) {
      engine::Item* list = copy.release();
      engine::reverseItemList(&list);
      copy.reset(list);
    }
    collectRingRuns(copy.get(), cornerCosine, &runs);
  }
  engine::ItemListPtr outline(engine::copyItemList(face->outline));
  collectRingRuns(outline.get(), cornerCosine, &runs);
  return runs;
}

}  // namespace fold
