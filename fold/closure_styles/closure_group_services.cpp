// Closure fold-group services.
#include "fold/closure_styles/closure_group_services.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "fold/closure_styles/closure_angles.h"
#include "fold/closure_styles/closure_roles.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/mates/mate_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

using engine::kPointTolerance;

constexpr int kGlueFlapElement = 9;

// The place of fold x in the record: the last slot holding x or empty.
int placeOf(const FoldCorner& r, const Fold* x) {
  // An empty slot after x wins over x itself: with x in slot 0 and slot 3 empty the answer is 3.
  // addColinearFoldGroup asks only about a fold that matched the record, so it does not get -1.
  int at = -1;
  for (int i = 0; i < 4; ++i)
    if (!r.folds[static_cast<size_t>(i)] || r.folds[static_cast<size_t>(i)] == x) at = i;
  return at;
}

bool mateOnFace(const Mate* m, const Face* face) {
  return m && face && m->face == face;
}

// Both sides are reset together, so neither mate is left pointing at the other; a mate without a
// partner just has its own state cleared.
void unlinkPair(Mate* m) {
  m->state = 0;
  if (Mate* p = m->partner) {
    p->state = 0;
    p->partner = nullptr;
  }
  m->partner = nullptr;
}

// The mate forgets the group; its count follows its links.
void forgetGroup(Mate* m, const FoldGroup* group) {
  // Links are cleared in place and not moved up, so the count is taken afresh from those still
  // set.
  int16_t count = 0;
  for (FoldGroup*& link : m->foldGroupLinks) {
    if (link == group) link = nullptr;
    if (link) ++count;
  }
  if (count != m->groupCount) m->groupCount = count;
}

// The mate leaves the face's list and the design's list before it is freed; otherwise those lists
// would keep a pointer to freed memory.
void dropMate(SceneDesign* design, Mate* m) {
  if (m->face) (void)removeMateFromFace(m->face, m);
  (void)removeMateFromDesign(design, m);
  freeMate(&m);
}

}  // namespace

// Compares the corners of one closure two by two. Where exactly one match turns up, the matched
// fold becomes the middle of a group of three, with the fold opposite it in either corner on the
// outside.
void addColinearFoldGroup(SceneDesign* design, int32_t closure) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || closure < 0 || closure >= kMaxFiveFoldClosures) return;
  const FiveFoldClosure& entry = block->closures[static_cast<size_t>(closure)];
  const int32_t n = std::clamp(entry.n5folds, 0, kClosureCorners);
  for (int32_t r = 0; r < n; ++r) {
    const FoldCorner& a = entry.foldOverFold[static_cast<size_t>(r)];
    if (!a.folds[0]) continue;
    for (int32_t s = r + 1; s < n; ++s) {
      const FoldCorner& b = entry.foldOverFold[static_cast<size_t>(s)];
      if (!b.folds[0]) continue;
      int count = 0;
      Fold* common = nullptr;
      for (int i = 0; i < 4; ++i) {
        Fold* f = a.folds[static_cast<size_t>(i)];
        if (!f) continue;
        for (int j = 0; j < 4; ++j) {
          const Fold* slot = b.folds[static_cast<size_t>(j)];
          // An empty slot of b matches each fold of a. If a holds two or more folds, one empty
          // slot in b already takes the count past 1 and the pair is skipped.
          if (slot == f || !slot) {
            ++count;
            common = f;
          }
        }
      }
      if (count != 1 || !common) continue;
      // Two slots on, modulo 4, is the opposite slot: a shared fold in slot 3 leads to slot 1.
      Fold* f1 = a.folds[static_cast<size_t>((placeOf(a, common) + 2) % 4)];
      Fold* f3 = b.folds[static_cast<size_t>((placeOf(b, common) + 2) % 4)];
      if (!f1 || !f3) break;
      Face* faces[6] = {f1->face1, f1->face2, common->face1, common->face2, f3->face1, f3->face2};
      // A group with these six faces may exist from an earlier call, in which case none is added.
      if (!findFoldGroup(design, faces, 6)) {
        FoldGroup* g = newFoldGroup();
        g->kind = 0;
        g->foldCount = 3;
        g->folds[0] = f1;
        g->folds[1] = common;
        g->folds[2] = f3;
        g->faceCount = 6;
        for (int i = 0; i < 6; ++i) g->faces[static_cast<size_t>(i)] = faces[i];
        appendFoldGroup(g, design);
      }
      // A corner yields at most one group, from the first later corner that matches, even if that
      // group was already there.
      break;
    }
  }
}

void addExtraGableFold(const TableFold* fold, Face* key, FaceFoldTableEntry* entries, int32_t* entryCount,
                       int32_t room) {
  if (!fold || !entries || !entryCount) return;
  FaceFoldTableEntry* entry = nullptr;
  for (int32_t i = 0; i < *entryCount; ++i)
    if (entries[i].key == key) entry = &entries[i];
  if (!entry) {
    // A full table takes no new face.
    if (*entryCount >= room) return;
    entry = &entries[(*entryCount)++];
    *entry = FaceFoldTableEntry{};
    entry->key = key;
    entry->folds[0] = fold;
    entry->count = 1;
    return;
  }
  // The folds of an entry are kept from longest to shortest. With 30 and 20 present, a fold of 25
  // goes to place 1 and the 20 moves to place 2. Equal lengths go behind those already there, so
  // the walk meets the fold itself if it is listed and returns without adding it twice.
  const float length = engine::itemListLength(fold->lineItems);
  int32_t at = 0;
  while (at < entry->count &&
         engine::itemListLength(entry->folds[static_cast<size_t>(at)]->lineItems) >= length) {
    if (entry->folds[static_cast<size_t>(at)] == fold) return;
    ++at;
  }
  // A full entry takes no more folds.
  if (entry->count >= kTableFolds) return;
  // Moves from the back so that no fold is overwritten; the check above guarantees a free place at
  // the end.
  for (int32_t k = entry->count; k > at; --k)
    entry->folds[static_cast<size_t>(k)] = entry->folds[static_cast<size_t>(k - 1)];
  entry->folds[static_cast<size_t>(at)] = fold;
  ++entry->count;
}

// Files a fold under the line at coordinate a, with b and c as the ends of its stretch in either
// order. Lines stay sorted by rising coordinate.
void addFoldToFoldLine(Fold* fold, float a, float b, float c, int32_t maxLines, FoldLineEntry* lines,
                       int32_t* lineCount, bool* overflow) {
  if (b > c) std::swap(b, c);
  int32_t at = 0;
  while (at < *lineCount && lines[at].coordinate < a - kPointTolerance) ++at;
  // Within the tolerance the fold joins the existing line, whose coordinate does not move.
  if (at < *lineCount && lines[at].coordinate <= a + kPointTolerance) {
    FoldLineEntry& line = lines[at];
    // A full line leaves the fold out and its stretch unchanged. The flag is only ever set here,
    // so the caller has to clear it before the first call.
    if (line.count >= kTableFolds) {
      *overflow = true;
      return;
    }
    line.folds[static_cast<size_t>(line.count++)] = fold;
    // A line covering 10 to 20 that takes a fold from 35 to 15 covers 10 to 35 afterwards,
    // including any space between the folds.
    line.low = std::min(line.low, b);
    line.high = std::max(line.high, c);
    return;
  }
  if (*lineCount >= maxLines) {
    *overflow = true;
    return;
  }
  for (int32_t k = *lineCount; k > at; --k) lines[k] = lines[k - 1];
  lines[at] = FoldLineEntry{};
  lines[at].coordinate = a;
  lines[at].low = b;
  lines[at].high = c;
  lines[at].folds[0] = fold;
  lines[at].count = 1;
  ++*lineCount;
}

void addUniquePoint(std::vector<engine::Point2D>* points, engine::Point2D p) {
  // The tolerance applies to x and y separately, and of several close points the first one added
  // is kept.
  for (const engine::Point2D& q : *points)
    if (std::fabs(q.x - p.x) < kPointTolerance && std::fabs(q.y - p.y) < kPointTolerance) return;
  points->push_back(p);
}

// Copies a list of lists: heads are chained by nextGroup, and the members behind each head by
// nextMember. The entries are new, but they refer to the same designs and folds as the originals.
// A null list gives null.
FoldSelectionEntry* copyFoldSelection(const FoldSelectionEntry* first) {
  FoldSelectionEntry* head = nullptr;
  FoldSelectionEntry** groupSlot = &head;
  for (const FoldSelectionEntry* g = first; g; g = g->nextGroup) {
    FoldSelectionEntry** memberSlot = groupSlot;
    for (const FoldSelectionEntry* m = g; m; m = m->nextMember) {
      FoldSelectionEntry* copy = newSelectionEntry();
      copy->design = m->design;
      copy->fold = m->fold;
      *memberSlot = copy;
      memberSlot = &copy->nextMember;
    }
    // The inner loop has run at least once, since it starts at g, so the head in this slot is set
    // and can be followed.
    groupSlot = &(*groupSlot)->nextGroup;
  }
  return head;
}

void freeClosureFoldGroups(SceneDesign* design, int32_t closure) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || closure < 0 || closure >= kMaxFiveFoldClosures) return;
  for (FoldGroup*& slot : block->closures[static_cast<size_t>(closure)].foldGroups) {
    if (!slot) continue;
    FoldGroup* group = slot;
    slot = nullptr;
    bool listed = false;
    // The pointer is only compared, not followed, so a group that has already left the design
    // merely has its slot emptied.
    for (const FoldGroup* g = design->foldGroups; g; g = g->next) listed = listed || g == group;
    if (listed) removeFoldGroup(design, group, nullptr);
  }
}

// Separates the mated pairs of the closure the mate belongs to, or of all closures when it belongs
// to none or the block is of the milk carton type. Fold groups are gathered in a holding list and
// freed at the very end, after the pointers to them are cleared. With remove set, the pairs' mates
// are also freed, apart from the cases below.
void unmateClosures(SceneDesign* design, Mate* mate, bool remove) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block) return;
  const bool milk = block->blockType == kMilkCartonType;
  const int32_t entries = std::clamp<int32_t>(block->qnclosure, 0, kMaxFiveFoldClosures);
  std::array<bool, kMaxFiveFoldClosures> concerned{};
  const int32_t own = milk ? -1 : findClosureOfMateFace(design, mate);
  // With own at 2 only entry 2 is concerned; a negative own marks every entry.
  for (int32_t i = 0; i < kMaxFiveFoldClosures; ++i) concerned[static_cast<size_t>(i)] = own < 0 || own == i;
  ClosureData* data = design->closureData;
  const Face* glueFlap = data ? static_cast<const Face*>(data->elements[kGlueFlapElement]) : nullptr;
  auto inConcerned = [&](const Mate* m) {
    const int32_t c = findClosureOfMateFace(design, m);
    // A mate that belongs to no closure counts as concerned.
    return c < 0 || concerned[static_cast<size_t>(std::min(c, kMaxFiveFoldClosures - 1))];
  };

  FoldGroup* holding = nullptr;
  std::vector<const Mate*> handled;
  // The search starts again at the head of the list after each pair, because dropMate may have
  // freed the mate a saved position would point to.
  for (;;) {
    Mate* found = nullptr;
    for (Mate* m = design->mates; m && !found; m = m->nextInDesign) {
      if (!m->partner || std::find(handled.begin(), handled.end(), m) != handled.end()) continue;
      const bool onGroup = isMateOnClosureGroup(design, m) || isMateOnClosureGroup(design, m->partner);
      if ((onGroup && inConcerned(m)) ||
          (glueFlap && (mateOnFace(m, glueFlap) || mateOnFace(m->partner, glueFlap))))
        found = m;
    }
    if (!found) break;
    Mate* partner = found->partner;
    handled.push_back(found);
    handled.push_back(partner);
    FoldGroup* group = found->foldGroupLinks[0] ? found->foldGroupLinks[0] : partner->foldGroupLinks[0];
    if (group) {
      removeFoldGroup(design, group, &holding);
      for (Mate* m : {found, partner}) forgetGroup(m, group);
    }
    if (remove) {
      if (data) {
        // The closure data must let go of both mates before either of them can be freed below.
        if (data->qgluemate == found || data->qgluemate == partner) data->qgluemate = nullptr;
        if (data->oppositeGlueMate == found || data->oppositeGlueMate == partner)
          data->oppositeGlueMate = nullptr;
      }
      // The pair holding the caller's own mate is only unlinked, so that pointer stays valid after
      // the call; milk carton pairs are kept in the same way.
      if (milk || found == mate || partner == mate) {
        unlinkPair(found);
      } else {
        // Taken off the design, the pair has no holder left and is freed.
        found->partner = nullptr;
        partner->partner = nullptr;
        dropMate(design, found);
        // A partner on another design is not freed, only parted from its mate.
        if (partner->design == design) dropMate(design, partner);
      }
    } else {
      unlinkPair(found);
    }
    if (data) data->coupledMark = 0;
  }
  for (int32_t i = 0; i < entries; ++i) {
    if (!concerned[static_cast<size_t>(i)]) continue;
    FiveFoldClosure& entry = block->closures[static_cast<size_t>(i)];
    if (!milk)
      for (FoldGroup*& slot : entry.foldGroups) {
        if (slot) removeFoldGroup(design, slot, &holding);
        slot = nullptr;
      }
    entry.qMated = 0;
  }
  // No mate keeps a link to a group about to be freed.
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    for (const FoldGroup* g = holding; g; g = g->next) forgetGroup(m, g);
  // All closures are gone through here, not just the concerned ones, since a slot elsewhere may
  // hold one of the gathered groups.
  for (FiveFoldClosure& entry : block->closures)
    for (FoldGroup*& slot : entry.foldGroups)
      for (const FoldGroup* g = holding; g && slot; g = g->next)
        if (slot == g) slot = nullptr;
  freeFoldGroupList(&holding);
}

}  // namespace fold
