/*
 * Turns one hardware design into a filled HardwareFit. Stored section data goes first, and
 * finishReadDesign then only adds extents and derived measures; when that read fails, the merged
 * mesh is classified by its outline. Classification is a chain in which each step uses what the
 * one before it left: the line lists give a first kind, the shape tests can replace it, the grip
 * search may turn the model round, the hook refinements may tilt it, and only then are rails,
 * cross-section and sizes measured. Whenever the mesh moves, box and frame must follow.
 */
#include "fold/hardware/hardware_classification.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "fold/extents/scene_extents.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_meshes.h"
#include "fold/hardware/hardware_outlines.h"
#include "fold/hardware/mesh_sections.h"
#include "fold/hardware/shape_tests.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

using engine::BoundingBox;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr int kLargeModelPolygons = 4000;

float startX(const Item* list) {
  const SegmentGeom* s = lineGeometry(list);
  return s ? s->start.x : 0.0f;
}

// The direction of the run at its start: 1 upward, -1 downward, 0 level.
int startRise(const Item* list) {
  const SegmentGeom* s = lineGeometry(list);
  if (!s) return 0;
  Point2D t;
  engine::segmentTangentAt(*s, s->start, t);
  return t.y > 0.0f ? 1 : t.y < 0.0f ? -1 : 0;
}

engine::Box3D meshBox(const Mesh& mesh) {
  engine::Box3D box;
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    const engine::Point3D p{mesh.vertices[3 * i], mesh.vertices[3 * i + 1], mesh.vertices[3 * i + 2]};
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
  }
  return box;
}

// A null model counts as 0 polygons and is therefore treated as a small one.
int countModelPolygons(const SolidModel* model) {
  int count = 0;
  for (const Mesh* mesh = model ? model->meshes : nullptr; mesh; mesh = mesh->nextMesh) count += mesh->polygonCount;
  return count;
}

// The y value where the segment's line meets x = at.
float lineHeightAt(const SegmentGeom& s, float at) {
  // For a segment from (0, 0) to (10, 5) and at = 4 the result is 2; an x outside the segment is
  // extrapolated. A nearly upright segment would divide by almost zero, so its start height is
  // returned instead.
  const float run = s.end.x - s.start.x;
  if (std::fabs(run) < 1e-9f) return s.start.y;
  return s.start.y + (at - s.start.x) * (s.end.y - s.start.y) / run;
}

void transformList(const engine::Transform2D& t, Item* list) {
  for (Item* item = list; item; item = item->next)
    if (item->kind == engine::ItemKind::Line) engine::transformSegment(t, static_cast<LineItem*>(item)->geometry);
}

void translateList(Item* list, Point2D by) {
  engine::Transform2D t = engine::identityTransform();
  t.ox = by.x;
  t.oy = by.y;
  transformList(t, list);
}

// What one classification holds while it runs; freed on every path.
struct Work {
  Work() = default;
  // A copy would make two destructors free the same mesh.
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  ~Work() {
    if (mesh) freeMesh(&mesh);
  }
  Mesh* mesh = nullptr;
  engine::ItemListPtr outline;
  SectionLines lines;
};

// The read design: kind from the section, extents from the scene.
int finishReadDesign(engine::EngineContext* workspace, SceneDesign* design, SceneDesign* second, HardwareFit* fit) {
  // The second design is hooked in directly behind the first for the extents call, so that the
  // walk from design to last passes no designs between them. The old link must be put back before
  // returning, or the scene's chain would stay cut.
  SceneDesign* last = second ? second : design;
  SceneDesign* keep = design->nextDesign;
  if (second && second != design) design->nextDesign = second;
  getDesignExtents(workspace, design, last, true, nullptr, &fit->extents);
  design->nextDesign = keep;
  const int32_t kind = fit->kind;
  if (kind == kShelfSupportKind || kind == kPowerWingClipKind || kind == kDisplayHookKind ||
      kind == kPegBoardHookKind) {
    setIdentity3D(&fit->axisFrame);
    fit->alignMid = (fit->alignX1 + fit->alignX2) / 2.0f;
    if (kind != kPowerWingClipKind) fit->minEdge = fit->railGap;
    fit->height = fit->sizeBox.ymax;
  }
  return 1;
}

}  // namespace

int analyseHardwareProperties(engine::EngineContext* workspace, SceneDesign* design, SceneDesign* second,
                              engine::Frame3D* placement, HardwareFit* fit) {
  if (!design || !fit) return kHardwareNoOutline;
  resetHardwareFit(fit);
  fit->model = design->solidModel;
  if (readHardwareKind(workspace, design, fit)) return finishReadDesign(workspace, design, second, fit);
  // A failed read can leave rail lines, align positions or copied lists behind, so the
  // classification starts again from an empty fit.
  resetHardwareFit(fit);
  fit->model = design->solidModel;

  Work work;
  const bool large = countModelPolygons(design->solidModel) >= kLargeModelPolygons;
  const engine::Frame3D identity;
  work.mesh = mergeMeshes(design, placement ? *placement : identity, !large);
  if (!work.mesh) return kHardwareNoOutline;
  if (!large && work.mesh->polygonCount > kMostOutlinePolygons) return kHardwareMeshTooLarge;
  // The outline of the rendered picture is not taken here: the mesh's own
  // outline stands for it, also for a large model it can outline.
  work.outline.reset(meshOutline(work.mesh));
  if (!work.outline) return kHardwareNoOutline;

  engine::Frame3D frame;  // the analysis frame
  engine::Box3D box = meshBox(*work.mesh);
  for (Item* item = work.outline.get(); item; item = item->next) item->typeCode = 14;
  classifySectionLines(work.outline.get(), box, &work.lines);
  ItemLists& vertical = work.lines.vertical;
  ItemLists& mainLines = work.lines.horizontal;
  ItemLists& pairA = work.lines.pairA;
  ItemLists& pairB = work.lines.pairB;

  // First guess, then the tests in their order.
  int32_t kind = kNoHardwareKind;
  // Two lines in each direction are enough for this first guess; the shelf test below overrules it
  // when there are more than five vertical runs and exactly two main lines.
  if (mainLines.size() >= 2 && vertical.size() >= 2) kind = kDisplayHookKind;
  if (vertical.size() > 5 && mainLines.size() == 2 &&
      analyseShelfSupport(vertical, mainLines, fit))
    kind = kShelfSupportKind;
  const float xExtent = box.max.x - box.min.x;
  const float zExtent = box.max.z - box.min.z;
  // A display hook guess is tested again when the box is narrower in x than in z; a shelf support
  // is kept as found.
  if (kind == kNoHardwareKind ||
      (xExtent < zExtent && kind != kPowerWingClipKind && kind != kShelfSupportKind)) {
    // The shape tests write into a fit of their own, so a failed test leaves the caller's fit
    // untouched. After a success only the plain numbers are taken over.
    HardwareFit trial;
    initHardwareFit(&trial);
    if (analyseClipShapes(design, work.mesh, work.outline.get(), vertical, &box, &frame, &trial)) {
      kind = trial.kind;
      fit->gripGap = trial.gripGap;
      fit->gripSpan = trial.gripSpan;
      fit->minEdge = trial.minEdge;
      fit->clipY1 = trial.clipY1;
      fit->clipY2 = trial.clipY2;
      fit->clipLength1 = trial.clipLength1;
      fit->clipLength2 = trial.clipLength2;
    }
    releaseHardwareFit(&trial);
  }
  if (kind == kNoHardwareKind)
    return vertical.size() < 2 ? kHardwareTooFewRuns : kHardwareNoKindFound;
  fit->kind = kind;
  // These kinds are complete with their extents and leave before the grip side, rail and
  // cross-section steps.
  if (kind == kHPanelFormerKind || kind == kShelfSupportSlotKind || kind == kShelfSupportTabKind ||
      kind == kCTreeClipKind) {
    fit->extents = box;
    return 1;
  }

  // Grip pair and orientation.
  size_t grip = 0;
  const float c = (box.min.x + box.max.x) / 2.0f;
  if (kind == kPowerWingClipKind || kind == kDisplayHookKind || kind == kPowerWingHookKind) {
    // Two runs count as a pair only when closer than d: a box 40 wide gives 14, while one 100 wide
    // is capped at 20.
    const float d = std::min(20.0f, 0.35f * xExtent);
    const size_t n = vertical.size();
    int u = -1;
    int g = -1;
    // u keeps the first pair left of the centre, g the last pair at or right of it, each as the
    // index of the pair's first run. From three runs on, a pair must also start upward and then
    // downward.
    for (size_t i = 1; i < n; ++i) {
      if (std::fabs(startX(vertical[i].get()) - startX(vertical[i - 1].get())) >= d) continue;
      if (n >= 3 && !(startRise(vertical[i - 1].get()) > 0 && startRise(vertical[i].get()) < 0)) continue;
      const float middle = (startX(vertical[i - 1].get()) + startX(vertical[i].get())) / 2.0f;
      if (middle < c && u < 0) u = int(i - 1);
      if (middle >= c) g = int(i - 1);
    }
    const bool onePair = pairA.size() == 1;
    float sx = 0.0f;
    if (onePair) {
      const BoundingBox pb = listBoxOf(pairA[0].get());
      sx = pb.xmin;
      const float ex = pb.xmax;
      if (sx <= c && u < 0 && (box.max.x - ex < d || sx - box.min.x < d)) u = 0;
      if (sx > c && g < 0 && sx - box.min.x < d) g = int(n) - 1;
    }
    bool turn = false;
    // With pairs on both sides and no single facing pair, the grip is the pair nearer its end of
    // the box. In a box from 0 to 100, with the left pair's second run at 15 and the right pair's
    // first at 90, 15 > 10 and the model is turned.
    if (u >= 0 && g >= 0)
      turn = onePair ? sx > c
                     : startX(vertical[size_t(u) + 1].get()) - box.min.x > box.max.x - startX(vertical[size_t(g)].get());
    else if (u >= 0)
      turn = false;
    else if (g >= 0)
      turn = true;
    else if (!onePair)
      return kHardwareGripSideUnknown;
    else
      turn = sx > c;
    if (turn) {
      engine::Transform2D mirror;
      alignAxisFrame(design, work.mesh, box, &frame, &mirror, {&mainLines, &pairA, &pairB}, &vertical);
      mirrorListX(work.outline.get(), c);
      box = meshBox(*work.mesh);
      // Reversing n runs moves the pair at g to n - g - 2: with n = 5 and g = 3 it becomes the
      // first pair, index 0.
      grip = g >= 0 ? size_t(std::max(0, int(n) - g - 2)) : 0;
      fit->flipped = 1;
    } else {
      grip = u >= 0 ? size_t(u) : 0;
    }
  }

  // Refinements of a display hook.
  bool refined = false;
  if (kind == kDisplayHookKind) {
    if (vertical.size() == 4) {
      const BoundingBox v0 = listBoxOf(vertical[0].get());
      const BoundingBox v1 = listBoxOf(vertical[1].get());
      const BoundingBox v2 = listBoxOf(vertical[2].get());
      const BoundingBox v3 = listBoxOf(vertical[3].get());
      const float h = v0.ymax - v0.ymin;
      const SegmentGeom* third = lineGeometry(vertical[2].get());
      // For a first run 10 high, the second must differ by less than 2.8, the last two must be
      // lower than 6, and the third must start above the first one's top less 1.5. The last two
      // runs are then dropped, which lets the peg test below see exactly two.
      if (std::fabs(h - (v1.ymax - v1.ymin)) < 0.28f * h && v2.ymax - v2.ymin < 0.6f * h &&
          v3.ymax - v3.ymin < 0.6f * h && third && third->start.y > v0.ymax - 0.15f * h) {
        vertical.resize(2);
        fit->gripGap = 1.0f;
        fit->gripSpan = 3.175f;
        refined = true;
      }
    }
    Point2D peg;
    if (vertical.size() == 2 && !pairA.empty() && analysePegHook(vertical, pairA, pairB, &peg, fit)) {
      kind = kPegBoardHookKind;
      refined = true;
      if (mainLines.size() >= 2) spanLines(mainLines[0].get(), mainLines[1].get(), &fit->railLine1, &fit->railLine2);
      // The sign of the peg direction is free, so it is made to point up; the angle then stays
      // within a quarter turn. A peg along (-1, -1) becomes (1, 1) and gives 45 degrees.
      if (peg.y < 0.0f) peg = -peg;
      // Turned about the rail's start so that the peg stands upright.
      const float angle = std::atan2(peg.x, peg.y);
      engine::Transform2D turn2D;
      engine::rotationAboutPoint(angle, 1.0f, fit->railLine2.start, turn2D);
      for (ItemLists* group : {&vertical, &mainLines, &pairA, &pairB})
        for (engine::ItemListPtr& list : *group) transformList(turn2D, list.get());
      transformList(turn2D, work.outline.get());
      const float cs = std::cos(angle);
      const float sn = std::sin(angle);
      const Point2D pivot = fit->railLine2.start;
      engine::Frame3D turn;
      turn.rotation = {{{cs, 0.0f, sn}, {0.0f, 1.0f, 0.0f}, {-sn, 0.0f, cs}}};
      // Outline y is mesh z, so the flat turn becomes one about the y axis. This translation is
      // the pivot less its turned position, which keeps the rail's start in place.
      turn.translation = {pivot.x - (pivot.x * cs - pivot.y * sn), 0.0f, pivot.y - (pivot.x * sn + pivot.y * cs)};
      moveMeshWithDesign(design, work.mesh, turn);
      engine::Frame3D composed;
      engine::composeTransforms3D(frame, turn, &composed);
      frame = composed;
      box = meshBox(*work.mesh);
    }
  }

  // Rails and the cross-section at the rail.
  float w = 0.0f;
  if (kind == kShelfSupportKind || kind == kDisplayHookKind || kind == kPegBoardHookKind) {
    if (mainLines.size() < 2) return kHardwareNoCrossSection;
    spanLines(mainLines[0].get(), mainLines[1].get(), &fit->railLine1, &fit->railLine2);
    // The section is cut at the second rail's start, but at least 0.05 beyond the start of the
    // first.
    w = std::max(fit->railLine2.start.x, fit->railLine1.start.x + 0.05f);
    const float y1 = lineHeightAt(fit->railLine1, w);
    const float y2 = lineHeightAt(fit->railLine2, w);
    if (w > fit->railLine2.start.x) fit->railLine2 = engine::straightSegment(fit->railLine2.start, Point2D{w, y2});
    // Takes over the previous section so that it is freed at the end of this block; the fit's own
    // pointer is overwritten next, also when the cut fails.
    engine::ItemListPtr old(fit->crossSection);
    fit->crossSection = getVertXsec(work.mesh, w, std::min(y1, y2), std::max(y1, y2), false, &fit->outlineBox);
    if (!fit->crossSection) return kHardwareNoCrossSection;
    // Moves the section from the rail's height at the cut to its height at the start: with 10 at
    // the start and 9.5 at the cut it goes up by 0.5.
    if (kind != kShelfSupportKind) translateList(fit->crossSection, Point2D{0.0f, fit->railLine2.start.y - y2});
    // The peg test may have changed the kind since it was first stored.
    fit->kind = kind;
  }

  fit->axisFrame = frame;
  if (kind != kPowerWingClipKind && grip + 1 < vertical.size()) {
    const BoundingBox b = listBoxOf(vertical[grip].get());
    // A refined hook measures back from the grip run: with its left side at 5 and a gap of 1 the
    // range is 3 to 5. Otherwise the range lies between the two runs of the pair.
    if (refined) {
      fit->alignX2 = b.xmin;
      fit->alignX1 = fit->alignX2 - 2.0f * fit->gripGap;
    } else {
      fit->alignX1 = b.xmax;
      fit->alignX2 = startX(vertical[grip + 1].get());
      fit->gripSpan = 1.2f * (fit->alignX2 - b.xmin);
    }
  }
  fit->alignMid = (fit->alignX1 + fit->alignX2) / 2.0f;
  fit->extents = box;
  // The vertices beyond the rail position measure the size, those before it the grip.
  BoundingBox size;
  BoundingBox gripBox;
  // This start value also marks that no vertex lies beyond w; the rail gap is then 0.
  float farX = -1e30f;
  for (int32_t i = 0; i < work.mesh->vertexCount; ++i) {
    const float x = work.mesh->vertices[3 * i];
    const Point2D yz{work.mesh->vertices[3 * i + 1], work.mesh->vertices[3 * i + 2]};
    if (x > w) {
      engine::addPointToBox(yz, &size);
      farX = std::max(farX, x);
    } else {
      engine::addPointToBox(yz, &gripBox);
    }
  }
  fit->sizeBox = size;
  if (kind == kShelfSupportKind) {
    fit->railGap = fit->minEdge;
  } else {
    fit->gripBox = gripBox;
    fit->railGap = (kind == kDisplayHookKind || kind == kPegBoardHookKind) && farX > -1e30f ? farX - fit->alignX2 : 0.0f;
  }
  // A power wing clip keeps the minimum edge found by its shape test.
  if (kind != kPowerWingClipKind) fit->minEdge = fit->railGap;
  fit->height = size.ymax;
  return 1;
}

}  // namespace fold
