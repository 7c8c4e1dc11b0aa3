/*
 * Measures the ring of folds round a vertex group and gives its corners codes. Records are filled
 * slot by slot from the driving slot, then the ring is walked once from the first record without a
 * mate, with a running offset carrying parts beyond a mate into the starting part's frame. The
 * walk leaves a mirrored and a flipped flag on the corners, from which the codes are derived.
 * Filling has to be complete before the walk, which needs the ring's last mate and its designs.
 */
#include "fold/solver/fold_loop_corners.h"

#include <algorithm>
#include <cmath>

#include "engine/base/vectors.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Transform2D;

constexpr float kPi = 3.1415927f;
constexpr int32_t kMirroredPair = 4;
constexpr int32_t kVertexTriple = 5;
constexpr int16_t kConnected = 1;

bool onSide(const Fold* fold, const Face* face) { return fold && (fold->face1 == face || fold->face2 == face); }

bool connected(const Mate* mate) { return mate && mate->state == kConnected && mate->partner; }

Face* sharedFace(const Fold* a, const Fold* b) {
  if (!a || !b) return nullptr;
  if (a->face1 && onSide(b, a->face1)) return a->face1;
  if (a->face2 && onSide(b, a->face2)) return a->face2;
  return nullptr;
}

// The fold as the face sees it: the fold itself on its own sides, else the
// fold the slot's mate (or its partner) is bound to.
Fold* seenFrom(Fold* fold, const Face* face, const Mate* mate) {
  if (onSide(fold, face) || !mate) return fold;
  if (mate->boundToFold && mate->boundFold) return mate->boundFold;
  if (mate->partner && mate->partner->boundToFold && mate->partner->boundFold) return mate->partner->boundFold;
  return fold;
}

// Takes the first kind 4 or 5 group in list order that holds the fold. The count is capped at the
// slot array's size so the search stays within it.
FoldGroup* pairOrTripleOf(const SceneDesign* design, const Fold* fold) {
  for (FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next) {
    if (g->kind != kMirroredPair && g->kind != kVertexTriple) continue;
    const int32_t n = std::min<int32_t>(g->foldCount, kFoldGroupSlots);
    if (std::find(g->folds.begin(), g->folds.begin() + n, fold) != g->folds.begin() + n) return g;
  }
  return nullptr;
}

Point2D meanMiddle(const FoldGroup& group) {
  Point2D sum;
  int32_t n = 0;
  for (int32_t i = 0; i < std::min<int32_t>(group.foldCount, kFoldGroupSlots); ++i) {
    if (!group.folds[size_t(i)]) continue;
    sum = sum + group.folds[size_t(i)]->middle;
    ++n;
  }
  return n ? Point2D{sum.x / float(n), sum.y / float(n)} : sum;
}

void fillEntry(FoldTarget* slot, FoldTarget* next, Face* const* faces, int32_t i, int32_t groupKind,
               FoldLoopCorner* e) {
  *e = FoldLoopCorner{};
  if (!slot) return;
  e->fold = slot->fold;
  e->mate = slot->mate;
  e->design = slot->design ? slot->design : (slot->fold ? slot->fold->design : nullptr);
  e->targetState = slot->state;
  e->targetAngle = slot->angle;
  Fold* nextFold = next ? next->fold : nullptr;
  Face* face = faces ? faces[i] : sharedFace(e->fold, nextFold);
  // When the face is the mate's own side, the face beyond the mate takes its place; foldOnFace and
  // nextFold are then resolved against that one.
  if (e->mate && face == e->mate->face && e->mate->partner) face = e->mate->partner->face;
  e->face = face;
  e->foldOnFace = seenFrom(e->fold, face, e->mate);
  e->nextFold = seenFrom(nextFold, face, next ? next->mate : nullptr);
  const SceneDesign* owner = e->fold ? e->fold->design : e->design;
  e->group = pairOrTripleOf(owner ? owner : e->design, e->fold);
  e->referencePoint = e->group ? meanMiddle(*e->group) : (e->fold ? e->fold->middle : Point2D{});
  if (groupKind == kMirroredPair) {
    const float u = e->targetAngle;
    // Doubles the distance from pi, or from -pi for angles at or below zero: 3.0 becomes 2 x (3.0
    // - pi) + pi, about 2.858, and -3.0 becomes about -2.858.
    e->targetAngle = u > 0.0f ? 2.0f * (u - kPi) + kPi : 2.0f * (u + kPi) - kPi;
  }
}

Point2D apply(const Transform2D& t, Point2D p) { return {t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy}; }

// Whether the entries of the ring belong to more than one design.
bool severalDesigns(const FoldLoopCorner* entries, int32_t count) {
  for (int32_t i = 1; i < count; ++i)
    if (entries[i].design != entries[0].design) return true;
  return false;
}

bool mirrorsNever(int32_t kind) { return (kind >= 6 && kind <= 9) || kind == 11; }

// The ring walk from the starting entry, once round; the last step fills the
// closing entry.
void walkRing(FoldLoopCorner* entries, int32_t count, int32_t start, int32_t groupKind, const Mate* lastMate) {
  FoldLoopCorner& first = entries[start];
  first.cornerCode = 0;
  first.transform = engine::identityTransform();
  first.direction = engine::normalized(first.fold ? first.fold->direction : Point2D{1, 0}, 0.0f);
  const Point2D startDirection = first.direction;
  // The sign of the normal is arbitrary until the first step turns it towards the second corner;
  // later steps against it are marked mirrored, unless the group kind rules that out.
  Point2D normal{-startDirection.y, startDirection.x};
  const bool several = severalDesigns(entries, count);
  const Face* referenceFace = lastMate && lastMate->partner ? lastMate->partner->face : nullptr;
  Transform2D running = engine::identityTransform();
  FoldLoopCorner* previous = &first;
  Point2D previousPoint = first.referencePoint;
  uint8_t flipped = 0;
  // The closing entry starts as a copy of the first and is measured again in the last step,
  // reached from the other end of the ring. With count 4 and start 2 the steps visit 3, 0, 1 and
  // then 4.
  entries[count] = first;
  for (int32_t step = 1; step <= count; ++step) {
    FoldLoopCorner& e = step == count ? entries[count] : entries[(start + step) % count];
    const bool referenceSide = e.face == referenceFace || (several && e.design == first.design);
    if (connected(e.mate) && !referenceSide) {
      // Carries the partner's side of the mate onto this side.
      running = engine::identityTransform();
      // The offset replaces the earlier one and is not added to it: anchor (10, 5) and partner
      // anchor (2, 1) give (8, 4) whatever came before.
      running.ox = e.mate->anchor.x - e.mate->partner->anchor.x;
      running.oy = e.mate->anchor.y - e.mate->partner->anchor.y;
    }
    const Point2D point = apply(running, e.referencePoint);
    const Point2D move = point - previousPoint;
    const float across = dot(move, normal);
    if (step == 1) {
      if (across < 0.0f) normal = {-normal.x, -normal.y};
    } else if (across < 0.0f && !mirrorsNever(groupKind)) {
      e.mirrored = 1;
    }
    Point2D direction = e.fold ? e.fold->direction : startDirection;
    direction = engine::normalized(Point2D{running.a * direction.x + running.b * direction.y,
                                           running.c * direction.x + running.d * direction.y},
                                   0.0f);
    // A fold line may run in either sense. Turning it towards the starting direction keeps
    // parallel folds of opposite sense from cancelling out in the bisector below.
    if (dot(direction, startDirection) < 0.0f) direction = {-direction.x, -direction.y};
    e.direction = direction;
    const Point2D bisector = engine::normalized(previous->direction + direction, 0.0f);
    // The width is the part of the move at right angles to the bisector: both directions (0, 1)
    // and a move of (3, 4) give 3. It belongs to the previous corner, so the closing step supplies
    // the last one's.
    previous->sideLength = std::fabs(dot(move, Point2D{-bisector.y, bisector.x}));
    if (connected(e.mate) && e.mate->sideFlag == e.mate->partner->sideFlag) {
      e.sameSide = 1;
      // Toggled, so a second same-side mate sets it back to 0.
      flipped ^= 1;
    }
    e.flipped = flipped;
    e.transform = running;
    previous = &e;
    previousPoint = point;
  }
}

// Codes of rings with mates (and of kind-9 vertices): twice the flip flag
// plus the mirrored flag, the mirrored flags inverted as a whole when the
// ring's own side says so.
void codesWithMates(FoldLoopCorner* entries, int32_t count, const Mate* lastMate) {
  bool invert = false;
  if (lastMate && lastMate->partner) {
    const FoldLoopCorner* last = nullptr;
    for (int32_t i = 0; i < count; ++i)
      if (!entries[i].mate && entries[i].design == lastMate->partner->design) last = &entries[i];
    invert = last && (last->mirrored != 0) == (lastMate->partner->sideFlag == 1);
  } else {
    int32_t set = 0;
    for (int32_t i = 0; i < count; ++i) set += entries[i].mirrored;
    invert = set > 2;
  }
  // Includes the closing entry, though the count above leaves it out. Flipped 1 and mirrored 0
  // give code 2, or 3 after inversion.
  for (int32_t i = 0; i <= count; ++i) {
    if (invert) entries[i].mirrored ^= 1;
    entries[i].cornerCode = int16_t(2 * entries[i].flipped + entries[i].mirrored);
  }
}

}  // namespace

bool buildFoldLoopCorners(FoldTarget* const* slots, Face* const* faces, int32_t count, int32_t drivingSlot,
                          FoldLoopCorner* entries, int32_t groupKind, Mate** lastMate) {
  if (lastMate) *lastMate = nullptr;
  if (!slots || !entries || count <= 0) return false;
  Mate* met = nullptr;
  for (int32_t k = 0; k < count; ++k) {
    // The double modulo also brings a negative driving slot into range: -1 with count 4 gives slot
    // 3.
    const int32_t i = ((drivingSlot + k) % count + count) % count;
    fillEntry(slots[i], slots[(i + 1) % count], faces, i, groupKind, &entries[k]);
    if (entries[k].mate) met = entries[k].mate;
  }
  if (lastMate) *lastMate = met;
  int32_t start = -1;
  for (int32_t k = 0; k < count && k <= kLastRingStart; ++k) {
    if (!entries[k].mate) {
      start = k;
      break;
    }
  }
  if (start < 0) return false;
  walkRing(entries, count, start, groupKind, met);
  // Kind 11 passes over the mate codes even with mates and takes the four-corner codes if its
  // count is 4. Rings matching neither branch keep code 0.
  if ((met && groupKind != 11) || groupKind == 9) {
    codesWithMates(entries, count, met);
  } else if (count == 4) {
    assignCornerCodes(entries);
  }
  return true;
}

void assignCornerCodes(FoldLoopCorner* entries) {
  if (!entries) return;
  int32_t from = 0;
  for (int32_t i = 0; i < 4; ++i) {
    // Opposite corners are compared, 0 with 2 and 1 with 3; if neither pair agrees, from stays 0.
    // Mirrored flags 0, 1, 1, 1 start at corner 1 and give corners 1, 2, 3, 0 the codes 0, 3, 1,
    // 3.
    if (entries[i].mirrored == entries[(i + 2) % 4].mirrored) {
      from = i;
      break;
    }
  }
  const FoldLoopCorner& third = entries[(from + 2) % 4];
  const FoldLoopCorner& fourth = entries[(from + 3) % 4];
  const int16_t codes[4] = {0, 3, 1, int16_t(third.mirrored == fourth.mirrored ? 2 : 3)};
  for (int32_t k = 0; k < 4; ++k) entries[(from + k) % 4].cornerCode = codes[k];
}

}  // namespace fold
