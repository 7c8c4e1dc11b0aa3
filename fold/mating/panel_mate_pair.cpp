/*
 * Turns a picked pair of faces into two linked mates and moves one design so that they meet.
 * makePanelMate drives the work: it asks analysePanelMate, gets the placement from
 * panelMateTargetFrame, opens an undo step, moves the design and only then measures the 2D
 * transforms between the faces that the mates are built from. The tool's record supplies the
 * faces, points and previews and takes back the side-A mate. Frames hold the axes as rows, so a
 * flat point p lies at x * p.x + y * p.y + translation.
 */
#include "fold/mating/panel_mate_pair.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loop_queries.h"
#include "fold/hardware/hardware_records.h"
#include "fold/mating/panel_mate.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/chain_matching.h"
#include "fold/scene/design_moves.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

Point3D row(const Frame3D& f, int k) {
  return {f.rotation[size_t(k)][0], f.rotation[size_t(k)][1], f.rotation[size_t(k)][2]};
}

void setRow(Frame3D* f, int k, const Point3D& v) {
  f->rotation[size_t(k)] = {v.x, v.y, v.z};
}

// A face's normal points against its frame's third row.
Point3D faceNormal(const Frame3D& f) {
  return {-f.rotation[2][0], -f.rotation[2][1], -f.rotation[2][2]};
}

// Positive for a right-handed frame, negative for a mirrored one. Both target builders pass the
// sign on, so a placement turns the board but does not reflect it.
float determinant(const Frame3D& f) {
  return engine::dotProduct3D(cross(row(f, 0), row(f, 1)), row(f, 2));
}

Point3D onFrame(const Frame3D& f, const Point2D& p) {
  Point3D out;
  engine::transformPoint2DTo3D(p, f, &out);
  return out;
}

// The frame whose rows are x and y (unit, square to each other) with the
// normal keeping the handedness of the frame it replaces, placed so that
// the flat point p lands on the world point at.
Frame3D frameThrough(const Point3D& x, const Point3D& y, bool rightHanded, const Point2D& p,
                     const Point3D& at) {
  Frame3D f;
  setRow(&f, 0, x);
  setRow(&f, 1, y);
  const Point3D z = cross(x, y);
  setRow(&f, 2, rightHanded ? z : (z * -1.0f));
  f.translation = at - ((x * p.x) + (y * p.y));
  return f;
}

// Flattens the moving x axis into the fixed plane and rebuilds y from it, which keeps the board's
// heading. Fails when that axis stands almost along the fixed normal, as no heading is left to
// keep.
bool flatTarget(const PanelMateState& s, Frame3D* out) {
  const Frame3D& fixed = s.fixedFace->frame;
  const Frame3D& moving = s.movingFace->frame;
  const Point3D n = row(fixed, 2);
  // Takes the fixed normal with the sign the moving third row already leans to, so the board is
  // levelled and not turned over.
  const Point3D up = engine::dotProduct3D(row(moving, 2), n) >= 0.0f ? n : (n * -1.0f);
  Point3D x = row(moving, 0);
  x = x - (up * engine::dotProduct3D(x, up));
  if (!(engine::normalize3D(&x) > 1e-4f)) return false;
  const bool rightHanded = determinant(moving) >= 0.0f;
  // y from the new normal and x: rows x, y, z with x × y = z (or -z).
  const Point3D y = rightHanded ? cross(up, x) : cross(x, up);
  const Point3D p = onFrame(moving, s.cursorPoint);
  const float offset = engine::dotProduct3D(p - fixed.translation, n);
  const float gap = (s.fixedDesign->caliper + s.movingDesign->caliper) / 2.0f;
  // Keeps the board on the side it stands on, with 0 counted as the positive side. Calipers 3 and
  // 5 give a gap of 4; a cursor point at offset -6 gets target -4 and moves 2 along n.
  const float target = offset >= 0.0f ? gap : -gap;
  *out = frameThrough(x, y, rightHanded, s.cursorPoint, p + (n * (target - offset)));
  return true;
}

// Builds the frame from two wanted images: the edge's direction lands on its run within the fixed
// plane, the direction into the face on the fixed normal. The edge is looked up again from the
// marker centre. Fails without an edge, for one of no length or one standing along the normal.
bool hingeTarget(const PanelMateState& s, Frame3D* out) {
  const Frame3D& moving = s.movingFace->frame;
  const Point3D n = row(s.fixedFace->frame, 2);
  Point2D nearest;
  float along = 0.0f;
  const engine::Item* edge =
      engine::nearestItemInList(s.movingFace->outline, s.markerCentre, &nearest, &along);
  Point2D start, end;
  if (!edge || !engine::itemEndPoints(edge, &start, &end)) return false;
  const float length = engine::hypotLength(end - start);
  if (!(length > 0.0f)) return false;
  const Point2D u{(end.x - start.x) / length, (end.y - start.y) / length};
  // Across the edge into the face.
  Point2D in{-u.y, u.x};
  Point2D interior = s.markerCentre;
  // The left of the edge is turned round when the interior point lies on its right. Without an
  // interior point the left is kept.
  if (engine::interiorPointOfList(s.movingFace->outline, &interior) &&
      (interior.x - s.markerCentre.x) * in.x + (interior.y - s.markerCentre.y) * in.y < 0.0f)
    in = {-in.x, -in.y};
  // The edge's run laid into the fixed face's plane, the face standing on
  // the side it is on.
  Point3D run = onFrame(moving, end) - onFrame(moving, start);
  run = run - (n * engine::dotProduct3D(run, n));
  if (!(engine::normalize3D(&run) > 1e-4f)) return false;
  Point3D inside = onFrame(moving, interior);
  const bool above = engine::dotProduct3D(inside - s.fixedMateFrame.translation, n) >= 0.0f;
  const Point3D rise = above ? n : (n * -1.0f);
  // As u and in are square unit vectors, u is carried to run and in to rise. For an edge along
  // flat y, u = (0, 1) and in = (-1, 0), so x becomes -rise and y becomes run.
  const Point3D x = (run * u.x) + (rise * in.x);
  const Point3D y = (run * u.y) + (rise * in.y);
  *out = frameThrough(x, y, determinant(moving) >= 0.0f, s.markerCentre, s.fixedMateFrame.translation);
  return true;
}

float angleOf(const engine::Transform2D& t) {
  return std::atan2(t.c, t.a);
}

// A square slot of the given side centred on the point, along the
// direction at the angle.
engine::ItemListPtr slotLines(const Point2D& centre, float angle) {
  const float h = kPanelMateSlotSize / 2.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  const Point2D corner[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  Point2D p[4];
  for (int k = 0; k < 4; ++k)
    p[k] = {centre.x + c * corner[k].x - s * corner[k].y, centre.y + s * corner[k].x + c * corner[k].y};
  engine::ItemListPtr list;
  for (int k = 0; k < 4; ++k) engine::appendItem(list.head(), engine::makeLine(p[k], p[(k + 1) % 4]));
  return list;
}

Point2D carry(const engine::Transform2D& t, const Point2D& p) {
  return {t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

// The mate's frame on its face: at its anchor, x along its angle.
Frame3D mateFrameAt(const Point2D& anchor, float angle, bool mirrored) {
  Frame3D f;
  const float c = std::cos(angle), s = std::sin(angle);
  // The mirrored case negates both the y and the z row, a half turn about the mate's x axis, so
  // the frame stays right-handed.
  f.rotation = {
      {{c, s, 0.0f}, {mirrored ? s : -s, mirrored ? -c : c, 0.0f}, {0.0f, 0.0f, mirrored ? -1.0f : 1.0f}}};
  f.translation = {anchor.x, anchor.y, 0.0f};
  return f;
}

Mate* pairMate(SceneDesign* design, Face* face, int16_t kind, const Point2D& anchor, float angle,
               const char* name) {
  Mate* mate = newMate();
  mate->kind = kind;
  mate->design = design;
  mate->face = face;
  mate->faceNumber = static_cast<int16_t>(getFaceIndex(design, face));
  mate->anchor = anchor;
  mate->anchor1 = anchor;
  mate->angle = angle;
  mate->secondDirection = {std::cos(angle), std::sin(angle)};
  mate->items = slotLines(anchor, angle).release();
  mate->priority = kPanelMatePriority;
  mate->groupCount = 2;
  setMateName(mate, name);
  return mate;
}

}  // namespace

void nextMateName(engine::EngineContext* workspace, int32_t offset, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return;
  // Starting from 0 gives Mate1 for offset 1 in a scene without numbered mates. Text after the
  // digits is ignored, so Mate7b counts as 7; a negative or missing number leaves the largest as
  // it is.
  int32_t largest = 0;
  if (Scene3D* scene = sceneOf(workspace))
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
      for (Mate* m = d->mates; m; m = m->nextInDesign) {
        const char* name = m->name.data();
        if (std::strncmp(name, "Mate", 4) != 0) continue;
        int n = 0;
        if (std::sscanf(name + 4, "%d", &n) == 1) largest = std::max(largest, n);
      }
  std::snprintf(out, size_t(capacity), "%s%d", "Mate", largest + offset);
}

// Takes a flat point into the world through the first frame and reads it along the second frame's
// x and y rows. The distance from the second plane is dropped, so lengths are kept only between
// parallel faces.
engine::Transform2D faceToFaceTransform(const Frame3D& from, const Frame3D& to) {
  const Point3D x = row(to, 0), y = row(to, 1);
  const Point3D shift = from.translation - to.translation;
  return {engine::dotProduct3D(shift, x),        engine::dotProduct3D(shift, y),
          engine::dotProduct3D(row(from, 0), x), engine::dotProduct3D(row(from, 1), x),
          engine::dotProduct3D(row(from, 0), y), engine::dotProduct3D(row(from, 1), y)};
}

bool panelMateTargetFrame(const PanelMateState& state, Frame3D* out) {
  if (!out || !state.movingDesign || !state.fixedDesign || !state.movingFace || !state.fixedFace)
    return false;
  // The hinge flag is asked first, so an overlap left beside a hinge preview does not make the
  // pair flat.
  if (state.hinge) return state.tabMarker && hingeTarget(state, out);
  return state.overlap && flatTarget(state, out);
}

int32_t makePanelMate(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  PanelMateState* state = panelMateRecord(scene, false);
  if (!state || !(state->overlap || (state->hinge && state->tabMarker))) return 0;
  const int32_t analysis = analysePanelMate(workspace);
  // Zero and the refusal codes return before the undo step is opened, so a refused click leaves no
  // step behind.
  if (analysis <= 0) return 0;
  if (analysis != 1) return analysis;
  Frame3D target;
  if (!panelMateTargetFrame(*state, &target)) return 0;
  StateSnapshot* step = beginUndoStep(scene, kUndoRecording);
  if (!step) return 0;

  SceneDesign* fixed = state->fixedDesign;
  SceneDesign* moving = state->movingDesign;
  (void)recordDesignPlacement(workspace, step, moving);
  Frame3D back, move;
  // back leads from the world to the moving face's flat space, target from there to the new place;
  // joined in this order they form a world move for the whole design. The old placement must be
  // recorded before it is applied.
  engine::invertTransform3D(state->movingFace->frame, &back);
  engine::composeTransforms3D(back, target, &move);
  transformDesign3D(move, moving);
  state->movingFace->frame = target;  // exactly, not through the rounding of the move

  // Side B's point is the cursor's (the hinge marker's on an edge), side A's
  // the same point on the fixed face; the A mate runs along the fixed
  // face's x axis and B along the same line seen from its face.
  const bool hinge = state->hinge != 0;
  // Has to follow the move: the earlier frame would give the points and angles of the unmated
  // position.
  const engine::Transform2D bToA = faceToFaceTransform(state->movingFace->frame, state->fixedFace->frame);
  engine::Transform2D aToB;
  engine::invertTransform(bToA, aToB);
  const Point2D pointB = hinge ? state->markerCentre : state->cursorPoint;
  const Point2D pointA = hinge ? state->fixedPoint : carry(bToA, pointB);
  const bool mirrored = bToA.a * bToA.d - bToA.b * bToA.c < 0.0f;
  const float angleA = 0.0f;
  const float angleB = angleOf(aToB);

  char name[32];
  // Asked once, before either mate is appended, so that both share the name; asked again after
  // appending A it would count that one too.
  nextMateName(workspace, 1, name, sizeof name);
  Mate* a = pairMate(fixed, state->fixedFace, hinge ? kHingePairMateKindA : kFlatPairMateKindA, pointA,
                     angleA, name);
  Mate* b = pairMate(moving, state->movingFace, hinge ? kHingePairMateKindB : kFlatPairMateKindB, pointB,
                     angleB, name);
  const int32_t number = nextMateNumber(workspace);
  a->mateNumber = number;
  b->mateNumber = number + 1;
  a->partNumber = 1;
  b->partNumber = 2;
  // The side each mate lies on: for A the side of the fixed face the moving
  // board is on; for B the side facing the fixed board.
  Point3D bWorld;
  engine::transformPoint2DTo3D(pointB, state->movingFace->frame, &bWorld);
  Point3D inMoving;
  Point2D interior;
  if (hinge && engine::interiorPointOfList(state->movingFace->outline, &interior))
    engine::transformPoint2DTo3D(interior, state->movingFace->frame, &inMoving);
  else
    inMoving = bWorld;
  // A hinge is judged by the moving face's interior, since its mate point lies right at the fixed
  // board's surface; a flat pair is judged by the mate point itself.
  const float aboveA = engine::dotProduct3D(inMoving - state->fixedFace->frame.translation,
                                            faceNormal(state->fixedFace->frame));
  a->sideFlag = aboveA > 0.0f ? 2 : 1;
  if (hinge) {
    b->sideFlag = state->side == 2 ? 1 : 2;
  } else {
    // Third rows pointing the same way put the touching surfaces on opposite sides of their own
    // boards, so A on 2 gives B 3 - 2 = 1. Opposed rows give both mates the same side.
    const float facing =
        engine::dotProduct3D(row(state->movingFace->frame, 2), row(state->fixedFace->frame, 2));
    b->sideFlag = facing < 0.0f ? a->sideFlag : static_cast<int16_t>(3 - a->sideFlag);
  }
  a->mateFrame = mateFrameAt(pointA, angleA, false);
  b->mateFrame = mateFrameAt(pointB, angleB, mirrored);
  a->partner = b;
  b->partner = a;
  a->partnerFrame = aToB;
  b->partnerFrame = bToA;
  a->partnerDesign = moving;
  b->partnerDesign = fixed;
  a->otherDesign = moving;
  b->otherDesign = fixed;
  a->partnerSlots[1] = b;
  a->state = 1;
  b->state = 1;
  for (Mate* m : {a, b}) {
    appendMate(m->design, m);
    addMateToFace(m->face, m);
    recordMateInSnapshot(workspace, step, m, 0, kRecordMateOnce);
  }
  for (Mate* m : {a, b}) (void)copyMateToDesignCopies(workspace, m->design, m, step);
  state->mateMade = a;
  (void)trimUndoSnapshots(workspace);
  return 1;
}

int32_t copyMateToDesignCopies(engine::EngineContext* workspace, SceneDesign* design, const Mate* mate,
                               StateSnapshot* step) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || !mate || !design->masterDesign) return 0;
  // The face is matched by its place in the list, so designs of one master must keep their faces
  // in the same order. A mate whose face is not in the list gives no copies, and a design with too
  // few faces is passed over.
  int32_t faceIndex = 0;
  const Face* f = design->faces;
  while (f && f != mate->face) {
    f = f->nextFace;
    ++faceIndex;
  }
  if (!f) return 0;
  int32_t made = 0;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || d->masterDesign != design->masterDesign || findMatchingMate(d, mate)) continue;
    Face* face = d->faces;
    for (int32_t i = 0; face && i < faceIndex; ++i) face = face->nextFace;
    if (!face) continue;
    Mate* copy = copyMate(*mate);
    // A copy starts open on its own design: nothing it pointed to through
    // the original's pair, folds, display or stack is its own.
    copy->design = d;
    copy->face = face;
    copy->state = 0;
    copy->taken = 0;
    copy->pickFlag = 0;
    copy->restoreMark = 0;
    copy->partner = nullptr;
    copy->partnerDesign = nullptr;
    copy->otherDesign = nullptr;
    copy->partnerFrame = engine::identityTransform();
    copy->partnerSlots.fill(nullptr);
    copy->partnerNumbers.fill(0);
    copy->foldGroupLinks.fill(nullptr);
    copy->foldEntry = nullptr;
    copy->mateFold = nullptr;
    copy->driven.fill(nullptr);
    copy->tessellation.fill(nullptr);
    copy->displaySizes.fill(0);
    copy->displayBuffers.fill(nullptr);
    copy->slotRefs.fill(nullptr);
    copy->slotCount = 0;
    copy->stackMates.fill(nullptr);
    copy->stackCount = 0;
    copy->stackSplit = 0;
    // Comes after the links are cleared, so the design and face lists do not receive a copy that
    // still points at the original's partner.
    appendMate(d, copy);
    addMateToFace(face, copy);
    recordMateInSnapshot(workspace, step, copy, 0, kRecordMateOnce);
    ++made;
  }
  return made;
}

}  // namespace fold
