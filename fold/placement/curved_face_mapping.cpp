/*
 * Maps a point of a flat face to its place and normal on the bent face in 3D. Requests pass
 * through layers: the smoothing one blends two ordinary mappings in a strip along a seam and
 * otherwise hands the point on; the ordinary one tries the style hook, then takes either the bend
 * mapping or the ribs. The rib mapping chooses a curve entry, finds two ribs by the point, places
 * it on each in 3D and blends the results. Design and face are only read.
 */
#include "fold/placement/curved_face_mapping.h"

#include <cmath>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loop_queries.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/placement/solver_geometry.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

using engine::Point2D;
using engine::Point3D;

namespace {

constexpr float kRibNear = engine::kPointTolerance;

int32_t listedIndex(const FaceCurveData& curve, const Fold* fold) {
  if (!fold || !curve.folds) return -1;
  for (int32_t i = 0; i < curve.foldCount; ++i)
    if (curve.folds[i] == fold) return i;
  return -1;
}

// A rib's 2D line and where a point lies against it.
struct RibSide {
  float offset = 0.0f;  // signed, left of the rib positive
  float along = 0.0f;   // from its start
  float length = 0.0f;
};

// For a rib from (0,0) to (10,0) the point (3,2) has offset 2 and along 3. A rib without length
// has no sides: offset is then the plain distance, never negative, and along stays 0.
RibSide sideOfRib(const Rib& rib, Point2D p) {
  RibSide s;
  const float dx = rib.segment.end.x - rib.segment.start.x;
  const float dy = rib.segment.end.y - rib.segment.start.y;
  s.length = std::sqrt(dx * dx + dy * dy);
  const float qx = p.x - rib.segment.start.x;
  const float qy = p.y - rib.segment.start.y;
  if (s.length < 1e-7f) {
    s.offset = std::sqrt(qx * qx + qy * qy);
    return s;
  }
  const float ux = dx / s.length, uy = dy / s.length;
  s.offset = ux * qy - uy * qx;
  s.along = ux * qx + uy * qy;
  return s;
}

float distanceToRib(const Rib& rib, Point2D p) {
  const RibSide s = sideOfRib(rib, p);
  // Past an end the overshoot counts as well: on a rib from (0,0) to (10,0) the point (13,4) has
  // offset 4 and overshoot 3, so its distance is 5.
  const float beyond = s.along < 0.0f ? -s.along : (s.along > s.length ? s.along - s.length : 0.0f);
  return std::sqrt(s.offset * s.offset + beyond * beyond);
}

// A point of a rib in 3D: where the rib starts and the 3D direction of the
// rib (unit), its 3D length, and the point a share of the way along it.
struct RibImage {
  Point3D base;
  Point3D direction;
  float length3D = 0.0f;
  Point3D point;
};

RibImage imageOnRib(const SceneDesign* design, const Face* face, const CurveEntry& entry, int32_t foldIndex,
                    int32_t secondIndex, int32_t ribIndex, float fraction) {
  const Rib& rib = entry.ribs[ribIndex];
  RibImage image;
  Point3D reach;
  // With the fraction 1 a rib reaching a far bend point gives that point; a
  // one-sided rib gives the point a unit along its direction.
  mapRibPoint(design, face, foldIndex, secondIndex, entry.ribs, 1.0f, ribIndex, &image.base, &reach);
  const bool twoSided = rib.end && secondIndex >= 0 && !hookIsClosureHingeFace(design, face);
  const Point3D span = reach - image.base;
  const float ribLength =
      rib.segment.length > 0.0f ? rib.segment.length : sideOfRib(rib, rib.segment.end).length;
  // Only a two-sided rib can change its length in 3D; for a one-sided one span merely gives the
  // direction, so the flat length is used.
  image.length3D = twoSided ? length(span) : ribLength;
  image.direction = engine::normalizedCopy3D(span);
  // A one-sided rib keeps the board's length: the share of the way is
  // measured along its unit direction.
  image.point = image.base + (twoSided ? fraction : fraction * ribLength) * span;
  return image;
}

float shareAlong(const RibSide& s) {
  // The share is not limited to 0 to 1: 12 along a rib 10 long gives 1.2, and the rib is continued
  // in 3D past its end.
  return s.length < kRibNear ? 0.0f : s.along / s.length;
}

// The entry of the curve data that maps the point; the entry without bend
// end A that also holds the point on its outline, when there is one, goes to
// seamPartner.
int32_t chooseEntry(const FaceCurveData& curve, Point2D p, int32_t* seamPartner) {
  *seamPartner = -1;
  const int32_t n = std::min<int32_t>(curve.entryCount, kMaxCurveEntries);
  if (n == 1) return 0;
  int32_t boundary = -1;
  for (int32_t i = 0; i < n; ++i) {
    const CurveEntry& e = curve.entries[i];
    if (p.x < e.box.xmin - engine::kPointTolerance || p.x > e.box.xmax + engine::kPointTolerance ||
        p.y < e.box.ymin - engine::kPointTolerance || p.y > e.box.ymax + engine::kPointTolerance)
      continue;
    const int16_t where = e.outline.tree()
                              ? engine::classifyPointInSectionTol(p, e.outline.tree(), engine::kPointTolerance)
                              : engine::classifyPointInList(p, e.outline.list(), engine::kPointTolerance);
    // An entry holding the point inside settles the choice at once. One with the point on its
    // outline is only remembered, since a later entry may still hold it inside; the first such
    // entry wins.
    if (where == 1) return i;
    if (where != 0) continue;
    if (boundary < 0)
      boundary = i;
    else if (!e.endA)
      *seamPartner = i;
  }
  if (boundary >= 0) return boundary;
  int32_t best = -1;
  float bestDistance = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const CurveEntry& e = curve.entries[i];
    // No entry holds the point, so the nearest is taken. The 0.01 added to entries without bend
    // end A lets one with it win when both are about equally near.
    const float d = engine::distanceToList(p, e.outline.list()) + (e.endA ? 0.0f : 0.01f);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The two ribs that bracket the point (h the one it is measured from).
void bracketRibs(const CurveEntry& entry, Point2D p, int32_t* h, int32_t* i) {
  const int32_t count = entry.ribCount;
  const int32_t last = count - 1;
  if (!entry.endA) {
    *h = 0;
    *i = 1;
    return;
  }
  const float w0 = sideOfRib(entry.ribs[0], p).offset;
  const float wl = sideOfRib(entry.ribs[last], p).offset;
  if (w0 * wl >= -0.00001f) {
    // Not between the first and the last rib: the end rib it belongs to and
    // its neighbour.
    const float d0 = distanceToRib(entry.ribs[0], p);
    const float dl = distanceToRib(entry.ribs[last], p);
    bool first;
    // Where both end ribs are within 0.1, as where ribs run together, the distances say little, so
    // the rib whose line passes nearer the point is taken.
    if (d0 > 0.1f || dl > 0.1f)
      first = d0 < dl;
    else
      first = std::fabs(wl) > std::fabs(w0);
    *h = first ? 0 : last;
    *i = first ? 1 : last - 1;
    return;
  }
  // A first guess as if the ribs were evenly spaced: offsets of -3 and 7 with 11 ribs give 3 * 11
  // / 10, so rib 3. The walk below corrects it.
  int32_t k = static_cast<int32_t>(std::fabs(w0) * static_cast<float>(count) /
                                   std::max(engine::kPointTolerance, std::fabs(wl - w0)));
  k = std::min(std::max(k, 0), last);
  float wk = sideOfRib(entry.ribs[k], p).offset;
  // The side changes towards the last rib when this rib and the last lie on
  // opposite sides of the point.
  const int32_t step = wk * wl < 0.0f ? 1 : -1;
  for (int32_t walked = 0; walked <= count; ++walked) {
    int32_t next = k + step;
    if (next < 0 || next > last) next = k - step;
    const float wn = sideOfRib(entry.ribs[next], p).offset;
    // The pair is found when the point lies between the two ribs or almost on one of them. next
    // equals k - step only when the walk has just turned back at an end rib, and it must stop
    // there too.
    if (wn * wk <= 0.0f || std::fabs(wk) < kRibNear || std::fabs(wn) < kRibNear || next == k - step) {
      *h = k;
      *i = next;
      return;
    }
    k = next;
    wk = wn;
  }
  *h = k;
  *i = k > 0 ? k - 1 : 1;
}

bool mapThroughRibs(const SceneDesign* design, const Face* face, Point2D p, Point3D* point, Point3D* normal) {
  const FaceCurveData& curve = *face->curveData;
  int32_t seamPartner = -1;
  const int32_t chosen = chooseEntry(curve, p, &seamPartner);
  if (chosen < 0) return false;
  const CurveEntry& entry = curve.entries[chosen];
  if (entry.ribCount < 2 || !entry.ribs || !curve.folds || !curve.foldFrames || curve.foldCount <= 0)
    return false;
  const int32_t foldIndex = listedIndex(curve, entry.foldA);
  foldCheck(foldIndex < 0, "curvmap");
  const Fold* reference = entry.hingeFold ? entry.hingeFold : entry.foldB;
  // This may be -1 when the entry has no such fold or it is not listed; imageOnRib then treats the
  // ribs as one-sided.
  const int32_t secondIndex = listedIndex(curve, reference);

  int32_t h = 0, i = 1;
  bracketRibs(entry, p, &h, &i);
  RibSide sh = sideOfRib(entry.ribs[h], p);
  RibSide si = sideOfRib(entry.ribs[i], p);
  float s;
  if (std::fabs(sh.offset) > kRibNear && std::fabs(si.offset) > kRibNear && sh.offset * si.offset > 0.0f) {
    // Beyond the last rib: measured from the nearer rib along the line
    // between the two ribs' middles.
    if (std::fabs(si.offset) < std::fabs(sh.offset)) {
      std::swap(h, i);
      std::swap(sh, si);
    }
    const engine::SegmentGeom& a = entry.ribs[h].segment;
    const engine::SegmentGeom& b = entry.ribs[i].segment;
    const Point2D ma = engine::midPoint(a.start, a.end);
    const Point2D mb = engine::midPoint(b.start, b.end);
    float mx = mb.x - ma.x, my = mb.y - ma.y;
    const float ml = std::sqrt(mx * mx + my * my);
    if (ml > 1e-7f) {
      mx /= ml;
      my /= ml;
    }
    const float oh = (p.x - ma.x) * mx + (p.y - ma.y) * my;
    const float oi = (p.x - mb.x) * mx + (p.y - mb.y) * my;
    // s is negative here, so the blend continues past rib h. With the middles 10 apart and the
    // point 2 beyond the one of h, oh is -2, oi is -12 and s is -0.2: the weights are 1.2 and
    // -0.2.
    s = -std::fabs(oh) / std::max(engine::kPointTolerance, std::fabs(oh - oi));
  } else {
    // The nearer rib weighs more: offsets of 1 from h and 3 from i give s = 0.25, so h counts
    // 0.75.
    s = std::fabs(sh.offset) / std::max(engine::kPointTolerance, std::fabs(sh.offset) + std::fabs(si.offset));
  }
  const float weightH = 1.0f - s;
  const float weightI = s;
  const RibImage ih = imageOnRib(design, face, entry, foldIndex, secondIndex, h, shareAlong(sh));
  const RibImage ii = imageOnRib(design, face, entry, foldIndex, secondIndex, i, shareAlong(si));
  const Point3D mapped = (ih.point * weightH) + weightI * ii.point;

  const Point3D& ref = curve.referenceNormal;
  Point3D n;
  if (seamPartner >= 0 && curve.entries[seamPartner].closedA && curve.entries[seamPartner].ribCount >= 2 &&
      listedIndex(curve, curve.entries[seamPartner].foldA) >= 0) {
    const CurveEntry& partner = curve.entries[seamPartner];
    const int32_t pa = listedIndex(curve, partner.foldA);
    const Fold* pr = partner.hingeFold ? partner.hingeFold : partner.foldB;
    const int32_t pb = listedIndex(curve, pr);
    const RibImage r0 = imageOnRib(design, face, partner, pa, pb, 0, 1.0f);
    const RibImage r1 = imageOnRib(design, face, partner, pa, pb, 1, 1.0f);
    n = engine::normalizedCopy3D(cross(r0.direction, r1.direction));
  } else {
    Point3D d = engine::normalizedCopy3D(ii.point - ih.point);
    // The rib on the other side of h from i: h = 3 and i = 4 give 2. Close to h the direction from
    // that rib to h replaces the one from h to i; both run the same way, so d keeps its sense.
    const int32_t behind = 2 * h - i;
    if (weightH > 0.9f && entry.endA && behind >= 0 && behind < entry.ribCount) {
      const RibImage ib = imageOnRib(design, face, entry, foldIndex, secondIndex, behind,
                                     shareAlong(sideOfRib(entry.ribs[behind], p)));
      d = engine::normalizedCopy3D(ih.point - ib.point);
    }
    // Without a reference normal to turn them by, the normals of one entry
    // agree when the blend direction runs the way the ribs are numbered.
    if (dot(ref, ref) <= 0.0f &&
        (behind >= 0 && behind < entry.ribCount && weightH > 0.9f && entry.endA ? behind > h : h > i))
      d = d * -1.0f;
    Point3D nh = engine::normalizedCopy3D(cross(d, ih.direction));
    Point3D ni = engine::normalizedCopy3D(cross(d, ii.direction));
    // A reference normal that is zero or square to nh cannot choose a side, so ni is only turned
    // to agree with nh, which keeps the two from cancelling in the blend.
    if (std::fabs(dot(ref, nh)) < 0.00001f) {
      if (dot(ni, nh) < 0.0f) ni = ni * -1.0f;
    } else {
      if (dot(nh, ref) < 0.0f) nh = nh * -1.0f;
      if (dot(ni, ref) < 0.0f) ni = ni * -1.0f;
    }
    // A rib much shorter in 3D gives a poor direction, so the longer one's normal is taken alone:
    // lengths 2 and 10 use ni, since 2 is below 3. When the two image points nearly coincide, d
    // means nothing and the normal comes from the two rib directions.
    if (length(ih.point - ii.point) > 0.01f) {
      if (ih.length3D < 0.3f * ii.length3D)
        n = ni;
      else if (ii.length3D < 0.3f * ih.length3D)
        n = nh;
      else
        n = engine::normalizedCopy3D((nh * weightH) + weightI * ni);
    } else {
      n = engine::normalizedCopy3D(cross(ii.direction, ih.direction));
    }
  }
  if (dot(n, ref) < 0.0f) n = n * -1.0f;
  if (point) *point = mapped;
  if (normal) *normal = n;
  return true;
}

}  // namespace

bool mapCurvedFacePoint(const SceneDesign* design, const Face* face, float u, float v, Point3D* point,
                        Point3D* normal) {
  if (!face) return false;
  // The hook may decline the point; the curve data below then decides, and a face without entries
  // gives false.
  if (face->curved > 0) {
    float p[3], n[3];
    if (hookMapStyleCurvedFacePoint(design, face, u, v, p, n)) {
      if (point) *point = Point3D{p[0], p[1], p[2]};
      if (normal) *normal = Point3D{n[0], n[1], n[2]};
      return true;
    }
  }
  const FaceCurveData* curve = face->curveData;
  if (!curve || curve->entryCount <= 0) return false;
  // A face that is one entry bent over its curve parameters rolls over them.
  if (curve->singleEntry && face->curveParams) return mapBendFacePoint(design, face, {u, v}, point, normal);
  return mapThroughRibs(design, face, {u, v}, point, normal);
}

bool mapCurvedFacePointSmooth(const SceneDesign* design, const Face* face, float u, float v, Point3D* point,
                              Point3D* normal) {
  if (!face) return false;
  if (face->kind == kSubFace) {
    const Face* parent = getParentFace(design, face);
    // From here on face is the parent, so the seams and every mapping below, fallbacks included,
    // are the parent's.
    if (parent) face = parent;
  }
  const FaceCurveData* curve = face->curveData;
  if (!curve || curve->seamCount <= 0) return mapCurvedFacePoint(design, face, u, v, point, normal);
  const float caliper = design ? design->caliper : 0.0f;
  // Half the width of the blended strip: 5 for a caliper of 0.5, and never less than 2 before the
  // narrowing below.
  float band = 10.0f * std::max(0.2f, caliper);
  const Point2D p{u, v};
  int32_t nearest = -1;
  float nearestDistance = band;
  for (int32_t k = 0; k < curve->seamCount && k < kMaxCurveSeams; ++k) {
    const CurveSeam& seam = curve->seams[k];
    Rib line;
    line.segment.start = seam.start;
    line.segment.end = seam.end;
    const float d = distanceToRib(line, p);
    if (d < nearestDistance) {
      nearest = k;
      nearestDistance = d;
    }
  }
  if (nearest < 0) return mapCurvedFacePoint(design, face, u, v, point, normal);
  const CurveSeam& seam = curve->seams[nearest];
  Rib line;
  line.segment.start = seam.start;
  line.segment.end = seam.end;
  const RibSide side = sideOfRib(line, p);
  if (side.length < 1e-7f) return mapCurvedFacePoint(design, face, u, v, point, normal);
  const bool nearStart = side.along <= side.length / 2.0f;
  const int16_t endKind = nearStart ? seam.startKind : seam.endKind;
  const float toEnd = std::fabs(nearStart ? side.along : side.length - side.along);
  // Towards an end of this kind the strip narrows to nothing: 3 from the end it is at most 1.5 to
  // each side. The point may now lie outside it, so the distance is tested again.
  if (endKind == 2 && band > toEnd / 2.0f) band = toEnd / 2.0f;
  if (nearestDistance > band || band < 1e-6f) return mapCurvedFacePoint(design, face, u, v, point, normal);
  const float tx = (seam.end.x - seam.start.x) / side.length;
  const float ty = (seam.end.y - seam.start.y) / side.length;
  const Point2D across{-ty, tx};
  // across points to the side where offset is positive, so taking the offset back along it lands
  // on the seam line.
  const Point2D foot{p.x - side.offset * across.x, p.y - side.offset * across.y};
  Point3D a, na, b, nb;
  if (!mapCurvedFacePoint(design, face, foot.x - band * across.x, foot.y - band * across.y, &a, &na) ||
      !mapCurvedFacePoint(design, face, foot.x + band * across.x, foot.y + band * across.y, &b, &nb))
    return mapCurvedFacePoint(design, face, u, v, point, normal);
  const Point3D gap = b - a;
  if (length(gap) > 0.2f * band) {
    // The dot product is the sine of the angle between the line from a to b and the surface at a.
    // Below 0.02 radians, a little over 1 degree, the ordinary mapping is kept. The min stops
    // rounding from passing asin a value above 1.
    const float leaves = std::asin(std::min(1.0f, std::fabs(dot(engine::normalizedCopy3D(gap), na))));
    if (leaves > 0.02f) {
      // t runs from 0 at offset -band through 0.5 on the seam to 1 at +band. At either edge the
      // blend gives a or b itself, which are ordinary mappings, so the strip joins the surface
      // beside it without a step.
      const float t = (side.offset + band) / (2.0f * band);
      if (point) *point = a + t * gap;
      if (normal) *normal = engine::normalizedCopy3D((na * (1.0f - t)) + t * nb);
      return true;
    }
  }
  return mapCurvedFacePoint(design, face, u, v, point, normal);
}

}  // namespace fold
