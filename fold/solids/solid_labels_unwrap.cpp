/*
 * Gives points of a lofted body label coordinates by measuring along its stacked rings.
 * computeUnwrapHeights has to run first: it stores circumference, seam index and surface height in
 * the sections, and the later lookups only read them. A lookup finds the sections just below and
 * above a height and blends their values linearly; for u it first measures the arc position on
 * both rings. The section list is taken to run from the bottom up, each ring being a block of
 * loftVertices that begins at firstVertex.
 */
#include "fold/solids/solid_labels_unwrap.h"

#include <cmath>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/sections/section_tree.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"

namespace fold {
namespace {

// Heights closer than this count as one level, and a ring shorter than this as having no length,
// which keeps the divisions below away from zero.
constexpr float kUnwrapNear = engine::kPointTolerance;

const engine::Point3D& unwrapRingPoint(const SolidModel& model, const SolidSection& section, int32_t k) {
  return model.loftVertices[section.firstVertex + k];
}

// The modulo closes the ring, so the edge from the last point back to point 0 counts too; a single
// point gives 0.
float unwrapRingLength(const SolidModel& model, const SolidSection& section) {
  const int32_t c = section.pointCount;
  float sum = 0.0f;
  for (int32_t k = 0; k < c; ++k)
    sum += engine::length(unwrapRingPoint(model, section, k) - unwrapRingPoint(model, section, (k + 1) % c));
  return sum;
}

// The offset of p from a along the unit direction a -> b (0 when a and b
// coincide).
float unwrapOffsetAlong(const engine::Point3D& a, const engine::Point3D& b, const engine::Point3D& p) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (len <= 0.0f) return 0.0f;
  return ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / len;
}

// The section at which the walk up the body starts: past a flat bottom of
// sections that follow each other within the tolerance.
const SolidSection* firstSectionAboveFlatBottom(const SolidModel& model) {
  const SolidSection* s = model.sections;
  // With heights 0, 0, 5 the walk starts at the second section, so the inner ring of a flat bottom
  // is not picked for points on the wall.
  if (!s || !s->next || std::fabs(s->next->height - s->height) >= kUnwrapNear) return s;
  while (s->next && std::fabs(s->next->height - s->height) < kUnwrapNear) s = s->next;
  return s;
}

// The sections below and above height z, among those that do not drop
// below their predecessor; either may be null when z lies outside.
void unwrapSectionsAround(const SolidModel& model, float z, const SolidSection** lower,
                          const SolidSection** upper) {
  *lower = nullptr;
  *upper = nullptr;
  const SolidSection* previous = nullptr;
  for (const SolidSection* s = firstSectionAboveFlatBottom(model); s; previous = s, s = s->next) {
    // The comparison is with the direct predecessor, even a skipped one: of heights 0, 10, 8, 9
    // only the 8 is left out.
    if (previous && s->height < previous->height - kUnwrapNear) continue;
    // At a height that equals a section's, both pointers end on that same section and the span is
    // zero.
    if (s->height <= z && (!*lower || s->height > (*lower)->height)) *lower = s;
    if (s->height >= z && (!*upper || s->height < (*upper)->height)) *upper = s;
  }
  // Beyond either end the one section found serves as both, which clamps the result to it. Both
  // stay null only without sections.
  if (!*lower) *lower = *upper;
  if (!*upper) *upper = *lower;
}

}  // namespace

int32_t seamPoint(const SolidModel& model, const SolidSection& section) {
  const int32_t c = section.pointCount;
  if (c <= 0 || !model.loftVertices) return 0;
  float ymin = unwrapRingPoint(model, section, 0).y, ymax = ymin;
  for (int32_t k = 1; k < c; ++k) {
    ymin = std::fmin(ymin, unwrapRingPoint(model, section, k).y);
    ymax = std::fmax(ymax, unwrapRingPoint(model, section, k).y);
  }
  const float middle = 0.5f * (ymin + ymax);
  int32_t best = -1;
  for (int32_t k = 0; k < c; ++k) {
    const engine::Point3D& p = unwrapRingPoint(model, section, k);
    // The test is strict, so a ring whose points all share one y has no candidate and falls back
    // to index 0.
    if (p.y >= middle) continue;
    if (best < 0 || std::fabs(p.x) < std::fabs(unwrapRingPoint(model, section, best).x)) best = k;
  }
  return best < 0 ? 0 : best;
}

void computeUnwrapHeights(SolidModel* model, const SolidLabel& label) {
  if (!model || !model->sections || !model->loftVertices) return;
  for (SolidSection* s = model->sections; s; s = s->next) {
    // ringArcPosition relies on both of these values, so they are filled for all sections before
    // any height is worked out.
    s->circumference = s->pointCount > 0 ? unwrapRingLength(*model, *s) : 0.0f;
    s->seamPoint = seamPoint(*model, *s);
  }
  // The tangent of 25 degrees, about 0.466: the radius change per unit of height that is still
  // treated as straight.
  const float slope = std::tan(25.0f * 0.01745329f);
  model->sections->unwrapHeight = 0.0f;
  for (SolidSection* s = model->sections; s->next; s = s->next) {
    const float h = s->next->height - s->height;
    // Circumference over 6.283 is a radius. For h = 10 a radius change of 3 gives k = -1.66 and
    // the step stays 10; a change of 8 gives k = 3.34 and the step becomes 10.54. A drop in height
    // makes k positive, so unwrapHeight still does not fall.
    const float k = std::fabs(s->next->circumference - s->circumference) / 6.283f - h * slope;
    s->next->unwrapHeight = s->unwrapHeight + (k <= 0.0f ? h : std::sqrt(k * k + h * h));
  }
  // Anchor at the band the label's centre lies deepest in.
  if (label.section && !engine::boxIsVoid(label.section->box)) {
    const float t = 0.5f * (label.section->box.ymin + label.section->box.ymax);
    const SolidSection* band = nullptr;
    float depth = 0.0f;
    for (const SolidSection* s = model->sections; s->next; s = s->next) {
      // The distance to the nearer end of the band, negative outside it. For a centre at 15 the
      // band 0 to 10 gives -5 and the band 10 to 40 gives 5, so the second wins; a centre off the
      // body still gets the nearest band.
      const float d = std::fmin(s->next->height - t, t - s->height);
      if (!band || d > depth) {
        band = s;
        depth = d;
      }
    }
    if (band) {
      // One shift for all sections keeps their spacing and makes the band's lower section read its
      // plain height.
      const float f = band->height - band->unwrapHeight;
      for (SolidSection* s = model->sections; s; s = s->next) s->unwrapHeight += f;
    }
  }
  SolidSection* first = model->sections;
  // A flat end would otherwise add its change of radius to v; the outermost section takes its
  // neighbour's value instead, here and at the top.
  if (first->next && first->next->height - first->height < kUnwrapNear)
    first->unwrapHeight = first->next->unwrapHeight;
  SolidSection* belowLast = nullptr;
  for (SolidSection* s = model->sections; s->next; s = s->next) belowLast = s;
  if (belowLast && belowLast->next->height - belowLast->height < kUnwrapNear)
    belowLast->next->unwrapHeight = belowLast->unwrapHeight;
}

float ringArcPosition(const SolidModel& model, float labelWidth, const SolidSection& section,
                      const engine::Point3D& point) {
  const int32_t c = section.pointCount;
  if (c <= 1 || section.circumference < kUnwrapNear || !model.loftVertices) return 0.0f;
  int32_t k = 0;
  float best = 0.0f;
  for (int32_t i = 0; i < c; ++i) {
    const engine::Point3D& p = unwrapRingPoint(model, section, i);
    // z is left out because the point usually lies between two rings and is compared with each of
    // them in plan.
    const float d = std::fabs(p.x - point.x) + std::fabs(p.y - point.y);
    if (i == 0 || d < best) {
      best = d;
      k = i;
    }
  }
  const int32_t seam = section.seamPoint >= 0 && section.seamPoint < c ? section.seamPoint : 0;
  // Starting from the seam point's own x allows for a seam point that is not exactly at x = 0.
  float f = unwrapRingPoint(model, section, seam).x;
  for (int32_t i = seam; i != k; i = (i + 1) % c)
    f += engine::length(unwrapRingPoint(model, section, i) - unwrapRingPoint(model, section, (i + 1) % c));
  const engine::Point3D& at = unwrapRingPoint(model, section, k);
  // The ring lies at one height: measure the offsets in its plane.
  const engine::Point3D flat{point.x, point.y, at.z};
  // A negative offset means the point lies before ring point k, so it is measured back along the
  // previous edge.
  const float forward = unwrapOffsetAlong(at, unwrapRingPoint(model, section, (k + 1) % c), flat);
  if (forward >= 0.0f)
    f += forward;
  else
    f -= unwrapOffsetAlong(at, unwrapRingPoint(model, section, (k + c - 1) % c), flat);
  // On a ring of length 100 an arc of 70 becomes -30; with a label width of 200 that gives u =
  // -60.
  if (f > 0.5f * section.circumference) f -= section.circumference;
  return f * labelWidth / section.circumference;
}

float unwrapHeight(const SolidModel& model, float z) {
  const SolidSection *lower = nullptr, *upper = nullptr;
  unwrapSectionsAround(model, z, &lower, &upper);
  if (!lower) return z;
  const float span = upper->height - lower->height;
  if (span < kUnwrapNear) return lower->unwrapHeight;
  // Between heights 10 and 20 with surface heights 10 and 22, z = 15 gives a = 0.5 and v = 16.
  const float a = (z - lower->height) / span;
  return (1.0f - a) * lower->unwrapHeight + a * upper->unwrapHeight;
}

float unwrapPointOnModel(const SolidModel& model, float labelWidth, const engine::Point3D& vertex,
                         float coords[2]) {
  const SolidSection *lower = nullptr, *upper = nullptr;
  unwrapSectionsAround(model, vertex.z, &lower, &upper);
  // These values stand for a model without sections: no turn, and the plain height.
  float u = 0.0f, v = vertex.z;
  if (lower) {
    const float span = upper->height - lower->height;
    if (span >= kUnwrapNear) {
      const float a = (vertex.z - lower->height) / span;
      v = (1.0f - a) * lower->unwrapHeight + a * upper->unwrapHeight;
      u = (1.0f - a) * ringArcPosition(model, labelWidth, *lower, vertex) +
          a * ringArcPosition(model, labelWidth, *upper, vertex);
    } else {
      v = lower->unwrapHeight;
      // At a single level there is nothing to blend, so the ring with more points is used as the
      // finer outline; on a tie it is the lower one.
      const SolidSection* richer = upper->pointCount > lower->pointCount ? upper : lower;
      u = ringArcPosition(model, labelWidth, *richer, vertex);
    }
  }
  coords[0] = u;
  coords[1] = v;
  return u;
}

}  // namespace fold
