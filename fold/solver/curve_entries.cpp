/*
 * Divides each bent face into entries, the outline regions that one or two bend ends bound, plus
 * regions for what is left over. rebuildBentFaces drives it: pass 1 repeats the pairing of all
 * bent faces until it settles, and pass 2 writes the bend chords and builds each face's curve
 * record from them. Within a build, strips are made, ordered, cut free of each other and filled up
 * with leftover pieces, all through one FaceBuild. The first failure is kept in the scene, and the
 * steps test it to stop early. Linking bend ends to entries and marking fold lines come last, over
 * the whole design.
 */
#include "fold/solver/curve_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/fold_stack.h"
#include "fold/creases/fold_tests.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/outlines/face_copy_sync.h"
#include "fold/outlines/face_outlines.h"
#include "fold/outlines/outline_cleanups.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/placement/solver_geometry.h"
#include "fold/solver/bend_pairing.h"
#include "fold/solver/curved_face_frames.h"
#include "fold/solver/curved_faces.h"

namespace fold {
namespace {

using engine::Item;
using engine::Loop;
using engine::Point2D;

constexpr int16_t kBend = 2;
constexpr int16_t kFoldLineType = 14;
constexpr int32_t kTooManyEntries = 3;
constexpr int32_t kOverlapSplitFull = 4;
constexpr int32_t kMaxPairingRounds = 64;

Scene3D* failureScene(engine::EngineContext* workspace) {
  return workspace ? sceneOf(workspace) : nullptr;
}
// Without a workspace or a scene there is nowhere to record a failure, so this answers false and
// the build runs on.
bool failed(engine::EngineContext* workspace) {
  const Scene3D* scene = failureScene(workspace);
  return scene && scene->curvedFoldFailure.face;
}
// The first failure of the scene names the face; the design is to be built
// again.
void reportFailure(engine::EngineContext* workspace, SceneDesign* design, Face* face, int32_t kind) {
  Scene3D* scene = failureScene(workspace);
  if (!scene || scene->curvedFoldFailure.face) return;
  // Later failures have returned above, so the record keeps naming the first face. The outline is
  // copied so that the record does not depend on what becomes of the face's own list.
  scene->curvedFoldFailure.code = kind;
  scene->curvedFoldFailure.design = design;
  scene->curvedFoldFailure.face = face;
  scene->curvedFoldFailure.outline = engine::copyItemList(face->outline);
  design->built = 0;
}

// ------------------------------------------------------------ regions

engine::ItemListPtr polygon(const std::vector<Point2D>& points) {
  double area = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point2D a = points[i], b = points[(i + 1) % points.size()];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  engine::ItemListPtr first;
  const size_t n = points.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = area >= 0.0 ? k : n - k;
    const size_t j = area >= 0.0 ? (k + 1) % n : n - k - 1;
    engine::appendItem(first.head(), engine::makeLine(points[i % n], points[j]));
  }
  return first;
}

// The loops of region a combined with region b (0 overlap, 1 a without b,
// 3 the union); both are only read.
Loop* combine(const Item* a, const Item* b, int16_t type) {
  // A missing region gives no loops for any type, so taking nothing away from a answers nothing,
  // not a. Callers must not pass an entry without an outline where they need a back.
  if (!a || !b) return nullptr;
  Item* copy = engine::copyItemList(a);
  Item* list = copy;
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&list, 0, &tree);
  Loop* loops = nullptr;
  engine::combineRegions(copy, tree, engine::copyItemList(b), nullptr, type, &loops);
  engine::freeItemTree(&tree);
  return loops;
}

// Smaller loops of a cut are given up here. When a strip falls into several parts, the others are
// found again as face area outside the entries by placeLeftoverPieces.
engine::ItemListPtr largest(Loop* loops) {
  if (!loops) return nullptr;
  engine::keepLargestLoop(&loops);
  return engine::collectLoopItems(&loops);
}

double area(const Item* list) {
  return std::fabs(engine::itemListSignedArea(list));
}

// ------------------------------------------------------------ entries

void clearEntry(CurveEntry* e) {
  freeBuffer(&e->ribs);
  *e = CurveEntry{};
}

// Outline, tree and box must change together, because resolveOverlaps tests the boxes before it
// does any cutting. An empty list leaves a default box.
void setOutline(CurveEntry* e, engine::ItemListPtr list) {
  e->outline.reset(std::move(list));
  e->outline.buildTree();
  e->box = engine::BoundingBox{};
  if (e->outline) engine::itemListBox(e->outline.list(), &e->box);
}

bool boxesTouch(const engine::BoundingBox& a, const engine::BoundingBox& b, float grow) {
  return a.xmin <= b.xmax + grow && b.xmin <= a.xmax + grow && a.ymin <= b.ymax + grow &&
         b.ymin <= a.ymax + grow;
}

bool hasKind4(const CurveEntry& e) {
  return (e.foldA && e.foldA->kind == 4) || (e.foldB && e.foldB->kind == 4);
}

// Whether entry a should stand after entry b.
bool standsAfter(const CurveEntry& a, const CurveEntry& b) {
  const auto rank = [](const CurveEntry& e) { return e.endA && e.endB ? 0 : e.endA ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) > rank(b);
  if (hasKind4(a) != hasKind4(b)) return hasKind4(a);
  // The margin of 1 percent keeps regions of nearly the same size in the order they have: 98 goes
  // after 100, but 99.5 does not.
  return area(a.outline.list()) < 0.99 * area(b.outline.list());
}

// Everything a build of one face's entries works with.
struct FaceBuild {
  engine::EngineContext* workspace;
  SceneDesign* design;
  Face* face;
  FaceBendPairing* pairing;
  FaceCurveData* curve;
  engine::ItemListPtr outline;  // the working copy of the face outline
  // The running count of the build. The record's own entryCount is only brought in line by
  // compactCurveEntries and at the end.
  int32_t count = 0;
  engine::BoundingBox faceBox;
};

// The entry is used up either way: moved into the record, or cleared when the record is full.
bool addEntry(FaceBuild* b, CurveEntry* e) {
  if (b->count >= kMaxCurveEntries) {
    clearEntry(e);
    reportFailure(b->workspace, b->design, b->face, kTooManyEntries);
    return false;
  }
  b->curve->entries[size_t(b->count++)] = std::move(*e);
  return true;
}

// The bend end k of the fold: its chord, as written into the record.
void chordOf(const BendEnd* end, Point2D* a, Point2D* c) {
  *a = end->chordStart;
  *c = end->chordEnd;
}

bool subFold(const Fold* fold, const Face* face) {
  return fold->groupRole > 0 && fold->otherFace == face;
}

// The ends of the fold's record that bound entries on this face, in the
// order they meet the outline.
std::vector<int32_t> endsOnFace(const FaceFoldEntry& e, const Face* face) {
  std::vector<int32_t> ends;
  const BendData* bend = e.fold->bendData;
  if (!bend) return ends;
  // On the face where the fold is a sub-fold, end 2 stands for its whole length. Otherwise ends 0
  // and 1 are given, turned round for a reversed fold, so that the first one belongs to
  // prevPartner and the second to nextPartner in makeStripEntries.
  if (subFold(e.fold, face)) return {2};
  for (int32_t k = 0; k < std::min(bend->endCount, 2); ++k) ends.push_back(k);
  if (e.reversed) std::reverse(ends.begin(), ends.end());
  return ends;
}

// The partner's end that faces the given chord.
int32_t facingEnd(const FaceFoldEntry& partner, const Face* face, Point2D a, Point2D c) {
  // The caller has checked that the partner has a bend record. With two ends the one whose chord
  // middle lies nearer wins, and end 0 on a tie.
  const BendData* bend = partner.fold->bendData;
  if (subFold(partner.fold, face)) return 2;
  if (bend->endCount < 2) return 0;
  const Point2D mid{0.5f * (a.x + c.x), 0.5f * (a.y + c.y)};
  float best = 1e30f;
  int32_t chosen = 0;
  for (int32_t k = 0; k < 2; ++k) {
    const BendEnd& end = bend->ends[size_t(k)];
    const Point2D m{0.5f * (end.chordStart.x + end.chordEnd.x), 0.5f * (end.chordStart.y + end.chordEnd.y)};
    if (engine::hypotLength(mid - m) < best) {
      best = engine::hypotLength(mid - m);
      chosen = k;
    }
  }
  return chosen;
}

bool tied(const SceneDesign* design, const Fold* fold) {
  const auto index = solverClosureHooksOf(design).tiedFoldIndex;
  return fold && index && index(design, fold) > 0;
}

// A sub-fold's chord point lying more than 1 away from the face outline is
// moved onto it (the nearest point of the outline).
constexpr float kChordSnapDistance = 1.0f;

void snapOntoOutline(const Item* outline, Point2D* point) {
  Point2D nearest;
  float along = 0.0f;
  if (!engine::nearestItemInList(outline, *point, &nearest, &along)) return;
  if (engine::hypotLength((*point) - nearest) > kChordSnapDistance) *point = nearest;
}

void snappedChord(const FaceBuild* b, const Fold* fold, const BendEnd* end, Point2D* a, Point2D* c) {
  chordOf(end, a, c);
  if (!subFold(fold, b->face)) return;
  snapOntoOutline(b->outline.get(), a);
  snapOntoOutline(b->outline.get(), c);
}

// The strip between the fold's bend end and the partner's, or the band
// across the face from a one-sided end, cut to the face.
engine::ItemListPtr stripOutline(FaceBuild* b, const FaceFoldEntry& me, const BendEnd* mine, const FaceFoldEntry* other,
                   const BendEnd* theirs) {
  Point2D a0, a1;
  snappedChord(b, me.fold, mine, &a0, &a1);
  std::vector<Point2D> points;
  if (theirs) {
    Point2D b0, b1;
    snappedChord(b, other->fold, theirs, &b0, &b1);
    const float la = engine::hypotLength(a0 - a1), lb = engine::hypotLength(b0 - b1);
    // Chords of very unequal length bound no strip unless one of the folds is a bend: with lengths
    // 20 and 5 the strip is refused, since 5 is less than 0.3 x 20.
    if (me.fold->kind != kBend && other->fold->kind != kBend && (la < 0.3f * lb || lb < 0.3f * la))
      return nullptr;
    // The corner joined to a1 must be the nearer one, or the sides of the strip would cross. With
    // a0 (0, 0), a1 (10, 0), b0 (10, 5) and b1 (0, 5), b0 is nearer to a1, so the two are swapped
    // and the ring runs (0, 0), (10, 0), (10, 5), (0, 5).
    if (engine::hypotLength(a1 - b0) < engine::hypotLength(a1 - b1)) std::swap(b0, b1);
    points = {a0, a1, b1, b0};
  } else {
    // The band is as deep as the longer side of the face's box; what reaches past the outline is
    // cut off at the end. A chord too short to have a direction gives no band.
    const float w = std::max(b->faceBox.xmax - b->faceBox.xmin, b->faceBox.ymax - b->faceBox.ymin);
    const float l = engine::hypotLength(a0 - a1);
    if (!(l > 1e-7f)) return nullptr;
    Point2D n{-(a1.y - a0.y) / l, (a1.x - a0.x) / l};
    const Point2D mid{0.5f * (a0.x + a1.x), 0.5f * (a0.y + a1.y)};
    // Across the face: the side of the chord the face's middle lies on.
    const Point2D centre{0.5f * (b->faceBox.xmin + b->faceBox.xmax),
                         0.5f * (b->faceBox.ymin + b->faceBox.ymax)};
    if ((centre.x - mid.x) * n.x + (centre.y - mid.y) * n.y < 0.0f) n = {-n.x, -n.y};
    points = {a0, a1, {a1.x + n.x * w, a1.y + n.y * w}, {a0.x + n.x * w, a0.y + n.y * w}};
  }
  engine::ItemListPtr strip = polygon(points);
  // A tied fold keeps its strip uncut, so such an entry may reach beyond the face outline.
  if (tied(b->design, me.fold) || (other && tied(b->design, other->fold))) return strip;
  return largest(combine(b->outline.get(), strip.get(), 0));
}

// Step 3 and 4: the entries the bend ends of the face's folds bound.
void makeStripEntries(FaceBuild* b) {
  std::vector<FaceFoldEntry>& es = b->pairing->entries;
  const int32_t n = int32_t(es.size());
  std::vector<std::pair<const BendEnd*, const BendEnd*>> made;
  for (int32_t i = 0; i < n && !failed(b->workspace); ++i) {
    const FaceFoldEntry& me = es[size_t(i)];
    const std::vector<int32_t> ends = endsOnFace(me, b->face);
    for (size_t p = 0; p < ends.size() && !failed(b->workspace); ++p) {
      BendEnd* mine = &me.fold->bendData->ends[size_t(ends[p])];
      // The order from endsOnFace matters here: the first end looks to the fold before, the second
      // to the fold after. A fold with one end therefore only asks prevPartner.
      const int16_t link = p == 0 ? me.prevPartner : me.nextPartner;
      const FaceFoldEntry* other = nullptr;
      BendEnd* theirs = nullptr;
      if (link < 0) {
        const int16_t kind = me.fold->kind;
        if (!(kind > 1 && kind != 6)) continue;
        const FaceFoldEntry& before = es[size_t((i + n - 1) % n)];
        const FaceFoldEntry& after = es[size_t((i + 1) % n)];
        // A neighbour that still names this fold makes the strip from its own side, so no band is
        // laid over it. This is the case for two folds when closePartnerLinks refused the longer
        // one its link.
        if (n > 1 && (before.nextPartner == i || after.prevPartner == i)) continue;
      } else {
        other = &es[size_t(link)];
        const BendData* bend = other->fold->bendData;
        if (!bend || bend->endCount < 1 || (subFold(other->fold, b->face) && bend->endCount < 1)) continue;
        theirs = &other->fold->bendData
                      ->ends[size_t(facingEnd(*other, b->face, mine->chordStart, mine->chordEnd))];
      }
      // Two partners each lead to the same pair of ends, once from either fold, and the second
      // visit is skipped. A pair is noted only after its strip came out, so a strip that failed
      // from one side may still be tried from the other.
      const bool twice = std::any_of(made.begin(), made.end(), [&](const auto& pair) {
        return (pair.first == mine && pair.second == theirs) || (pair.first == theirs && pair.second == mine);
      });
      if (twice) continue;
      engine::ItemListPtr outline = stripOutline(b, me, mine, other, theirs);
      if (!outline) continue;
      made.emplace_back(mine, theirs);
      CurveEntry entry;
      setOutline(&entry, std::move(outline));
      entry.foldA = me.fold;
      entry.endA = mine;
      entry.reversedA = me.reversed;
      if (other) {
        entry.foldB = other->fold;
        entry.endB = theirs;
        entry.reversedB = other->reversed;
      }
      if (!addEntry(b, &entry)) return;
    }
  }
}

// Step 5: entries with both ends first, then with end A only, then the rest;
// kind-4 folds last among equals; then the larger first.
void orderEntries(FaceBuild* b) {
  // Order decides who keeps shared area in resolveOverlaps. The 1 percent margin makes "equal" not
  // carry over: areas 100 and 99.5 tie, 99.5 and 98.8 tie, yet 98.8 goes after 100. std::sort may
  // not be given such a comparison, whereas swapping neighbours still ends, since each swap sets
  // one wrongly ordered pair right.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 0; i + 1 < b->count; ++i) {
      CurveEntry& x = b->curve->entries[size_t(i)];
      CurveEntry& y = b->curve->entries[size_t(i + 1)];
      if (standsAfter(x, y) && !standsAfter(y, x)) {
        std::swap(x, y);
        swapped = true;
      }
    }
  }
}

// Whether a fold of a three-fold vertex group (kind 5) of the design has
// its middle in the region (or on its outline).
bool crossesVertexGroup(const SceneDesign* design, const Item* region) {
  if (!region) return false;
  for (const FoldGroup* group = design->foldGroups; group; group = group->next) {
    if (group->kind != 5) continue;
    for (const Fold* fold : group->folds)
      if (fold && engine::classifyPointInList(fold->middle, region, engine::kPointTolerance) <= 1)
        return true;
  }
  return false;
}

// Only the start points of the items are tested, so both directions are needed: the corners of a
// 10 x 5 half all lie on the border of its 10 x 10 square, but two corners of the square are far
// from the half.
bool sameOutline(const Item* a, const Item* c) {
  for (const Item* item = a; item; item = item->next)
    if (engine::nearestPointOnList(c, engine::pathStart(*item), nullptr, nullptr, nullptr) > 0.1f)
      return false;
  for (const Item* item = c; item; item = item->next)
    if (engine::nearestPointOnList(a, engine::pathStart(*item), nullptr, nullptr, nullptr) > 0.1f)
      return false;
  return true;
}

// Step 6: where two entries overlap for real, the later one gives up the
// common area, so that every point of the face lies in one entry at most.
void resolveOverlaps(FaceBuild* b) {
  // Loops split off below are appended while the inner loop runs and are met by it as well;
  // further passes test them against each other.
  for (int pass = 0; pass < 3; ++pass) {
    bool changed = false;
    for (int32_t i = 0; i < b->count; ++i)
      for (int32_t j = i + 1; j < b->count; ++j) {
        CurveEntry& keep = b->curve->entries[size_t(i)];
        CurveEntry& give = b->curve->entries[size_t(j)];
        if (!keep.outline || !give.outline || !boxesTouch(keep.box, give.box, 0.0f)) continue;
        const engine::ItemListPtr common = largest(combine(keep.outline.list(), give.outline.list(), 0));
        const double shared = area(common.get());
        const float rim = engine::itemListLength(common.get());
        const bool split = crossesVertexGroup(b->design, common.get());
        // Area is weighed against outline length to pass over slivers: a 10 x 1 overlap has 10
        // against 1.2 x 22 = 26.4 and stays, a 10 x 10 one has 100 against 48 and is cut. Entries
        // with the same outline are left alone too, or the later one would vanish.
        if (shared < 1.2 * rim || sameOutline(keep.outline.list(), give.outline.list())) continue;
        const double before = area(give.outline.list());
        Loop* loops = combine(give.outline.list(), keep.outline.list(), 1);
        // Keeping just the largest loop would lose the part beyond the vertex group. The first
        // loop stays in this entry and the others become new entries with the same folds and ends.
        if (split && engine::countLoops(loops) > 1) {
          // Across a vertex group each loop left is an entry of its own.
          const CurveEntry& model = give;
          setOutline(&give, engine::copyItemListPtr(loops->items));
          for (const Loop* l = loops->next; l; l = l->next) {
            if (b->count >= kMaxCurveEntries) {
              reportFailure(b->workspace, b->design, b->face, kOverlapSplitFull);
              break;
            }
            CurveEntry& piece = b->curve->entries[size_t(b->count++)];
            piece = CurveEntry{};
            piece.foldA = model.foldA;
            piece.endA = model.endA;
            piece.reversedA = model.reversedA;
            piece.foldB = model.foldB;
            piece.endB = model.endB;
            piece.reversedB = model.reversedB;
            setOutline(&piece, engine::copyItemListPtr(l->items));
          }
          engine::releaseLoopTreesAndItems(&loops);
          changed = true;
          if (failed(b->workspace)) return;
          continue;
        }
        engine::ItemListPtr rest = largest(loops);
        // Only a loss of more than 1 percent counts as a change, so rounding in the cut does not
        // start another pass.
        if (area(rest.get()) < 0.99 * before) {
          setOutline(&give, std::move(rest));
          changed = true;
        }
      }
    if (!changed) break;
  }
  // An entry that gave up everything goes.
  for (int32_t i = 0; i < b->count; ++i) {
    CurveEntry& e = b->curve->entries[size_t(i)];
    if (e.outline && !(area(e.outline.list()) > 1e-6)) clearEntry(&e);
  }
  // Closes the gaps, so that from here on each entry up to the count has an outline.
  compactCurveEntries(b->curve, &b->count);
}

bool hasCuts(const Item* list) {
  for (const Item* item = list; item; item = item->next) {
    const int16_t type = engine::itemLineType(item);
    if (type == 1 || type == 261) return true;
  }
  return false;
}

// Whether a kind-2 fold lies along a kind-4 fold of the face (both ends of
// its line within 0.1 of the kind-4 line), which keeps pieces apart.
bool bendAlongSubFold(const FaceBendPairing& p) {
  for (const FaceFoldEntry& four : p.entries) {
    if (four.fold->kind != 4 || !four.line) continue;
    for (const FaceFoldEntry& two : p.entries)
      if (two.fold->kind == kBend &&
          engine::nearestPointOnList(four.line, two.start, nullptr, nullptr, nullptr) <= 0.1f &&
          engine::nearestPointOnList(four.line, two.end, nullptr, nullptr, nullptr) <= 0.1f)
        return true;
  }
  return false;
}

// Step 7: the face area outside every entry, piece by piece, merged into the
// entry it borders most along their common fold-line items, or made an
// entry of its own.
void placeLeftoverPieces(FaceBuild* b) {
  // Starts from the whole working outline and takes the entries away one after another; a piece
  // may fall into several on the way. This needs the entries compacted, because combine answers
  // nothing for an entry without an outline and all pieces would be lost.
  Loop* pieces = engine::newLoop();
  pieces->items = engine::copyItemList(b->outline.get());
  for (int32_t i = 0; i < b->count; ++i) {
    const CurveEntry& e = b->curve->entries[size_t(i)];
    Loop* next = nullptr;
    for (Loop* piece = pieces; piece; piece = piece->next) {
      Loop* cut = combine(piece->items, e.outline.list(), 1);
      engine::appendLoop(cut, &next);
    }
    engine::releaseLoopTreesAndItems(&pieces);
    pieces = next;
  }
  const float tol = b->pairing->tolerance;
  const bool apart = bendAlongSubFold(*b->pairing);
  for (Loop* piece = pieces; piece && !failed(b->workspace); piece = piece->next) {
    const Item* items = piece->items;
    const double pieceArea = area(items);
    if (!(pieceArea > 1e-6)) continue;
    // Thin means less area than outline length times the tolerance. At a tolerance of 0.5 a 20 x
    // 0.4 piece is thin (8 against 20.4) and a 10 x 10 piece is not (100 against 20).
    const bool thin = engine::itemListLength(items) * tol > pieceArea;
    int32_t best = -1;
    float bestRun = 0.0f;
    for (int32_t i = 0; i < b->count; ++i) {
      const CurveEntry& e = b->curve->entries[size_t(i)];
      float run = 0.0f;
      for (const Item* item = items; item; item = item->next) {
        if (engine::itemLineType(item) != kFoldLineType) continue;
        Point2D middle;
        engine::itemMidpoint(*item, middle);
        if (engine::nearestPointOnList(e.outline.list(), middle, nullptr, nullptr, nullptr) <= 0.01f)
          run += engine::itemLength(item);
      }
      if (run > bestRun) {
        bestRun = run;
        best = i;
      }
    }
    if (best >= 0 && bestRun > 1.5f && !apart) {
      CurveEntry& e = b->curve->entries[size_t(best)];
      // An entry already closed by a second bend end is not widened, except by a thin piece. The
      // outline grows at once, so later pieces are measured against the joined region.
      if (!e.foldA || !e.endB || thin) {
        engine::ItemListPtr joined = largest(combine(e.outline.list(), items, 3));
        if (joined) {
          setOutline(&e, std::move(joined));
          continue;
        }
      }
    }
    // A thin piece without such items is left outside the entries. Others become entries without
    // folds or ends.
    if (!hasCuts(items) && thin) continue;
    CurveEntry entry;
    setOutline(&entry, engine::copyItemListPtr(items));
    if (!addEntry(b, &entry)) break;
  }
  engine::releaseLoopTreesAndItems(&pieces);
}

// Pass 2: the chords of the bend ends of folds that have no faces yet or
// are main folds of a group.
void writeBendEnds(const FaceBendPairing& p, Face* face) {
  for (const FaceFoldEntry& e : p.entries) {
    Fold* fold = e.fold;
    BendData* bend = fold->bendData;
    // Once nearFace is set, the chords of an ordinary fold stay as the first face wrote them,
    // while main folds of a group are written again for each face. stripOutline reads these
    // chords, so this must run before the record is built.
    if (!bend || !(fold->groupRole == 1 || fold->groupRole == 3 || !bend->nearFace)) continue;
    if (!bend->nearFace) bend->nearFace = fold->face1 ? fold->face1 : face;
    // Points 0, 1 and 2 are used as start, division and end: a single end spans 0 to 2, two ends
    // meet at point 1, and the sub-fold's end 2 spans the whole again.
    if (bend->endCount == 1) {
      bend->ends[0].chordStart = e.bendPoints[0];
      bend->ends[0].chordEnd = e.bendPoints[2];
    } else if (bend->endCount >= 2) {
      bend->ends[0].chordStart = e.bendPoints[0];
      bend->ends[0].chordEnd = e.bendPoints[1];
      bend->ends[1].chordStart = e.bendPoints[1];
      bend->ends[1].chordEnd = e.bendPoints[2];
    }
    if (subFold(fold, face)) {
      bend->ends[2].chordStart = e.bendPoints[0];
      bend->ends[2].chordEnd = e.bendPoints[2];
    }
  }
}

// Closes the links the pairing left one-sided: a fold named as partner
// takes its namer on the matching side when that is free, except that of
// two folds the much longer one does not take the shorter.
void closePartnerLinks(FaceBendPairing* p) {
  std::vector<FaceFoldEntry>& es = p->entries;
  const int32_t n = int32_t(es.size());
  for (int32_t i = 0; i < n; ++i) {
    const FaceFoldEntry& e = es[size_t(i)];
    for (int side = 0; side < 2; ++side) {
      const int16_t j = side == 0 ? e.prevPartner : e.nextPartner;
      if (j < 0 || j == i) continue;
      FaceFoldEntry& other = es[size_t(j)];
      // With lengths 10 and 23 the longer fold is refused, as 23 is more than 2.2 x 10; at 22 or
      // less it takes the link. This holds only for a face with just two folds.
      if (n == 2 && other.length > 2.2f * e.length) continue;
      // Sides cross over: if this fold has j before it, then j has this fold after it. A link
      // already there is not replaced.
      int16_t& slot = side == 0 ? other.nextPartner : other.prevPartner;
      if (slot < 0) slot = int16_t(i);
    }
  }
}

// The face keeps the working copy of its outline (near end points joined),
// numbered again in its outline section when it has one; the faces of the
// design's copies that share the outline take the new one. A copy's face
// shares its master's outline and leaves it alone.
void takeWorkingOutline(FaceBuild* b) {
  if (!b->outline || !isOwnMaster(b->design)) return;
  Face* face = b->face;
  const Item* old = face->outline;
  // Ownership leaves the build here and passes either to the section call or to the face, so
  // b->outline is empty afterwards and must not be used.
  Item* outline = b->outline.release();
  if (face->outlineSection) {
    // Its section holds it: the copies' faces on that section follow.
    renumberFaceOutline(b->workspace, face, outline);
    syncFaceToCopies(b->workspace, b->design, face);
    return;
  }
  engine::freeItemList(&face->outline);
  face->outline = outline;
  // The old items are freed by now, so old can serve only as an address to compare with.
  repointCopyOutlines(b->workspace, b->design, face, old);
}

void buildCurveRecord(FaceBuild* b) {
  FaceCurveData* curve = b->curve;
  FaceBendPairing& p = *b->pairing;
  const int32_t n = int32_t(p.entries.size());
  if (n > 0) {
    curve->folds = newArray<Fold*>(size_t(n + 1));
    curve->foldFrames = newArray<engine::Frame3D>(size_t(n + 1));
    curve->foldCount = n;
  }
  closePartnerLinks(&p);
  // This takes the face and may change its outline, so the working copy and the box that sizes the
  // bands are taken after it.
  absorbShortFoldPieces(b->workspace, b->design, b->face);
  b->outline.reset(engine::copyItemList(b->face->outline));
  engine::findNearEndPoints(b->design->caliper, false, b->outline.head());
  engine::itemListBox(b->outline.get(), &b->faceBox);

  makeStripEntries(b);
  if (failed(b->workspace)) return;
  orderEntries(b);
  resolveOverlaps(b);
  if (failed(b->workspace)) return;
  // The first strip entry keeps its folds and ends but takes the face's own whole outline, and the
  // rest are cleared. Without any strip, slot 0 becomes an entry with no folds. Nothing can be
  // left over, so that step is skipped.
  if (curve->singleEntry) {
    for (int32_t i = 1; i < b->count; ++i) clearEntry(&curve->entries[size_t(i)]);
    if (b->count == 0) b->count = 1;
    setOutline(&curve->entries[0], engine::copyItemListPtr(b->face->outline));
    b->count = 1;
  } else {
    placeLeftoverPieces(b);
    if (failed(b->workspace)) return;
  }
  curve->entryCount = b->count;
  std::vector<Fold*> folds;
  for (const FaceFoldEntry& e : p.entries) folds.push_back(e.fold);
  linkAdjacentCurveEntries(curve, folds.data(), n);
  takeWorkingOutline(b);
  const bool acceptAll = p.closureFolds || p.ringCurve;
  for (int32_t i = 0; i < b->count; ++i)
    matchEdgeFolds(b->design, folds.data(), n, acceptAll, !curve->singleEntry, &curve->entries[size_t(i)]);
  compactCurveEntries(curve, &b->count);
  foldCheck(b->count == 0, "curventr");
  for (int32_t i = 0; i < b->count; ++i) {
    CurveEntry& e = curve->entries[size_t(i)];
    // A marked fold moves to the B side. Fold, end and both flags must be swapped together, or an
    // end would be read with the other fold's direction.
    if (e.foldA && e.foldB && e.foldA->marked > 0) {
      std::swap(e.foldA, e.foldB);
      std::swap(e.endA, e.endB);
      std::swap(e.reversedA, e.reversedB);
      std::swap(e.closedA, e.closedB);
    }
  }
}

bool hasCopies(const engine::EngineContext* workspace, const SceneDesign* design) {
  const Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return false;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d != design && d->masterDesign == design) return true;
  return false;
}

bool faceBends(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  std::vector<Fold*> folds(static_cast<size_t>(kMaxFaceFolds));
  const int32_t n = foldsOfFace(design, face, folds.data());
  const auto role = foldStackServices().closureFoldRole;
  for (int32_t k = 0; k < n; ++k) {
    const Fold* f = folds[size_t(k)];
    // foldsOfFace may also list folds that do not have this face on one of their four face links;
    // those do not make it bend.
    if (f->face1 != face && f->face2 != face && f->nearFace != face && f->farFace != face) continue;
    if (f->kind == 2 || f->kind == 5 || f->kind == 9 || (role && role(design, f, 0) == 1)) return true;
  }
  return (face->hasBendEdge && hasCopies(workspace, design)) || face->curved > 0;
}

}  // namespace

void compactCurveEntries(FaceCurveData* curve, int32_t* count) {
  if (!curve) return;
  int32_t kept = 0;
  const int32_t n = std::clamp<int32_t>(count ? *count : curve->entryCount, 0, kMaxCurveEntries);
  // Kept entries move down in their order: A, empty, C becomes A, C with a count of 2. Entries
  // without an outline are cleared so that their ribs are freed.
  for (int32_t i = 0; i < n; ++i) {
    CurveEntry& e = curve->entries[size_t(i)];
    if (!e.outline) {
      clearEntry(&e);
      continue;
    }
    if (kept != i) {
      curve->entries[size_t(kept)] = std::move(e);
    }
    ++kept;
  }
  curve->entryCount = kept;
  if (count) *count = kept;
}

uint8_t buildFaceCurveEntries(engine::EngineContext* workspace, SceneDesign* design, int32_t pass,
                              Face* face) {
  if (!design || !face) return 0;
  FaceBendPairing pairing;
  const int32_t changed = pairFaceBends(workspace, design, face, &pairing);
  if (changed < 0) return 0;
  // Pass 1 stops after the pairing and only reports whether it changed anything. In pass 2 the
  // chords are written first, and a face that already has a curve record keeps it.
  if (pass == 2) {
    writeBendEnds(pairing, face);
    if (!face->curveData) {
      face->curveData = newFaceCurve();
      face->curveData->singleEntry = pairing.ringPairs ? 1 : 0;
      FaceBuild build{workspace, design, face, &pairing, face->curveData, nullptr, 0, engine::BoundingBox{}};
      buildCurveRecord(&build);
      face->curveData->entryCount = build.count;
    }
  }
  return changed > 0 ? 1 : 0;
}

namespace {

constexpr int16_t kSideLoopLayer = 255;

// Joins the runs of continuing elements that share their layer.
void joinElementsByLayer(engine::Item** elements) {
  engine::Item* rest = *elements;
  engine::Item** tail = elements;
  *elements = nullptr;
  // Each run of neighbours with the same pen is cut loose, merged by itself and hung back in
  // order, so merging cannot reach across a pen change and swallow the end of a marked span. run
  // must still be the head after the merge, since it is what gets linked back.
  while (rest) {
    engine::Item* run = rest;
    engine::Item* last = run;
    while (last->next && last->next->pen == run->pen) last = last->next;
    rest = last->next;
    last->next = nullptr;
    engine::mergeContinuingItems(run, engine::kPointTolerance, 0);
    *tail = run;
    while (*tail) tail = &(*tail)->next;
  }
}

void markSideLoopSpan(Fold* fold, const engine::Loop* loop) {
  const engine::Item* first = loop->items;
  if (!first || !engine::isPathItem(first)) return;
  const engine::Item* last = first;
  while (last->next) last = last->next;
  const engine::Point2D a = engine::curveItemStart(*first);
  const engine::Point2D b = engine::curveItemEnd(*last);
  if (engine::distanceToList(a, fold->lineItems) > 0.01f ||
      engine::distanceToList(b, fold->lineItems) > 0.01f)
    return;
  (void)engine::splitItemAtListPoint(fold->lineItems, a);
  (void)engine::splitItemAtListPoint(fold->lineItems, b);
  // The distances are measured after the splits, which make both ends item borders. A loop from 8
  // to 3 on a line of length 10 gives the items 0-3, 3-8 and 8-10; their middles 1.5, 5.5 and 9
  // are tested against 3 and 8, and only the second is marked. Testing middles keeps rounding at
  // the borders from mattering.
  engine::Point2D nearest;
  float from = 0.0f, to = 0.0f;
  engine::nearestItemInList(fold->lineItems, a, &nearest, &from);
  engine::nearestItemInList(fold->lineItems, b, &nearest, &to);
  if (from > to) std::swap(from, to);
  float walked = 0.0f;
  for (engine::Item* item = fold->lineItems; item; item = item->next) {
    const float length = engine::itemLength(item);
    const float middle = walked + 0.5f * length;
    if (middle > from && middle < to) item->pen = kSideLoopLayer;
    walked += length;
  }
}

}  // namespace

void markSideLoopSpans(Fold* fold) {
  if (!fold || !fold->lineItems) return;
  bool marked = false;
  for (const engine::Loop* side : {fold->loops, fold->moreLoops})
    for (const engine::Loop* loop = side; loop; loop = loop->next) {
      markSideLoopSpan(fold, loop);
      marked = true;
    }
  // Joining waits until all loops are marked, as it also closes splits that separate no pen
  // change.
  if (marked) joinElementsByLayer(&fold->lineItems);
}

void rebuildBentFaces(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  // The pairing only ever adds records and raises end counts, so pass 1
  // settles; the bound keeps a broken model from spinning.
  int32_t rounds = 0;
  // Pass 2 waits for a whole round over the faces without a change, because pairing one face can
  // alter fold records that another face reads. If rounds 1 and 2 change something and round 3
  // does not, building starts after round 3. A failure already in the scene on entry means that no
  // face is handled.
  for (int32_t pass = 1; pass <= 2;) {
    bool changed = false;
    for (Face* face = design->faces; face && !failed(workspace); face = face->nextFace)
      if (faceBends(workspace, design, face))
        changed |= buildFaceCurveEntries(workspace, design, pass, face) != 0;
    if (pass == 2 || !changed || ++rounds >= kMaxPairingRounds) ++pass;
  }
  // After a failure the design is no longer marked as built, so neither the links nor the marks
  // are made.
  if (failed(workspace)) return;
  for (Face* face = design->faces; face; face = face->nextFace)
    if (face->curveData) linkBendEndsToEntries(face);
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) markSideLoopSpans(fold);
}

CurveFaceSteps bentFaceSteps() {
  CurveFaceSteps steps;
  steps.rebuildBentFaces = &rebuildBentFaces;
  return steps;
}

}  // namespace fold
