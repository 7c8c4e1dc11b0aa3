#include "fold/faces/face_mates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/slit_gaps.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/outline_utilities.h"
#include "fold/solver/mate_frames.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kBoxMargin = engine::kPointTolerance;
constexpr float kTie = 0.0001f;
constexpr float kNoScore = 1e10f;

struct Box {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  void add(Point2D p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool holds(Point2D p, float m) const {
    return p.x >= x0 - m && p.x <= x1 + m && p.y >= y0 - m && p.y <= y1 + m;
  }
  bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

Box boxOf(const Item* list) {
  Box box;
  for (const Item* item = list; item; item = item->next) {
    if (!engine::isLineKind(item->kind)) continue;
    box.add(engine::pathStart(*item));
    box.add(engine::pathEnd(*item));
    if (const engine::LineItem* l = engine::asLine(item); l && l->geometry.radius > 0.0f) {
      box.add({l->geometry.centre.x - l->geometry.radius, l->geometry.centre.y - l->geometry.radius});
      box.add({l->geometry.centre.x + l->geometry.radius, l->geometry.centre.y + l->geometry.radius});
    }
  }
  return box;
}

// Where the point lies against the outline: 0 inside, 1 on it, 2 outside
// (crossings of the outline's chords by a ray to +x).
int classify(const Item* outline, Point2D p) {
  if (engine::nearestPointOnList(outline, p, nullptr, nullptr, nullptr) <= kBoxMargin) return 1;
  bool inside = false;
  for (const Item* item = outline; item; item = item->next) {
    const engine::LineItem* l = engine::asLine(item);
    if (!l) continue;
    const int n = l->geometry.radius > 0.0f ? 16 : 1;
    Point2D a = l->geometry.start;
    for (int k = 1; k <= n; ++k) {
      Point2D b = l->geometry.end;
      if (k < n) {
        const float t = float(k) / float(n);
        const float a0 = std::atan2(l->geometry.start.y - l->geometry.centre.y,
                                    l->geometry.start.x - l->geometry.centre.x);
        const float ang = a0 + l->geometry.sweep * t;
        b = {l->geometry.centre.x + l->geometry.radius * std::cos(ang),
             l->geometry.centre.y + l->geometry.radius * std::sin(ang)};
      }
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      a = b;
    }
  }
  return inside ? 0 : 2;
}

Point2D directionOf(const Item* list) {
  if (!list) return {0, 0};
  const Point2D s = engine::pathStart(*list);
  const Item* last = list;
  while (last->next) last = last->next;
  const Point2D e = engine::pathEnd(*last);
  const float n = engine::hypotLength(e - s);
  return n > 0.0f ? Point2D{(e.x - s.x) / n, (e.y - s.y) / n} : Point2D{0, 0};
}

// The closure panels' four folds are kept in these elements of the
// design's closure data.
constexpr int kFirstPanelFold = 21;
constexpr int kLastPanelFold = 24;

bool isPanelFold(const SceneDesign* design, const Fold* fold) {
  if (!design->closureData) return false;
  for (int k = kFirstPanelFold; k <= kLastPanelFold; ++k)
    if (design->closureData->elements[size_t(k)] == fold) return true;
  return false;
}

// The face's fold with the longest line, tied when it runs along the mate;
// a fold of the closure panels on the face goes first and is tied whatever
// its direction.
Fold* foldForMate(SceneDesign* design, const Face* face, const Mate& mate) {
  Fold* longest = nullptr;
  float length = -1.0f;
  bool panel = false;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    if (f->face1 != face && f->face2 != face) continue;
    const bool isPanel = isPanelFold(design, f);
    if (panel && !isPanel) continue;
    const float l = engine::hypotLength(f->end - f->start);
    if (l > length || (isPanel && !panel)) length = l, longest = f;
    panel = panel || isPanel;
  }
  if (!longest) return nullptr;
  if (panel) return longest;
  const Point2D d = directionOf(mate.items);
  return std::fabs(dot(d, longest->direction)) >= kMateFoldParallel ? longest : nullptr;
}

constexpr int16_t kBandMate = 4;
constexpr int16_t kGlueMate = 2;
constexpr float kBandShare = 0.2f;
constexpr float kOutsideBonus = 0.1f;
constexpr int16_t kCutLineType = 1;

// The reach of a band mate (kind 4 with more than three items): a fifth of
// the distance from the middle of its third item to its first; else 0.
float bandReach(const Mate& mate) {
  if (mate.kind != kBandMate) return 0.0f;
  const Item* first = mate.items;
  const Item* third = first && first->next ? first->next->next : nullptr;
  if (!third || !third->next || !engine::isLineKind(first->kind) || !engine::isLineKind(third->kind))
    return 0.0f;
  Point2D middle{}, foot{};
  float along = 0.0f, distance = 0.0f;
  const Point2D a = engine::pathStart(*third), b = engine::pathEnd(*third);
  engine::nearestPointOnPath(*third, {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)}, middle, along, distance);
  engine::nearestPointOnPath(*first, middle, foot, along, distance);
  return kBandShare * distance;
}

// The distance from the point to the nearest cut or crease item of the outline.
float distanceToCutOrCrease(const Item* outline, Point2D p) {
  float best = kNoScore;
  for (const Item* item = outline; item; item = item->next) {
    if (!engine::isLineKind(item->kind)) continue;
    if (item->typeCode != kCutLineType && !engine::isFoldableLineType(item->typeCode)) continue;
    Point2D foot{};
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnPath(*item, p, foot, along, distance);
    best = std::min(best, distance);
  }
  return best;
}

}  // namespace

void attachMatesToFaces(Mate* first, SceneDesign* design, engine::EngineContext* workspace) {
  std::vector<Face*> faces;
  std::vector<Box> boxes;
  // The outlines the anchors are tested against: a face whose outline is
  // open somewhere is tested against a copy closed over its gaps.
  std::vector<const Item*> outlines;
  std::vector<engine::ItemListPtr> closedCopies;
  for (Face* face = design->faces; face; face = face->nextFace) {
    faces.push_back(face);
    boxes.push_back(boxOf(face->outline));
    outlines.push_back(face->outline);
    if (first && face->outline && hasOpenGap(face->outline)) {
      Item* copy = engine::copyItemList(face->outline);
      engine::Loop* apart = closeSlitGaps(design->caliper, &copy);
      engine::freeLoopList(&apart);
      if (copy) outlines.back() = copy;
      closedCopies.emplace_back(copy);
    }
  }
  Mate* kept = nullptr;
  Mate** tail = &kept;
  for (Mate* mate = first; mate;) {
    Mate* next = mate->nextInDesign;
    mate->nextInDesign = nullptr;
    const Box items = boxOf(mate->items);
    const float reach = bandReach(*mate);
    int best = -1, bestClass = 3;
    float bestScore = kNoScore;
    for (size_t i = 0; i < faces.size(); ++i) {
      float score = kNoScore;
      int cls = 2;
      bool scored = false;
      if (boxes[i].holds(mate->anchor, std::max(kBoxMargin, reach))) {
        cls = classify(outlines[i], mate->anchor);
        // A band scores by its anchor's distance from the face's edge, less
        // when it lies outside the face.
        const float edge = reach > 0.0f ? distanceToCutOrCrease(outlines[i], mate->anchor) : kNoScore;
        if (edge <= reach) {
          score = edge - (cls == 2 ? kOutsideBonus : 0.0f);
          scored = true;
        } else if (cls == 0) {
          score = 0.0f;
          scored = true;
        }
      }
      if (!scored && (boxes[i].meets(items) || cls == 1)) {
        score = engine::nearestPointOnList(outlines[i], mate->anchor, nullptr, nullptr, nullptr);
      }
      if (!(score < kMateFaceReach && score < bestScore + kTie)) continue;
      const bool narrower =
          best >= 0 && boxes[i].x1 - boxes[i].x0 < boxes[size_t(best)].x1 - boxes[size_t(best)].x0;
      if (best < 0 || cls < bestClass || narrower || score < bestScore - kTie) {
        best = int(i), bestClass = cls, bestScore = score;
      }
    }
    if (best < 0) {
      freeMate(&mate);
    } else {
      Face* face = faces[size_t(best)];
      addMateToFace(face, mate);
      mate->face = face;
      mate->faceNumber = int16_t(best + 1);
      mate->design = design;
      mate->foldRef = foldForMate(design, face, *mate);
      if (mate->kind == kGlueMate && workspace) buildMateStripMesh(workspace, mate);
      *tail = mate;
      tail = &mate->nextInDesign;
    }
    mate = next;
  }
  design->mates = kept;
  // Whoever keeps state on the scene's mates learns they moved, and the
  // special closures, whose records point at faces and mates, are placed
  // again.
  if (Scene3D* scene = sceneOf(workspace)) {
    scene->matesChanged = 1;
    (void)refreshDesignClosures(workspace);
  }
}

int32_t refreshDesignClosures(engine::EngineContext* workspace) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  int32_t placed = 0;
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    bool present = false;
    (void)hookClosureRecord(d, 0, &present);
    if (d->built == 0 || !present) continue;
    if (servicePlaceKind1Closure(workspace, d) > 0) ++placed;
  }
  return placed;
}

}  // namespace fold
