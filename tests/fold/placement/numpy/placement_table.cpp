// Faces placed across folds, printed for placement_check.py: for each case
// the fold's angle, its line, and the near and far face frames (rotation
// rows, then translation). The cases turn a near face that is already
// placed somewhere in space about fold lines of several directions, by
// angles from 0.1 to pi, and place a second fold from the first's far face.
#include <cmath>
#include <cstdio>

#include "engine/base/frame3d.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"

namespace {

using engine::Frame3D;
using engine::Point2D;

void printFrame(const Frame3D& f) {
  for (const auto& row : f.rotation) std::printf(" %.9g %.9g %.9g", row[0], row[1], row[2]);
  std::printf(" %.9g %.9g %.9g", f.translation.x, f.translation.y, f.translation.z);
}

fold::Fold* foldBetween(fold::SceneDesign* design, fold::Face* nearFace, fold::Face* farFace, Point2D start,
                        Point2D end, float angle) {
  fold::Fold* fold = fold::newFold();
  fold->start = start;
  fold->end = end;
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  fold->direction = {dx / length, dy / length};
  fold->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
  fold->angle = angle;
  fold->nearFace = nearFace;
  fold->farFace = farFace;
  fold->face1 = nearFace;
  fold->face2 = farFace;
  fold->nextFold = design->folds;
  design->folds = fold;
  return fold;
}

void printCase(const fold::Fold& fold) {
  std::printf("%.9g %.9g %.9g %.9g %.9g", fold.angle, fold.start.x, fold.start.y, fold.end.x, fold.end.y);
  printFrame(fold.nearFace->frame);
  printFrame(fold.farFace->frame);
  std::printf("\n");
}

}  // namespace

int main() {
  const float angles[] = {0.1f, 0.25f, 0.5f, 1.0f, 1.5707964f, 2.0f, 2.5f, 3.0f, 3.1f, 3.1415927f};
  const Point2D lines[][2] = {{{0, 0}, {1, 0}}, {{1, 1}, {4, 3}}, {{-2, 5}, {-2, -1}}, {{3, -1}, {-1, 2.5f}}};
  // Where the near face lies: unplaced, and turned about a slanted axis and
  // moved.
  Frame3D placed;
  engine::makeAxisRotation(engine::Point3D{0.26726124f, 0.53452248f, 0.80178373f}, 1.9f, &placed);
  placed.translation = {5.0f, -2.0f, 7.0f};
  const Frame3D nearFrames[] = {Frame3D{}, placed};
  for (const Frame3D& nearFrame : nearFrames) {
    for (const auto& line : lines) {
      for (float angle : angles) {
        fold::SceneDesign* design = fold::newDesign3D();
        fold::Face* nearFace = fold::newFace();
        fold::Face* farFace = fold::newFace();
        fold::Face* lastFace = fold::newFace();
        nearFace->nextFace = farFace;
        farFace->nextFace = lastFace;
        design->faces = nearFace;
        nearFace->frame = nearFrame;
        fold::Fold* first = foldBetween(design, nearFace, farFace, line[0], line[1], angle);
        fold::placeFaceAcrossFold(nullptr, design, first);
        printCase(*first);
        // A second fold on the far face, across a line of its own.
        fold::Fold* second = foldBetween(design, farFace, lastFace, {line[0].x + 0.5f, line[0].y - 2},
                                         {line[0].x + 2, line[0].y + 1}, 3.1415927f - angle / 2);
        fold::placeFaceAcrossFold(nullptr, design, second);
        printCase(*second);
        fold::freeDesignList(design, fold::kFreeDesignsOnly);
      }
    }
  }
  return 0;
}
