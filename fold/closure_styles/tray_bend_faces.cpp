/*
 * Cuts a slanting bend across the glue flaps of a closure's glued corners, so that each flap
 * becomes two faces joined by a new fold, or takes over a neighbouring face that already lies
 * there. The outside-flap check leaves its verdict on the fold group, and the bend pass reads it,
 * so the check has to run first. Each corner is worked out on copied outlines in a local frame,
 * and the design changes only once the bend is accepted. Faces, bend angle and curve parameters
 * then go to the design copies with the same master, and group pointers are matched again at the
 * end.
 */
#include "fold/closure_styles/tray_bend_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "fold/closure_styles/bend_face_construction.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/model/copy_matching.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/trace_sink.h"
#include "fold/scene/fold_sections.h"

namespace fold {

namespace {

constexpr int32_t kGluedCornerGroup = 8;
// Lies below any real reach, so the first outline point measured replaces it.
constexpr float kFarJ = -1e9f;
constexpr float kMaxBendAngle = 25.0f;  // degrees
constexpr float kMinBendReach = 3.0f;
constexpr float kDegreesPerRadian = 57.29578f;

// An index outside the slots, such as a negative one for a role that is not filled, reads as no
// fold.
Fold* foldAt(const FoldGroup& group, int32_t index) {
  return index >= 0 && index < kFoldGroupSlots ? group.folds[index] : nullptr;
}

bool touches(const Fold* fold, const Face* face) {
  return fold && face && (fold->face1 == face || fold->face2 == face);
}

// Two different designs without a master do not match, since a null master is not taken as a
// shared one.
bool sameMaster(const SceneDesign* a, const SceneDesign* b) {
  return a == b || (a->masterDesign && a->masterDesign == b->masterDesign);
}

// Counts from 1; 0 means the design is not in the scene's list.
int32_t scenePosition(const engine::EngineContext* workspace, const SceneDesign* design) {
  const engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  int32_t n = 1;
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign, ++n)
    if (d == design) return n;
  return 0;
}

// The crossings of the segment s-e with the straight items of the list,
// ordered along it; true with the first and the last of at least two.
bool crossOutline(const engine::Item* list, engine::Point2D* s, engine::Point2D* e) {
  const engine::SegmentGeom line = engine::straightSegment(*s, *e);
  std::vector<std::pair<float, engine::Point2D>> hits;
  for (const engine::Item* item = list; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    engine::SegmentIntersection record;
    record.segA = line;
    record.segB = static_cast<const engine::LineItem*>(item)->geometry;
    const int count = engine::intersectBoundedSegments(record);
    // One item can give two hits, and both are kept for the ordering along the segment.
    if (count >= 1) hits.emplace_back(record.alongA1, record.hitA1);
    if (count == 2) hits.emplace_back(record.alongA2, record.hitA2);
  }
  if (hits.size() < 2) return false;
  // Sorting by distance along the segment keeps the direction from s to e when the ends are
  // trimmed to the outline.
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Hits at a shared corner of two items count once.
  const engine::Point2D first = hits.front().second;
  const engine::Point2D last = hits.back().second;
  // Two hits at one corner only touch the outline. On every false return s and e keep their old
  // values.
  if (engine::pointDistance(first, last) < engine::kPointTolerance) return false;
  *s = first;
  *e = last;
  return true;
}

engine::ItemListPtr copyInto(const engine::Item* outline, const engine::Transform2D& t) {
  engine::ItemListPtr copy = engine::copyItemListPtr(outline);
  engine::transformItemList(t, copy.get());
  return copy;
}

engine::Point2D endPoint(const engine::Item* item) {
  if (item->kind == engine::ItemKind::Line) return static_cast<const engine::LineItem*>(item)->geometry.end;
  return {};
}

}  // namespace

// Drops the group's vertex onto the reference fold and compares the side of the main fold on which
// that foot lies with the side holding the middle of the side fold. Opposite sides mean the flap
// is outside. The flag is written for every group given, so an earlier verdict never lingers when
// the test does not apply.
void checkTolvinOutsideFlap(const SceneDesign* design, FoldGroup* group) {
  if (!group) return;
  Fold* main = foldAt(*group, group->roleIndexA);
  Fold* side = foldAt(*group, group->roleIndexB);
  Fold* c = foldAt(*group, group->roleIndexC);
  bool outside = false;
  if ((group->cornerClass == 0 || group->cornerClass == 3) && group->glueToFoldIndex >= 0 && main && side) {
    const float caliper = design ? design->caliper : 0.0f;
    // Grows with the board but not below 0.2: a caliper of 0.5 gives 0.2, a caliper of 3 gives
    // 0.6.
    const float tolerance = std::max(0.2f, 0.2f * caliper);
    Fold* glueTo = foldAt(*group, group->glueToFoldIndex);
    Fold* reference = group->cornerClass == 3 ? c : glueTo;
    if (reference) {
      const engine::SegmentGeom mainLine = engine::straightSegment(main->start, main->end);
      const engine::SegmentGeom refLine = engine::straightSegment(reference->start, reference->end);
      engine::Point2D foot, p;
      float along = 0.0f, offset = 0.0f;
      engine::projectPointOnSegment(group->vertex, refLine, p, along, offset);
      float o1 = 0.0f;
      engine::projectPointOnSegment(p, mainLine, foot, along, o1);
      // A foot this close to the main fold has no dependable side, so the flap then counts as not
      // outside.
      if (std::fabs(o1) > tolerance) {
        float o2 = 0.0f;
        engine::projectPointOnSegment(side->middle, mainLine, foot, along, o2);
        outside = (o1 < 0.0f) != (o2 < 0.0f);
      }
    }
  }
  group->qFlapOutside = outside ? 1 : 0;
}

void addTolvinTrayBends(engine::EngineContext* workspace, SceneDesign* design, int32_t closureIndex) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || closureIndex < 0 || closureIndex >= std::min<int32_t>(block->qnclosure, kMaxFiveFoldClosures))
    return;
  traceLine("addTolvinTrayBends des%d iClosure %d", scenePosition(workspace, design), closureIndex);
  FiveFoldClosure& entry = block->closures[closureIndex];
  // Starts afresh on each call and is only lowered afterwards, so it ends as the smallest angle
  // among the accepted corners.
  entry.trayBendAngle = kTrayBendAngleStart;
  int32_t made = 0;
  int32_t slot = 0;
  const float b = design->caliper;
  const int32_t slots = std::clamp<int32_t>(entry.n5folds, 0, kClosureCorners);
  engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;

  for (FoldGroup* group = design->foldGroups; group; group = group->next) {
    // Once all bend face slots are filled, further groups are passed over.
    if (group->kind != kGluedCornerGroup || slot >= static_cast<int32_t>(entry.bendFaces.size())) continue;
    bool inClosure = false;
    for (int32_t c = 0; c < slots; ++c)
      if (entry.foldGroups[c] == group) inClosure = true;
    if (!inClosure) continue;

    Face* fg = group->glueFaceIndex >= 0 && group->glueFaceIndex < kFoldGroupSlots
                   ? group->faces[group->glueFaceIndex]
                   : nullptr;
    Fold* p = nullptr;
    // The last fold of the group that touches the glue face wins.
    for (int32_t k = 0; k < std::clamp(group->foldCount, 0, kFoldGroupSlots); ++k)
      if (touches(group->folds[k], fg)) p = group->folds[k];
    if (!fg || !p || !fg->outline) continue;

    const engine::Point2D corner = group->vertex;
    engine::Point2D d;
    float length = 0.0f;
    // The direction runs from the fold's end nearer the corner to its far end, so the local x axis
    // points away from the corner however the fold was drawn.
    const bool endNearer = engine::pointDistance(p->end, corner) < engine::pointDistance(p->start, corner);
    engine::unitVectorBetween(endNearer ? p->end : p->start, endNearer ? p->start : p->end, d, length);

    // The neighbour fold across the glue face near the corner.
    Fold* l = nullptr;
    for (Fold* f = design->folds; f; f = f->nextFold)
      if (touches(f, fg) && f != foldAt(*group, group->roleIndexC)) l = f;
    if (l == foldAt(*group, group->roleIndexA)) l = nullptr;
    if (l) {
      engine::Point2D foot;
      float along = 0.0f, offset = 0.0f;
      engine::projectPointOnSegment(corner, engine::straightSegment(l->start, l->end), foot, along, offset);
      // A neighbour counts only if it passes near the corner: with a caliper of 0.5 the offset may
      // be at most 2.5.
      if (std::fabs(offset) > 3.0f * b + 1.0f) l = nullptr;
    }
    Face* o = l ? (l->face1 == fg ? l->face2 : l->face1) : nullptr;
    if (l && (!o || !o->outline)) continue;

    // The frame: origin at the corner, x along d; mirrored when the flap
    // lies below its x axis.
    engine::Transform2D t;
    // Turning the fold's direction onto the x axis comes first; the shift by the corner's image
    // then puts the corner at the origin.
    engine::rotationAboutPoint(-std::atan2(d.y, d.x), 1.0f, corner, t);
    engine::Point2D image;
    engine::transformPoint(corner, t, image);
    t.ox -= image.x;
    t.oy -= image.y;
    engine::BoundingBox box;
    engine::transformedListBox(fg->outline, t, &box);
    bool mirrored = false;
    // Negating the y row brings the flap above the axis, so one construction serves both hands.
    // The box is measured again because the lines below use its new top.
    if ((box.ymin + box.ymax) / 2.0f < 0.0f) {
      t.c = -t.c;
      t.d = -t.d;
      t.oy = -t.oy;
      mirrored = true;
      engine::transformedListBox(fg->outline, t, &box);
    }

    const float a = std::min(0.6f * b, 1.0f);
    // The trial line rises at 45 degrees from just beside the corner: with caliper 0.5 and xmax
    // 40, a is 0.3 and the line runs from (-0.3, 0.3) to (40.5, 41.1), 40.8 each way.
    engine::Point2D s{-a, a};
    engine::Point2D e{b + box.xmax, b + box.xmax + 2.0f * a};
    engine::SegmentGeom reference =
        engine::straightSegment({(box.xmin + box.xmax) / 2.0f, box.ymax},
                                {0.15f * box.xmin + 0.85f * box.xmax, b + box.xmax + 2.0f * a});
    const float referenceLength = engine::pointDistance(reference.start, reference.end);

    engine::ItemListPtr w = copyInto(fg->outline, t);
    engine::ItemListPtr v;
    bool crosses = false;
    if (!l) {
      // The crossing test runs first and trims s and e to the outline; an outside flap is then
      // refused all the same.
      crosses = crossOutline(w.get(), &s, &e) && group->qFlapOutside == 0;
    } else {
      v = copyInto(o->outline, t);
      crosses = crossOutline(v.get(), &s, &e);
    }
    if (!crosses) continue;
    engine::Point2D sDesign, eDesign;
    engine::untransformPoint(s, t, sDesign);
    engine::untransformPoint(e, t, eDesign);
    // Mirroring reverses the sense of the line, so the ends are exchanged to keep the fold's two
    // sides as they were.
    if (mirrored) std::swap(sDesign, eDesign);

    if (!l) {
      // The copied outline is opened at s and then cut at e; v takes the part beyond the bend line
      // and w keeps the rest.
      engine::splitListAtNearestPoint(s, w.head());
      v = engine::splitListAtPoint(e, w.head());
    }

    // How far the part beyond the bend line reaches past the reference.
    float reach = kFarJ;
    float k = 0.0f;
    for (const engine::Item* item = v.get(); item; item = item->next) {
      if (item->kind != engine::ItemKind::Line) continue;
      const engine::Point2D q = endPoint(item);
      engine::Point2D foot;
      float along = 0.0f, h = 0.0f;
      engine::projectPointOnSegment(q, reference, foot, along, h);
      // Points beside the first half of the reference lose the distance they fall short of its
      // middle: with a length of 20 and a point at 4, the reach drops by 6.
      if (along < referenceLength / 2.0f) h -= referenceLength / 2.0f - along;
      if (h > reach) {
        reach = h;
        // The angle is measured from the y axis at the farthest reaching point: (10, 30) gives
        // about 18.4 degrees and passes, while (30, 30) gives 45 and is refused below.
        k = std::atan2(q.x, q.y) * kDegreesPerRadian;
      }
    }
    // Until here only copies were changed, so a refused corner leaves the design's outlines as
    // they were.
    if (k >= kMaxBendAngle || reach <= kMinBendReach) continue;
    entry.trayBendAngle = std::min(entry.trayBendAngle, k);

    // The same line is made in both directions because each part needs its own closing edge, and
    // the two parts run along the bend in opposite senses.
    engine::ItemListPtr bendLine(engine::makeLine(s, e));
    bendLine->typeCode = kTrayBendLineType;
    engine::ItemListPtr reversed(engine::makeLine(e, s));
    reversed->typeCode = kTrayBendLineType;
    float depth = 0.0f;
    for (const engine::Item* item = v.get(); item; item = item->next) {
      if (item->kind != engine::ItemKind::Line) continue;
      for (engine::Point2D q : {static_cast<const engine::LineItem*>(item)->geometry.start, endPoint(item)}) {
        engine::Point2D nearest;
        float along = 0.0f, distance = 0.0f;
        // The depth is the largest distance of a line's end from the bend. It is measured while
        // this function still owns the bend line, before the line is handed to an outline.
        engine::nearestPointOnItem(q, *bendLine, &nearest, &along, &distance);
        depth = std::max(depth, distance);
      }
    }

    Face* bendFace = nullptr;
    if (!l) {
      // Ownership of the closing edges passes to the lists here, before both lists are turned back
      // into design coordinates.
      engine::appendItem(w.head(), reversed.release());
      engine::appendItem(v.head(), bendLine.release());
      engine::untransformLines(t, w.get());
      engine::untransformLines(t, v.get());
      if (fg->outlineSection) {
        engine::clearItemNode(fg->outlineSection);
        fg->outline = nullptr;
        if (engine::insertNumberedItems(workspace, std::move(w), fg->outlineSection, kTrayFlapNumberBase)) {
          engine::collectItemNodes(fg->outlineSection, &fg->outline);
        } else {
          fg->outline = w.release();
        }
      } else {
        engine::Item* old = fg->outline;
        fg->outline = w.release();
        // Faces of the copies shared the outline replaced here.
        for (SceneDesign* c = scene ? scene->designs : nullptr; c; c = c->nextDesign)
          for (Face* f = c->faces; c != design && f; f = f->nextFace)
            if (f->outline == old) f->outline = fg->outline;
        // The old outline may be freed only now that the copies sharing it point to the new one.
        engine::freeItemList(&old);
      }
      engine::freeItemList(&fg->innerItems);
      bendFace = makeBendFace(workspace, design, v.release());
      Fold* last = design->folds;
      while (last && last->nextFold) last = last->nextFold;
      makeBendFold(workspace, design, fg, bendFace, sDesign, eDesign, last, kTrayBendLineType);
      // Counts only bends cut here; a neighbouring face taken over fills a slot without raising
      // it.
      ++made;
    } else {
      bendFace = o;
    }
    entry.bendFaces[slot++] = bendFace;

    countFoldsAndFaces(design);
    ensureCurveParams(bendFace);
    // Both curve parts scale with the depth: a depth of 20 gives 1.2 and 5.
    bendFace->curveParams->part1End = 0.06f * depth;
    bendFace->curveParams->part2End = 0.25f * depth;

    for (SceneDesign* c = scene ? scene->designs : nullptr; c; c = c->nextDesign) {
      if (!sameMaster(c, design)) continue;
      // Counts and section bindings are renewed for the design itself too, before its copies look
      // for their own counterpart of the bend face.
      countFoldsAndFaces(c);
      if (c->section) bindFaceSections(workspace, c);
      if (c == design) continue;
      // The counterpart is found through the outline section; without one, the copy gets no bend
      // data.
      Face* own = bendFace->outlineSection ? findNearestSection(bendFace, c->faces) : nullptr;
      if (!own) continue;
      ensureCurveParams(own);
      own->curveParams->part1End = bendFace->curveParams->part1End;
      own->curveParams->part2End = bendFace->curveParams->part2End;
      if (FiveFoldClosureData* other = c->fiveFoldClosure) {
        other->closures[closureIndex].trayBendAngle = entry.trayBendAngle;
        // The slot was already advanced when the face was stored, hence the step back.
        other->closures[closureIndex].bendFaces[slot - 1] = own;
      }
    }
  }

  for (SceneDesign* c = scene ? scene->designs : nullptr; c; c = c->nextDesign)
    if (sameMaster(c, design)) invalidateDesignDisplay(workspace, c);
  freeCopiesDisplayData(workspace, design);
  // Left untouched when no bend was cut, even if neighbouring faces were taken over.
  if (made > 0) entry.trayBendsDone = static_cast<uint32_t>(made);

  for (SceneDesign* c = scene ? scene->designs : nullptr; c; c = c->nextDesign) {
    if (!sameMaster(c, design)) continue;
    for (FoldGroup* g = c->foldGroups; g; g = g->next) {
      if (g->kind != 6 && g->kind != 8 && g->kind != 13) continue;
      // Group entries are replaced by the nearest match among the copy's own faces and folds, so
      // that groups follow the changed lists. Faces without an outline section cannot be matched
      // this way and stay.
      for (int32_t k = 0; k < std::clamp(g->faceCount, 0, kFoldGroupSlots); ++k)
        if (g->faces[k] && g->faces[k]->outlineSection)
          g->faces[k] = findNearestSection(g->faces[k], c->faces);
      for (int32_t k = 0; k < std::clamp(g->foldCount, 0, kFoldGroupSlots); ++k)
        if (g->folds[k]) g->folds[k] = findNearestFold(c, g->folds[k]);
    }
  }
}

}  // namespace fold
