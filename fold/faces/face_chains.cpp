/*
 * Finds a row of faces joined fold to fold and makes its last thin face, or failing that its last
 * face, the design's base. The request record is filled in place: points and direction are settled
 * first, then a walk or a greedy search over the design's folds collects the faces, and the result
 * must pass tests on fold angles and side faces. Base face, fold order and fold numbers are set
 * here only for an accepted open chain, after every refusal has been ruled out.
 */
#include "fold/faces/face_chains.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "fold/creases/fold_order.h"
#include "fold/faces/face_walks.h"
#include "fold/faces/model_queries.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"
#include "fold/solver/placement_passes.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
// 0.88 is the cosine of about 28 degrees, the most that neighbouring folds may turn.
constexpr float kParallel = 0.88f;
constexpr float kFarBehind = -1e10f;

// Null also means that the fold does not touch the face, so callers can run through the whole fold
// list and skip on null.
Face* otherFace(const Fold* f, const Face* face) {
  return f->nearFace == face ? f->farFace : f->farFace == face ? f->nearFace : nullptr;
}

bool shareFold(const SceneDesign* design, const Face* a, const Face* b) {
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if ((f->nearFace == a && f->farFace == b) || (f->nearFace == b && f->farFace == a)) return true;
  return false;
}

bool inChain(const std::vector<FaceChainEntry>& chain, const Face* face) {
  return std::any_of(chain.begin(), chain.end(), [face](const FaceChainEntry& e) { return e.face == face; });
}

// The area is signed, so outlines running opposite ways would cancel in a sum; a face without an
// outline counts as zero.
double areaOf(const Face* face) {
  return face && face->outline ? engine::itemListSignedArea(face->outline) : 0.0;
}

// Only entries and counts are cleared: points, direction and start face keep whatever the search
// has already written to them.
void refuse(FaceChainRecord* record) {
  record->entries.clear();
  record->count = record->countCopy = 0;
}

// Entries end for end, each fold going with the face now before it.
void reverseChain(FaceChainRecord* record) {
  std::vector<FaceChainEntry>& e = record->entries;
  std::vector<FaceChainEntry> r(e.size());
  for (size_t k = 0; k < e.size(); ++k) {
    r[k].face = e[e.size() - 1 - k].face;
    // A fold sits on the entry before it, so it shifts by one place: A(f1) B(f2) C(null) becomes
    // C(f2) B(f1) A(null).
    r[k].fold = k + 1 < e.size() ? e[e.size() - 2 - k].fold : nullptr;
  }
  e = std::move(r);
  std::swap(record->start, record->end);
  record->direction = {-record->direction.x, -record->direction.y};
}

}  // namespace

Face* lastThinFace(const std::vector<FaceChainEntry>& entries, int32_t count) {
  Face* thin = nullptr;
  // A negative count is read as zero, and one beyond the list stops at its end.
  const size_t n = std::min(entries.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t k = 0; k < n; ++k)
    if (isThinFace(entries[k].face)) thin = entries[k].face;
  return thin;
}

Face* lastThinDesignFace(const SceneDesign* design) {
  Face* thin = nullptr;
  for (Face* f = design ? design->faces : nullptr; f; f = f->nextFace)
    if (isThinFace(f)) thin = f;
  return thin;
}

std::vector<FaceChainEntry>* buildFaceChain(engine::EngineContext* workspace, FaceChainRecord* record) {
  if (!record || !record->design || !record->startFace) return nullptr;
  SceneDesign* design = record->design;
  Point2D interior;
  bool touching = false;
  bool closed = testFaceCutLines(workspace, design, record->startFace, &interior, &touching);
  // The search below takes the start point by address and may move it, so the requested one is
  // kept for comparison.
  const Point2D remembered = record->start;
  Face* endFace = findFarEndFace(workspace, design, record->rayCode, nullptr, &record->start, &record->end,
                                 &record->rayHit);
  if (!endFace) {
    refuse(record);
    return nullptr;
  }
  if (!record->rayHit) {
    // Of the two start points, the one further from the end is kept.
    if (engine::pointDistance(remembered, record->end) > engine::pointDistance(record->start, record->end)) record->start = remembered;
    int faces = 0;
    for (const Face* f = design->faces; f; f = f->nextFace) ++faces;
    if (faces < 2) {
      faceEndsAlongDirection(record->startFace, &record->start, &record->end);
    } else {
      Point2D from = record->end, hit;
      // Searches again from the end point; the face found replaces the start face only if one fold
      // joins the two directly.
      Face* back = findFarEndFace(workspace, design, record->rayCode, nullptr, &from, &hit, nullptr);
      if (back && back != record->startFace && shareFold(design, back, record->startFace)) {
        record->startFace = back;
        record->start = hit;
      }
    }
    // Coincident points would give no direction, so the end is put one unit past the middle of a
    // fold of the start face; with several such folds the last in the list decides.
    if (engine::pointDistance(record->start, record->end) < kTolerance)
      for (const Fold* f = design->folds; f; f = f->nextFold)
        if (f->nearFace == record->startFace || f->farFace == record->startFace) {
          const Point2D u = engine::normalized(f->middle - record->start, 0.0f);
          record->end = f->middle + u;
        }
  }
  record->direction = engine::normalized(record->end - record->start, 0.0f);
  record->distance = engine::pointDistance(record->start, record->end);

  std::vector<FaceChainEntry> chain{{record->startFace, nullptr}};
  if (closed) {
    std::vector<FaceChainEntry> pairs;
    if (walkFaceChain(workspace, record, &pairs) > 0) {
      chain = pairs;
      // The walk settles both ends, so the end-face test further down holds for its chain.
      record->startFace = chain.front().face;
      endFace = chain.back().face;
    } else {
      closed = false;
    }
  }
  if (!closed) {
    // Each pass adds a face not yet in the chain, so the loop must end. There is no backtracking:
    // a dead end short of the end face leads to refusal.
    while (chain.back().face != endFace) {
      Face* last = chain.back().face;
      Face* best = nullptr;
      Fold* across = nullptr;
      float ahead = kFarBehind;
      for (Fold* f = design->folds; f; f = f->nextFold) {
        Face* next = otherFace(f, last);
        if (!next || inChain(chain, next) || !next->outline) continue;
        Point2D inner;
        if (!engine::interiorPointOfList(next->outline, &inner)) continue;
        // Measured from the end point, so faces short of it are negative: of neighbours at -30 and
        // -10, the one at -10 is taken. On a tie the earlier fold wins.
        const float t = engine::dotProduct(inner - record->end, record->direction);
        if (t > ahead) {
          ahead = t;
          best = next;
          across = f;
        }
      }
      if (!best) break;
      chain.back().fold = across;
      chain.push_back({best, nullptr});
    }
  }
  if (chain.back().face != endFace) {
    refuse(record);
    return nullptr;
  }
  // The last entry has no fold, so three faces give one comparison and two give none. The absolute
  // value lets folds drawn in opposite directions count as parallel.
  for (size_t k = 0; k + 2 < chain.size(); ++k) {
    const Fold* a = chain[k].fold;
    const Fold* b = chain[k + 1].fold;
    if (a && b && std::fabs(engine::dotProduct(a->direction, b->direction)) < kParallel) {
      refuse(record);
      return nullptr;
    }
  }
  if (!closed) {
    double inside = 0.0, hanging = 0.0;
    std::vector<const Face*> off;
    for (const FaceChainEntry& e : chain) {
      inside += areaOf(e.face);
      for (const Fold* f = design->folds; f; f = f->nextFold) {
        const Face* other = otherFace(f, e.face);
        // A side face touching several chain faces is counted once.
        if (!other || inChain(chain, other) || std::find(off.begin(), off.end(), other) != off.end())
          continue;
        off.push_back(other);
        hanging += areaOf(other);
      }
    }
    // A chain of area 100 needs less than 50 hanging off it. The halved count rounds down: three
    // faces allow one side face, a single face none.
    if (!(inside * 0.5 > hanging) || off.size() > chain.size() / 2) {
      refuse(record);
      return nullptr;
    }
  }
  Point2D sum{}, previous = record->direction;
  bool withFolds = false;
  for (const FaceChainEntry& e : chain) {
    if (!e.fold) continue;
    Point2D n{e.fold->direction.y, -e.fold->direction.x};
    // Folds may be drawn either way, so each normal is turned to agree with the one before;
    // otherwise opposite normals would cancel in the sum.
    if (engine::dotProduct(n, previous) < 0.0f) n = {-n.x, -n.y};
    sum = sum + n;
    previous = n;
    withFolds = true;
  }
  if (withFolds && engine::hypotLength(sum) > 0.0f) record->direction = engine::normalized(sum, 0.0f);

  record->entries = chain;
  record->closed = closed ? 1 : 0;
  record->count = record->countCopy = static_cast<int32_t>(chain.size());
  if (closed) return &record->entries;

  if (Face* thin = lastThinFace(record->entries, record->count)) {
    const Fold* lastNear = nullptr;
    int nearCount = 0;
    for (const Fold* f = design->folds; f; f = f->nextFold)
      if (f->nearFace == thin) {
        ++nearCount;
        lastNear = f;
      }
    const Point2D d = record->direction;
    // With several folds having the thin face as near face, the side on which the last of them
    // lies to the chain direction decides; otherwise the chain turns only if it begins with the
    // thin face.
    const bool reverse =
        nearCount > 1 ? cross(lastNear->direction, d) > 0.0f : record->entries.front().face == thin;
    if (reverse) reverseChain(record);
  }
  // Looked up again because reversing a chain with several thin faces changes which one is last.
  Face* base = lastThinFace(record->entries, record->count);
  if (!base) base = record->entries.back().face;
  design->baseFace = base;
  // The base face number counts from 1 in the design's face list.
  int16_t index = 1;
  for (const Face* f = design->faces; f && f != base; f = f->nextFace) ++index;
  design->baseFaceNumber = index;
  countFoldsAndFaces(design);
  resetFoldOrder(design);
  countFoldsAndFaces(design);
  int16_t n = 1;
  for (Fold* f = design->folds; f; f = f->nextFold) f->sourceNumber = n++;
  if (workspace) placeFacesAcrossFolds(workspace, design, design->folds);
  return &record->entries;
}

}  // namespace fold
