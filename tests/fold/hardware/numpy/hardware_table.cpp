// Hardware geometry printed for hardware_check.py, one record a line:
//   turn  ax ay az bx by bz angle  n  (x y z x' y' z') * n
//     a box clip piece turned about the hinge a-b by `angle` (radians, the
//     fold convention: pi leaves it): each source vertex and its bent place;
//   handle  alpha  n  (u v w x y z) * n
//     a bend handle's mesh bent by the first angle alpha (radians): each
//     vertex given in the handle's plane (u along the handle from -30 to 30,
//     v across it, w out of it) and its bent place in the model's axes;
//   shift  alpha  dy
//     the shift across the handle that seats the handle bent by alpha on
//     its back plate (the plate's lower side at 1, 2 thick, the handle 2
//     wide, the handle's third point 55 along it);
//   relative  (face frame) hx0 hy0 hx1 hy1 (design frame) (relative frame)
//     a hardware design on its host face with the centres of its holes, and
//     the frame saved relative to the holes' middle.
// Frames are printed as their rotation rows, then the translation.
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "fold/hardware/handle_lines.h"
#include "fold/hardware/hardware_bending.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_positions.h"
#include "fold/model/face.h"
#include "fold/model/model_lists.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace {

using engine::Frame3D;
using engine::Point3D;

fold::Mesh* meshOf(const std::vector<Point3D>& points) {
  fold::Mesh* mesh = fold::newMesh();
  mesh->vertexCount = int32_t(points.size());
  mesh->vertices = fold::newArray<float>(3 * points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    mesh->vertices[3 * i] = points[i].x;
    mesh->vertices[3 * i + 1] = points[i].y;
    mesh->vertices[3 * i + 2] = points[i].z;
  }
  return mesh;
}

void printTurn(const Point3D& a, const Point3D& b, float degrees, const fold::Mesh& from,
               const fold::Mesh& to) {
  std::printf("turn %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d", a.x, a.y, a.z, b.x, b.y, b.z,
              double(degrees) * 0.01745329, from.vertexCount);
  for (int i = 0; i < from.vertexCount; ++i)
    std::printf(" %.9g %.9g %.9g %.9g %.9g %.9g", from.vertices[3 * i], from.vertices[3 * i + 1],
                from.vertices[3 * i + 2], to.vertices[3 * i], to.vertices[3 * i + 1], to.vertices[3 * i + 2]);
  std::printf("\n");
}

void printFrame(const Frame3D& f) {
  for (const auto& row : f.rotation) std::printf(" %.9g %.9g %.9g", row[0], row[1], row[2]);
  std::printf(" %.9g %.9g %.9g", f.translation.x, f.translation.y, f.translation.z);
}

const std::vector<Point3D> kPiece = {{0, 0, 0}, {3, 1, 2}, {-2, 4, 1}, {1, -3, 5}, {7, 7, -1}};

void boxClipTurns() {
  fold::BoxClipLines lines;
  lines.top = engine::straightSegment({1, 0}, {1.5f, 10});
  lines.bottom = engine::straightSegment({-2, 3}, {4, 3});
  lines.topBend.start = {2, 0};
  lines.bottomBend.start = {-1, 0};
  lines.door1 = engine::straightSegment({3, 0}, {3, 10});
  lines.door2 = engine::straightSegment({5, 1}, {5, 9});
  lines.doorTop.start = {4, 0};
  fold::Mesh* source = meshOf(kPiece);
  fold::Mesh* bent = meshOf(kPiece);
  for (float degrees : {90.0f, 120.0f, 150.0f, 180.0f}) {
    for (bool top : {true, false}) {
      float angle = degrees;
      fold::bendClipFlap(source, bent, lines, top, &angle);
      const engine::SegmentGeom& hinge = top ? lines.top : lines.bottom;
      const float depth = top ? lines.topBend.start.x : lines.bottomBend.start.x;
      printTurn({depth, -hinge.start.x, hinge.start.y}, {depth, -hinge.end.x, hinge.end.y}, angle, *source,
                *bent);
    }
  }
  fold::Mesh* source2 = meshOf(kPiece);
  fold::Mesh* bent2 = meshOf(kPiece);
  for (float degrees : {0.0f, 45.0f, 170.0f}) {
    float angle = degrees;
    fold::bendDoor(source, source2, bent, bent2, lines, &angle);
    const float d = lines.doorTop.start.x;
    printTurn({-d, lines.door1.start.x, lines.door1.start.y}, {-d, lines.door1.end.x, lines.door1.end.y},
              angle, *source2, *bent2);
    const float x = (lines.door1.start.x + lines.door2.start.x) / 2;
    printTurn({-d, x, lines.door2.start.y}, {-d, x, lines.door2.end.y}, angle, *source, *bent);
  }
  for (fold::Mesh* m : {source, bent, source2, bent2}) fold::freeMesh(&m);
}

void handles() {
  // A straight handle from -30 to 30 along u; the handle's plane (u, v) is
  // the model's (-y, x): model point (v, -u, w).
  fold::HardwareFit fit;
  fit.kind = fold::kBendHandleHardwareKind;
  engine::appendItem(&fit.handle.handle, engine::makeLineXY(-30, 0, 30, 0));
  engine::appendItem(&fit.handle.back, engine::makeLineXY(-30, 1, 30, 1));
  fit.intPoint1 = {-20, 0};
  fit.intPoint2 = {20, 0};
  fit.intPoint3 = {25, 0};
  fit.intPoint3Along = 55.0f;
  fit.backThickness = 2.0f;
  fit.handleWidth = 2.0f;
  std::vector<Point3D> plane;
  for (float u = -30.0f; u <= 30.0f; u += 2.5f)
    for (float v : {-0.8f, 0.0f, 0.8f})
      for (float w : {-0.5f, 0.5f}) plane.push_back({u, v, w});
  std::vector<Point3D> model;
  for (const Point3D& p : plane) model.push_back({p.y, -p.x, p.z});
  fold::SolidModel* source = fold::newSolidModel();
  source->kind = fold::kBendHandleHardwareKind;
  source->meshes = meshOf(model);
  fold::SolidModel* target = fold::newSolidModel();
  target->meshes = meshOf(model);
  fold::SceneDesign* design = fold::newDesign3D();
  design->solidModel = source;
  for (float degrees : {20.0f, 60.0f, 120.0f}) {
    std::printf("shift %.9g %.9g\n", double(degrees) * 0.01745329,
                double(fold::getHandleShift(fit, degrees, 0, 0)));
    float a1 = degrees, a2 = 0.0f, a3 = 0.0f;
    if (!fold::bendHandleMesh(nullptr, design, &fit, 0, &a1, &a2, &a3, target)) continue;
    std::printf("handle %.9g %zu", double(a1) * 0.01745329, plane.size());
    for (size_t i = 0; i < plane.size(); ++i)
      std::printf(" %.9g %.9g %.9g %.9g %.9g %.9g", plane[i].x, plane[i].y, plane[i].z,
                  target->meshes->vertices[3 * i], target->meshes->vertices[3 * i + 1],
                  target->meshes->vertices[3 * i + 2]);
    std::printf("\n");
  }
  fold::freeDesign3D(&design);
  fold::freeSolidModel(&source);
  fold::freeSolidModel(&target);
}

void relativeFrames() {
  fold::SceneDesign* host = fold::newDesign3D();
  fold::Face* face = fold::newFace();
  host->faces = face;
  fold::SceneDesign* hardware = fold::newDesign3D();
  hardware->hostDesign = host;
  hardware->hostFaceNumber = 1;
  hardware->holeCentres = {engine::Point2D{10, 20}, engine::Point2D{14, 26}};
  const float angles[] = {0.3f, 1.2f, 2.5f};
  for (float a : angles) {
    engine::makeAxisRotation({0.6f, 0.0f, 0.8f}, a, &face->frame);
    face->frame.translation = {5.0f * a, -3.0f, 40.0f * a};
    engine::makeAxisRotation({0.0f, 1.0f, 0.0f}, a + 0.4f, &hardware->frame);
    hardware->frame.translation = {20.0f, 12.0f * a, -7.0f};
    Frame3D relative;
    if (!fold::hardwareRelativeFrame(hardware, &relative)) continue;
    std::printf("relative");
    printFrame(face->frame);
    std::printf(" %.9g %.9g %.9g %.9g", hardware->holeCentres[0].x, hardware->holeCentres[0].y,
                hardware->holeCentres[1].x, hardware->holeCentres[1].y);
    printFrame(hardware->frame);
    printFrame(relative);
    std::printf("\n");
  }
  host->faces = nullptr;
  fold::freeFace(&face);
  fold::freeDesign3D(&host);
  fold::freeDesign3D(&hardware);
}

}  // namespace

int main() {
  boxClipTurns();
  handles();
  relativeFrames();
  return 0;
}
