/*
 * Turns layout data into positions: one function finds where a numbered hardware copy stands in
 * its grid on the target face, the other two measure a face in space. The grid part reads the
 * layout kept in the scene's hardware analysis and changes nothing there. The box functions empty
 * their result first and grow it point by point, so a null design or face leaves the empty box.
 */
#include "fold/hardware/placement_grid.h"

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/geometry/item_measures.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_analysis.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"

namespace fold {

bool gridCellPosition(engine::EngineContext* workspace, int cell, engine::Point2D* point) {
  Scene3D* scene = sceneOf(workspace);
  const HardwareAnalysis* analysis = scene ? scene->hardwareAnalysis : nullptr;
  if (!analysis) return false;
  const HardwareGridLayout& g = analysis->layout;
  // A cell past the last row is accepted and continues the grid downwards. With 3 columns, cell 7
  // is column 1 of row 2.
  if (g.columns < 1 || g.rows < 1 || cell < 0) return false;
  const int column = cell % g.columns;
  const int row = cell / g.columns;
  const float x0 = g.alignX == 2 ? g.area.xmax - g.offsetX - static_cast<float>(g.columns - 1) * g.pitchX -
                                       g.hardwareBox.xmax
                                 : g.area.xmin + g.offsetX - g.hardwareBox.xmin;
  // Rows are subtracted from the top row, so bottom alignment has to find that row first: 3 rows
  // at pitch 10 put it 20 above the bottom one.
  const float y0 =
      g.alignY <= 0 ? static_cast<float>(g.rows - 1) * g.pitchY + g.offsetY + g.area.ymin - g.hardwareBox.ymin
                    : g.area.ymax - g.offsetY - g.hardwareBox.ymax;
  *point = {x0 + static_cast<float>(column) * g.pitchX, y0 - static_cast<float>(row) * g.pitchY};
  return true;
}

void faceCornerBox3D(const SceneDesign* design, const Face* face, engine::Box3D* box) {
  engine::initBox3D(box);
  if (!design || !face || !face->outlineSection) return;
  const engine::BoundingBox& b = face->outlineSection->box;
  if (boxIsVoid(b)) return;
  const float half = design->caliper / 2.0f;
  for (const engine::Point2D corner : {engine::Point2D{b.xmin, b.ymin}, engine::Point2D{b.xmax, b.ymin},
                                       engine::Point2D{b.xmax, b.ymax}, engine::Point2D{b.xmin, b.ymax}}) {
    engine::Point3D point;
    engine::Point3D normal;
    // A corner that does not map is left out and the remaining ones still count.
    if (!mapFacePointToWorld(design, face, corner, &point, &normal)) continue;
    for (const float side : {half, -half}) {
      engine::Point3D p;
      engine::offsetPoint3D(point, normal, side, &p);
      engine::extendBox3D(p, box);
    }
  }
}

void faceEdgeBox3D(const SceneDesign* design, const Face* face, const engine::Frame3D& frame,
                   engine::Box3D* box) {
  engine::initBox3D(box);
  if (!design || !face) return;
  engine::Frame3D carried;
  engine::composeTransforms3D(face->frame, frame, &carried);
  const float half = design->caliper / 2.0f;
  for (const engine::Item* item = face->outline; item; item = item->next) {
    engine::Point2D a, b;
    // Just the end points enter, so the bulge of an arc between them is not measured.
    if (!engine::itemEndPoints(item, &a, &b)) continue;
    for (const engine::Point2D& p : {a, b})
      for (const float z : {half, -half}) {
        engine::Point3D q;
        engine::transformPoint3D({p.x, p.y, z}, carried, &q);
        engine::extendBox3D(q, box);
      }
  }
}

}  // namespace fold
