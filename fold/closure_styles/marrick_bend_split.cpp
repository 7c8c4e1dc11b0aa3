// Cutting a bend line across a closure panel (the line taken on to both
// sides of the outline): the panel's face keeps the part of its outline
// along its hinge and a new face, joined to it by a
// new bend fold, takes the part beyond the line. The design's copies follow
// (through makeBendFace and makeBendFold).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "fold/closure_styles/bend_face_construction.h"
#include "fold/closure_styles/corner_geometry.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_sections.h"

namespace fold {

namespace {

constexpr int16_t kMarrickBendLineType = 206;
constexpr int32_t kMarrickNumberBase = 29800;
constexpr float kReach = 10000.0f;

// How much of the list lies along the hinge (y = 0 in the panel frame).
float hingeLength(const engine::Item* list) {
  float length = 0.0f;
  for (const engine::Item* it = list; it; it = it->next)
    if (it->kind == engine::ItemKind::Line) {
      const auto* line = static_cast<const engine::LineItem*>(it);
      if (std::fabs(line->geometry.start.y) < engine::kPointTolerance &&
          std::fabs(line->geometry.end.y) < engine::kPointTolerance)
        length += engine::pointDistance(line->geometry.start, line->geometry.end);
    }
  return length;
}

void replaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                    engine::Item* outline) {
  if (face->outlineSection) {
    engine::clearItemNode(face->outlineSection);
    face->outline = nullptr;
    engine::ItemListPtr held{outline};
    if (engine::insertNumberedItems(workspace, std::move(held), face->outlineSection, kMarrickNumberBase)) {
      engine::collectItemNodes(face->outlineSection, &face->outline);
    } else {
      face->outline = held.release();
    }
    return;
  }
  engine::Item* old = face->outline;
  face->outline = outline;
  const Scene3D* scene = sceneOf(workspace);
  for (SceneDesign* c = scene ? scene->designs : nullptr; c; c = c->nextDesign)
    for (Face* f = c->faces; c != design && f; f = f->nextFace)
      if (f->outline == old) f->outline = outline;
  engine::freeItemList(&old);
}

}  // namespace

bool splitFaceWithBend(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                       engine::Point2D start, engine::Point2D end, const engine::Transform2D& toPanel,
                       Face** newFace, Fold** newFold) {
  *newFace = nullptr;
  *newFold = nullptr;
  if (!design || !face || !face->outline) return false;
  engine::ItemListPtr w = engine::copyItemListPtr(face->outline);
  engine::transformItemList(toPanel, w.get());
  // The line is taken right across the panel.
  engine::Point2D u;
  float length = 0.0f;
  (void)engine::unitVectorBetween(start, end, u, length);
  if (length < engine::kPointTolerance) return false;
  std::vector<engine::Point2D> points;
  const engine::ItemListPtr probe(engine::makeLine({start.x - kReach * u.x, start.y - kReach * u.y},
                                                   {end.x + kReach * u.x, end.y + kReach * u.y}));
  collectCrossings(w.get(), probe.get(), &points);
  if (points.size() != 2) return false;
  // The crossings in the line's direction.
  const engine::Point2D d = end - start;
  const auto along = [&](engine::Point2D p) { return (p.x - start.x) * d.x + (p.y - start.y) * d.y; };
  if (along(points[0]) > along(points[1])) std::swap(points[0], points[1]);
  const engine::Point2D s = points[0];
  const engine::Point2D e = points[1];

  engine::splitListAtNearestPoint(s, w.head());
  engine::ItemListPtr v = engine::splitListAtPoint(e, w.head());
  if (!w || !v) return false;
  // w runs from s to e, v from e back to s; each is closed by the line.
  engine::appendItem(w.head(), engine::makeLine(e, s));
  engine::appendItem(v.head(), engine::makeLine(s, e));
  const bool keepW = hingeLength(w.get()) >= hingeLength(v.get());
  engine::Item* keep = (keepW ? w : v).release();
  engine::Item* cut = (keepW ? v : w).release();
  engine::untransformLines(toPanel, keep);
  engine::untransformLines(toPanel, cut);
  replaceOutline(workspace, design, face, keep);
  engine::freeItemList(&face->innerItems);

  engine::Point2D sDesign, eDesign;
  engine::untransformPoint(s, toPanel, sDesign);
  engine::untransformPoint(e, toPanel, eDesign);
  Face* made = makeBendFace(workspace, design, cut);
  Fold* last = design->folds;
  while (last && last->nextFold) last = last->nextFold;
  Fold* fold = makeBendFold(workspace, design, face, made, sDesign, eDesign, last, kMarrickBendLineType);
  countFoldsAndFaces(design);
  *newFace = made;
  *newFold = fold;
  return made && fold;
}

void finishBendSplits(engine::EngineContext* workspace, SceneDesign* design) {
  const Scene3D* scene = sceneOf(workspace);
  for (SceneDesign* c = scene ? scene->designs : nullptr; c; c = c->nextDesign) {
    if (c != design && (!design || c->masterDesign != design->masterDesign || !c->masterDesign)) continue;
    countFoldsAndFaces(c);
    if (c->section) bindFaceSections(workspace, c);
  }
}

}  // namespace fold
