// Recognising a Marrick bottom on the four panel outlines of a four-panel
// closure, and handing back the folds the fold-stack walk set aside for it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/closure_styles/milk_carton_internal.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr double kSquareLow = 1.4785296944901347;  // 84.7 degrees
constexpr double kSquareHigh = 1.5757964;          // 90.3 degrees
constexpr double kSlantLow = 0.2617993578314781;   // 15 degrees
constexpr double kSlantHigh = 1.2217303365468979;  // 70 degrees
constexpr double kSquareMin = 1.483529694378376;   // 85 degrees

engine::BoundingBox boxOf(const engine::Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  return box;
}

float widthOf(const engine::Item* list) {
  const engine::BoundingBox b = boxOf(list);
  return engine::boxIsVoid(b) ? 0.0f : b.xmax - b.xmin;
}

float heightOf(const engine::Item* list) {
  const engine::BoundingBox b = boxOf(list);
  return engine::boxIsVoid(b) ? 0.0f : b.ymax - b.ymin;
}

// The direction angle of the outline's edge nearest to g among its items
// longer than `longer` that are not fold lines, folded into 0..pi/2; false
// when the panel has no such item.
bool edgeAngleNear(const engine::Item* list, engine::Point2D g, float longer, double* angle) {
  const engine::LineItem* best = nullptr;
  float bestDistance = 0.0f;
  for (const engine::Item* it = list; it; it = it->next) {
    if (it->kind != engine::ItemKind::Line || isFoldElement(it)) continue;
    const auto* line = static_cast<const engine::LineItem*>(it);
    if (engine::itemLength(it) <= longer) continue;
    engine::Point2D nearest;
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(g, *it, &nearest, &along, &distance);
    if (!best || distance < bestDistance) best = line, bestDistance = distance;
  }
  if (!best) return false;
  const engine::Point2D s = best->geometry.start;
  const engine::Point2D e = best->geometry.end;
  double a = std::fabs(std::atan2(double(e.y) - s.y, double(e.x) - s.x));
  if (a > kHalfPi) a = kPi - a;
  *angle = a;
  return true;
}

// A list of lines from point pairs; owned by the caller.
struct LineSet {
  engine::Item* head = nullptr;
  engine::Item* tail = nullptr;
  LineSet() = default;
  LineSet(const LineSet&) = delete;
  LineSet& operator=(const LineSet&) = delete;
  ~LineSet() {
    while (head) {
      engine::Item* next = head->next;
      engine::freeItem(&head);
      head = next;
    }
  }
  void add(float x1, float y1, float x2, float y2) {
    engine::Item* line = engine::makeLineXY(x1, y1, x2, y2);
    if (!line) return;
    if (tail)
      tail->next = line;
    else
      head = line;
    tail = line;
  }
};

bool touchesKind2Fold(const SceneDesign* design, const Face* face) {
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (f->kind == 2 && face && (f->face1 == face || f->face2 == face)) return true;
  return false;
}

}  // namespace

MarrickClosure* marrickClosureOf(const SceneDesign* design) {
  const ClosureData* cd = design ? design->closureData : nullptr;
  return cd && cd->closureKind == kMarrickClosureKind ? cd->marrickClosure : nullptr;
}

Face* marrickPanelFace(const SceneDesign* design, int32_t panel) {
  const ClosureData* cd = design ? design->closureData : nullptr;
  if (!cd || panel < 0 || panel > 3) return nullptr;
  return static_cast<Face*>(cd->elements[static_cast<size_t>(kPanelFaceElement + panel)]);
}

Fold* marrickPanelFold(const SceneDesign* design, int32_t panel) {
  const ClosureData* cd = design ? design->closureData : nullptr;
  if (!cd || panel < 0 || panel > 3) return nullptr;
  return static_cast<Fold*>(cd->elements[static_cast<size_t>(kPanelFoldElement + panel)]);
}

bool linesNearList(const engine::Item* list, const engine::Item* lines, float tolerance) {
  for (const engine::Item* it = lines; it; it = it->next) {
    if (it->kind != engine::ItemKind::Line) continue;
    const auto* line = static_cast<const engine::LineItem*>(it);
    for (const engine::Point2D p : {line->geometry.start, line->geometry.end}) {
      engine::Point2D nearest;
      float along = 0.0f;
      if (!engine::nearestItemInList(list, p, &nearest, &along)) return false;
      if (engine::pointDistance(p, nearest) > tolerance) return false;
    }
  }
  return true;
}

bool checkMarrickClosure(SceneDesign* design, ClosureData* data,
                         const std::array<const engine::Item*, 4>& panels, float caliper) {
  if (!design || !data) return false;
  if (data->closureKind == kMarrickClosureKind && data->marrickClosure && data->marrickClosure->bendCount > 0)
    return true;
  for (int i = 5; i <= 8; ++i)
    if (touchesKind2Fold(design, static_cast<const Face*>(data->elements[static_cast<size_t>(i)])))
      return false;

  const float b = caliper;
  const float t = 1.2f * b + 1.5f;
  std::array<float, 4> w{};
  for (size_t i = 0; i < 4; ++i) w[i] = widthOf(panels[i]);
  if (std::fabs(w[1] - w[0]) > t || std::fabs(w[3] - w[2]) > t) return false;
  const float W = std::max(w[0], w[1]);
  const float L3 = std::max(w[2], w[3]);
  const float h = L3 / 2.0f;
  const engine::Point2D g{W / 2.0f, 0.0f};
  const float m = h - t;

  // The square edge decides which of panels 0 and 1 is A.
  int a = -1;
  double l = 0.0;
  for (int i = 0; i < 2 && a < 0; ++i) {
    double angle = 0.0;
    if (edgeAngleNear(panels[static_cast<size_t>(i)], g, m, &angle) && angle > kSquareLow &&
        angle < kSquareHigh)
      a = i, l = angle;
  }
  if (a < 0) return false;
  const int bIndex = 1 - a;
  const engine::Item* panelA = panels[static_cast<size_t>(a)];
  const engine::Item* panelB = panels[static_cast<size_t>(bIndex)];
  double s = 0.0;
  if (!edgeAngleNear(panelB, g, m, &s)) return false;
  if (s < kSlantLow || s > kSlantHigh || l < kSquareMin || l > kHalfPi) return false;

  const float u =
      std::fabs(l - kHalfPi) <= engine::kPointToleranceD ? 0.0f : float((L3 + 20.0f) / (2.0 * std::tan(l)));
  const float k = float(L3 / (2.0 * std::tan(s)));
  if (heightOf(panelA) > L3) return false;

  const engine::Point2D p{std::max(1.5f, 3.0f * b) + (L3 - W) / 2.0f, h};
  engine::Point2D nearest;
  float along = 0.0f;
  if (!engine::nearestItemInList(panelA, p, &nearest, &along)) return false;
  const float L2 = nearest.y;

  const float tol = 2.0f * t;
  {
    LineSet lines;
    lines.add(W / 2, 0, W / 2 - u, h);
    lines.add(W / 2 - k, h, k - W / 2, h);
    lines.add(W / 2 - k, h, W / 2 - k, h + 10);
    lines.add(k - W / 2, h, k - W / 2, h + 10);
    lines.add(-W / 2, 0, -W / 2 + u, h);
    if (!linesNearList(panelA, lines.head, tol)) return false;
  }
  // A panel B taller than the panels it closes against is no Marrick panel.
  if (heightOf(panelB) > L3) return false;
  {
    LineSet lines;
    lines.add(W / 2, 0, W / 2 - k, h);
    lines.add(-W / 2, 0, k - W / 2, h);
    if (!linesNearList(panelB, lines.head, tol)) return false;
  }
  const float U = float(h / std::tan(s));
  LineSet first, second;
  first.add(h, 0, 0, U);
  first.add(-L3 / 2, 0, -L3 / 2 + u, U);
  second.add(h, 0, h - u, U);
  second.add(-L3 / 2, 0, 0, U);
  int16_t indexF = 0, indexE = 0;
  if (linesNearList(panels[2], first.head, tol)) {
    if (!linesNearList(panels[3], second.head, tol)) return false;
    indexF = 2, indexE = 3;
  } else if (linesNearList(panels[2], second.head, tol)) {
    if (!linesNearList(panels[3], first.head, tol)) return false;
    indexF = 3, indexE = 2;
  } else {
    return false;
  }

  if (!data->marrickClosure) data->marrickClosure = newBlock<MarrickClosure>();
  MarrickClosure* r = data->marrickClosure;
  if (!r) return false;
  r->indexA = static_cast<int16_t>(a);
  r->indexB = static_cast<int16_t>(bIndex);
  r->indexF = indexF;
  r->indexE = indexE;
  r->slantAngle = float(s);
  r->L3 = L3;
  const engine::BoundingBox boxB = boxOf(panelB);
  r->L1 = engine::boxIsVoid(boxB) ? 0.0f : boxB.ymax;
  r->L2 = L2;
  // The triangle of the closed bottom: its base, B's top and A's probe.
  const double ta = L3, tc = r->L1, td = L2;
  const double x = (ta * ta + tc * tc - td * td) / (2.0 * ta);
  r->baseV = float(0.87 * std::acos(std::clamp(x / tc, -1.0, 1.0)) - 0.03490658);
  r->limitC = float(0.87 * std::acos(std::clamp((ta - x) / td, -1.0, 1.0)));
  return true;
}

bool restoreMarrickFolds(SceneDesign* design) {
  MarrickClosure* r = marrickClosureOf(design);
  if (!r || !r->addedFolds) return false;
  Fold** slot = &design->folds;
  while (*slot) slot = &(*slot)->nextFold;
  *slot = r->addedFolds;
  milkTrace("checkCount add qFoldsAdded");
  r->addedFolds = nullptr;
  return true;
}

void takeMarrickAddedFolds(SceneDesign* design, Fold* fold) {
  MarrickClosure* r = marrickClosureOf(design);
  if (!r || !fold || !fold->nextFold) return;
  r->addedFolds = fold->nextFold;
  milkTrace("FoldsAdded");
  fold->nextFold = nullptr;
}

}  // namespace fold
