/*
 * Lays the mesh surface round a label out flat, so that mesh vertices get coordinates in the plane
 * of the label's outline. mapLabelOntoModel starts from the corners of one anchor polygon as a
 * closed boundary and calls growLabelMapping until a pass changes nothing. A pass tries to cross
 * the open boundary edges, places the far vertex of the triangle behind each in the plane and
 * pushes the boundary out to it while the triangle touches the label. The passes share the
 * boundary array and uvs, the samples kept per mesh vertex, which splitMeshByLabel receives once
 * growth is over.
 */
#include "fold/solids/solid_labels_growth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "fold/solids/solid_labels.h"
#include "fold/solids/solid_labels_mapping.h"
#include "fold/solids/solid_labels_pools.h"
#include "fold/solids/solid_labels_unwrap.h"

namespace fold {
namespace {

constexpr float kGrowNear = engine::kPointTolerance;
constexpr int kMaxGrowthPasses = 500;

// A vector shorter than this has no direction.
constexpr float kNoDirection = 1e-7f;

const float* meshVertex(const Mesh& mesh, int32_t i) {
  return mesh.vertices + 3 * static_cast<size_t>(i);
}
engine::Point3D meshPoint(const Mesh& mesh, int32_t i) {
  const float* v = meshVertex(mesh, i);
  return {v[0], v[1], v[2]};
}
float meshDistance(const Mesh& mesh, int32_t a, int32_t b) {
  return engine::length(meshPoint(mesh, a) - meshPoint(mesh, b));
}

// A mesh vertex can hold two samples, as happens where a label meets itself round the body; copy
// tells which one this entry uses.
engine::Point2D entryUv(const MappingEdge& e, const LabelUv* uvs) {
  const LabelUv& uv = uvs[e.vertex];
  return e.copy ? engine::Point2D{uv.u2, uv.v2} : engine::Point2D{uv.u, uv.v};
}

bool segmentsCross(engine::Point2D a, engine::Point2D b, engine::Point2D c, engine::Point2D d) {
  auto side = [](engine::Point2D p, engine::Point2D q, engine::Point2D r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Whether the triangle touches the label: a corner inside its outline, or
// an edge crossing one of its lines.
bool touchesLabel(const engine::Point2D t[3], const engine::Item* outline) {
  for (int k = 0; k < 3; ++k)
    if (engine::classifyPointInOutlines(t[k], outline, kGrowNear) <= 1) return true;
  for (const engine::Item* i = outline; i; i = i->next) {
    const engine::LineItem* line = engine::asLine(i);
    if (!line) continue;
    for (int k = 0; k < 3; ++k)
      if (segmentsCross(t[k], t[(k + 1) % 3], line->geometry.start, line->geometry.end)) return true;
  }
  return false;
}

// Whether the point lies strictly inside the closed polyline (beyond the
// tolerance from it).
bool insidePolyline(engine::Point2D p, const std::vector<engine::Point2D>& ring) {
  const size_t n = ring.size();
  if (n < 3) return false;
  int winding = 0;
  for (size_t i = 0; i < n; ++i) {
    const engine::Point2D s = ring[i], e = ring[(i + 1) % n];
    const float dx = e.x - s.x, dy = e.y - s.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - s.x) * dx + (p.y - s.y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    if (std::hypot(s.x + t * dx - p.x, s.y + t * dy - p.y) <= kGrowNear) return false;
    const float side = dx * (p.y - s.y) - (p.x - s.x) * dy;
    // An edge includes its lower end but not its upper one, so a corner level with p is counted
    // once. In the square (0,0), (4,0), (4,4), (0,4) the point (1,1) counts only the right edge,
    // with side = 12, and winding ends at 1.
    if (s.y <= p.y) {
      if (e.y > p.y && side > 0) ++winding;
    } else if (e.y <= p.y && side < 0) {
      --winding;
    }
  }
  return winding != 0;
}

// The full-wrap coordinates of a vertex, its u moved by the label's width
// when that brings it nearer the edge it is reached from.
engine::Point2D sleeveUv(const SolidModel& model, float width, const float* v, float nearU) {
  float uv[2];
  unwrapPointOnModel(model, width, {v[0], v[1], v[2]}, uv);
  // On a sleeve u repeats with the width. With width 100, a vertex unwrapped to u = 2 but reached
  // from u = 98 becomes 102, so its triangle does not stretch back across the whole label.
  float best = uv[0];
  for (float u : {uv[0] - width, uv[0] + width})
    if (std::fabs(u - nearU) < std::fabs(best - nearU)) best = u;
  return {best, uv[1]};
}

// Removes, while more than four entries remain, spikes (an entry whose two
// neighbours are one vertex) and entries where the boundary folds back on
// itself.
void cleanMappingBoundary(std::vector<MappingEdge>& b, const LabelUv* uvs) {
  bool changed = true;
  while (changed && b.size() > 4) {
    changed = false;
    const size_t n = b.size();
    for (size_t i = 0; i < n && b.size() > 4; ++i) {
      const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
      if (b[prev].vertex == b[next].vertex) {
        // The spike and one neighbour go.
        const size_t first = std::min(i, next), second = std::max(i, next);
        // This entry now leads to another vertex, so its edge opens again. It is reset before the
        // erasing shifts the indices, and the higher index is erased first for the same reason.
        b[prev].done = 0;
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(second));
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(first));
        changed = true;
        break;
      }
      const engine::Point2D p = entryUv(b[prev], uvs), m = entryUv(b[i], uvs), q = entryUv(b[next], uvs);
      // cross / len is the distance of m from the line p-q, and dot < 0 means the path turns back
      // at m: (0,0), (5,0), (3,0) gives -10 and m goes, while (0,0), (2,0), (5,0) gives 6 and m
      // stays.
      const float cross = (m.x - p.x) * (q.y - p.y) - (m.y - p.y) * (q.x - p.x);
      const float len = engine::hypotLength(q - p);
      const float dot = (m.x - p.x) * (q.x - m.x) + (m.y - p.y) * (q.y - m.y);
      if (len > 0 && std::fabs(cross) / len < kGrowNear && dot < 0) {
        b[prev].done = 0;
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
}

}  // namespace

// Runs one pass. New vertices are only noted in their edge and inserted after the loop, so indices
// and references into b hold while edges are tried. In opposite, a vertex index means found, -1
// closed, and -100 - j or -200 - j a pinch j entries behind or ahead. The result counts the
// changes; 0 ends the caller's loop.
int32_t growLabelMapping(engine::EngineContext*, SolidModel* model, const SolidLabel& label,
                         const engine::Item* outline, MappingEdge* boundary, int32_t capacity, int32_t* count,
                         LabelUv* uvs) {
  if (!model || !model->meshes || !count || *count < 3) return 0;
  const Mesh& mesh = *model->meshes;
  engine::BoundingBox box = engine::emptyBox();
  for (const engine::Item* i = outline; i; i = i->next)
    if (const engine::LineItem* line = engine::asLine(i)) {
      for (engine::Point2D p : {line->geometry.start, line->geometry.end}) {
        box.xmin = std::fmin(box.xmin, p.x);
        box.xmax = std::fmax(box.xmax, p.x);
        box.ymin = std::fmin(box.ymin, p.y);
        box.ymax = std::fmax(box.ymax, p.y);
      }
    }
  if (engine::boxIsVoid(box)) return 0;
  // For a label from -50 to 50 this is 35, so two samples of one vertex a whole width (100) apart,
  // on either side of the seam, do not count as a pinch.
  const float tolerance = 0.7f * box.xmax;
  const float width = box.xmax - box.xmin;
  const bool sleeve = label.placement == kLabelFullWrap;

  std::vector<MappingEdge> b(boundary, boundary + *count);
  const int32_t n = static_cast<int32_t>(b.size());
  std::vector<engine::Point2D> ring;
  for (const MappingEdge& e : b) ring.push_back(entryUv(e, uvs));

  int32_t changes = 0;
  int32_t widestPinch = -1, widestSpan = 0;
  for (int32_t i = 0; i < n; ++i) {
    MappingEdge& edge = b[static_cast<size_t>(i)];
    if (edge.done) continue;
    const MappingEdge& to = b[static_cast<size_t>((i + 1) % n)];
    auto close = [&] {
      edge.opposite = -1;
      edge.done = 1;
    };
    if (uvs[edge.vertex].stop || uvs[to.vertex].stop) {
      close();
      continue;
    }
    // The edge is asked for backwards, as a neighbour facing the same way runs it in the opposite
    // direction. The result is used as a vertex index, the neighbour's far corner.
    const int32_t f = triangleAcrossEdge(mesh, to.vertex, edge.vertex);
    if (f < 0) {
      close();
      continue;
    }
    const engine::Point2D pi = ring[static_cast<size_t>(i)], pj = ring[static_cast<size_t>((i + 1) % n)];
    engine::Point2D q;
    if (sleeve) {
      q = sleeveUv(*model, width, meshVertex(mesh, f), 0.5f * (pi.x + pj.x));
    } else {
      const float e = engine::hypotLength(pj - pi);
      if (e <= 0.0f) {
        close();
        continue;
      }
      // Unfolds the triangle into the plane from its side lengths in space. With pi = (0,0), pj =
      // (4,0), o = 3 and d = 5, t is 0 and h is 3, so q = (4,-3), outside a counterclockwise
      // boundary.
      const float o = meshDistance(mesh, f, to.vertex), d = meshDistance(mesh, f, edge.vertex);
      const float t = (e * e + o * o - d * d) / (2.0f * e);
      const float h2 = o * o - t * t;
      // The flat edge can differ in length from the one in space, which may leave h2 negative; a
      // height of at least 0.01 * o keeps the root real and the triangle from collapsing.
      const float h = o * o * 1e-4f > h2 ? 0.01f * o : std::sqrt(h2);
      // From entry i+1 towards entry i, and to the left of that direction.
      const float ux = (pi.x - pj.x) / e, uy = (pi.y - pj.y) / e;
      q = {pj.x + t * ux - h * uy, pj.y + t * uy + h * ux};
    }
    // A pinch: the vertex is already on the boundary close by.
    const int32_t reach = std::min(n / 4, 20);
    int32_t pinch = 0;
    for (int32_t j = 1; j <= reach && !pinch; ++j) {
      const MappingEdge& back = b[static_cast<size_t>((i - j + n) % n)];
      if (back.vertex == f && std::fabs(entryUv(back, uvs).x - q.x) < tolerance) pinch = -100 - j;
      const MappingEdge& ahead = b[static_cast<size_t>((i + j) % n)];
      if (!pinch && ahead.vertex == f && std::fabs(entryUv(ahead, uvs).x - q.x) < tolerance) pinch = -200 - j;
    }
    if (pinch) {
      edge.opposite = pinch;
      edge.done = 1;
      ++changes;
      const int32_t span = pinch <= -200 ? -200 - pinch : -100 - pinch;
      if (span > widestSpan) {
        widestSpan = span;
        widestPinch = i;
      }
      continue;
    }
    const engine::Point2D tri[3] = {pi, pj, q};
    const float vmin = std::min({pi.y, pj.y, q.y}), vmax = std::max({pi.y, pj.y, q.y});
    // The edge closes when the triangle has no extent in v, lies clear of the label, or would put
    // q into the area already mapped and so lay two parts of the surface over each other.
    if (vmax - vmin < kGrowNear || !touchesLabel(tri, outline) || insidePolyline(q, ring)) {
      close();
      continue;
    }
    edge.newCopy = addUvSample(q.x, q.y, tolerance, &uvs[f]);
    edge.opposite = f;
    edge.done = 1;
    ++changes;
    if (uvs[f].stop) {
      edge.opposite = -1;
      continue;
    }
    // A far vertex on a short edge is no base to go on from: with an edge of 1 and new sides of
    // 12.5 each, 25 exceeds 24. The vertex still joins the boundary, but the next pass closes the
    // edges at it.
    if (!sleeve &&
        engine::hypotLength(q - pi) + engine::hypotLength(pj - q) > 24.0f * engine::hypotLength(pj - pi))
      uvs[f].stop = 1;
  }

  // The new boundary: each new vertex after the entry whose edge found it;
  // the widest pinch cuts off the loop it encloses (the others are tried
  // again).
  std::vector<char> removed(b.size(), 0);
  int32_t joinedEntry = -1;  // starts the edge the pinch made
  if (widestPinch >= 0) {
    // For a pinch ahead, the entry is joined straight to the one j further on. For one behind, the
    // entry j back is joined to the next: with widestPinch = 10 and j = 2, entries 10 and 9 go and
    // 8 leads to 11.
    const int32_t code = b[static_cast<size_t>(widestPinch)].opposite;
    if (code <= -200) {
      const int32_t j = -200 - code;
      for (int32_t k = 1; k < j; ++k) removed[static_cast<size_t>((widestPinch + k) % n)] = 1;
      joinedEntry = widestPinch;
    } else {
      const int32_t j = -100 - code;
      for (int32_t k = 0; k < j; ++k) removed[static_cast<size_t>((widestPinch - k + n) % n)] = 1;
      joinedEntry = (widestPinch - j + n) % n;
    }
  }
  std::vector<MappingEdge> next;
  next.reserve(b.size() * 2);
  for (int32_t i = 0; i < n; ++i) {
    if (removed[static_cast<size_t>(i)]) continue;
    MappingEdge e = b[static_cast<size_t>(i)];
    const bool found = e.done && e.opposite >= 0;
    if (e.opposite <= -100 || i == joinedEntry || found) {
      e.done = 0;
      e.opposite = 0;
    }
    next.push_back(e);
    if (found && !(i == joinedEntry && widestPinch == i)) {
      MappingEdge added;
      added.vertex = b[static_cast<size_t>(i)].opposite;
      added.copy = b[static_cast<size_t>(i)].newCopy;
      next.push_back(added);
    }
  }
  // Edges next to a new vertex are tried again next pass; closed ones stay closed.
  if (static_cast<int32_t>(next.size()) > capacity) {
    *count = 0;
    // Without room the boundary is given up and growth ends; samples already in uvs stay.
    return 0;
  }
  cleanMappingBoundary(next, uvs);
  std::copy(next.begin(), next.end(), boundary);
  *count = static_cast<int32_t>(next.size());
  return changes;
}

void mapLabelOntoModel(engine::EngineContext* workspace, SolidModel* model, SolidLabel* label) {
  if (!model || !model->meshes || !label) return;
  Mesh* mesh = model->meshes;
  const int32_t vertexCount = mesh->vertexCount;
  std::vector<LabelUv> uvs(static_cast<size_t>(std::max(vertexCount, 0)));
  const int32_t capacity = mappingBoundaryCapacity(vertexCount);
  std::vector<MappingEdge> boundary(static_cast<size_t>(capacity));

  // The label's outline: a copy of its clip outline.
  engine::Item* outline = nullptr;
  engine::forEachItemBelow(label->clipOutline, [&](const engine::Item* item) {
    if (!engine::isPathItem(item)) return;
    engine::Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    engine::appendItem(&outline, copy);
  });
  if (label->placement > kLabelBack) {
    if (outlineIsRectangular(outline)) {
      label->placement = kLabelFullWrap;
      // unwrapPointOnModel is given no label, so the heights must be set for this one before its
      // vertices are unwrapped; attachSolidLabels has computed them for other labels of the same
      // model in between.
      computeUnwrapHeights(model, *label);
    } else {
      label->placement = kLabelWrapAround;
    }
  }
  engine::Item* outlineItems = outline;
  engine::ItemTreeNode* tree = nullptr;
  if (outline) engine::buildItemTree(&outline, 0, &tree);
  if (!tree) {
    LabelUv* none = uvs.data();
    splitMeshByLabel(model, label, none, nullptr);
    return;
  }
  const float width = tree->box.xmax - tree->box.xmin;
  float r = 0.5f * (tree->box.ymin + tree->box.ymax);
  const bool cap = label->placement == kLabelTop || label->placement == kLabelBottom;
  // On a cap v is measured from the axis, so the label's middle is moved there: a box from 90 to
  // 110 gives r = 100 and a shift of -100. The label's own section moves along to stay in step.
  if (cap && std::fabs(r) > kGrowNear) {
    engine::translateItemTree(tree, 0.0f, -r);
    if (label->section && label->section != tree) engine::translateItemTree(label->section, 0.0f, -r);
    r = 0.0f;
  }

  const int32_t anchor =
      findLabelAnchor(mesh->polygonStarts, mesh->polygonCount, mesh->indices, mesh->vertices, *label, r);
  if (anchor >= 0) {
    const int32_t start = mesh->polygonStarts[anchor];
    const int32_t corners = mesh->polygonStarts[anchor + 1] - start;
    const int32_t* idx = mesh->indices + start;
    const float* p0 = meshVertex(*mesh, idx[0]);
    const engine::Point3D q0 = meshPoint(*mesh, idx[0]);
    const engine::Point3D nrm = engine::normalized(
        engine::cross(meshPoint(*mesh, idx[1]) - q0, meshPoint(*mesh, idx[2]) - q0), kNoDirection);
    // Sets which way is right on the label. A front face with normal (0,-1,0) gives up = (0,0,1)
    // and right = (1,0,0); on a back face, (0,1,0), starting from -x keeps up pointing upwards and
    // turns right to (-1,0,0).
    const engine::Point3D a =
        label->placement == kLabelBack ? engine::Point3D{-1, 0, 0} : engine::Point3D{1, 0, 0};
    const engine::Point3D up = engine::normalized(engine::cross(nrm, a), kNoDirection);
    const engine::Point3D right = engine::cross(up, nrm);
    engine::Point3D origin{0, 0, p0[2]};
    if (!cap) {
      // Where the line x = 0, z = the label's height, along y, meets the
      // anchor's plane.
      const float h = label->height;
      float y = p0[1];
      // With normal (0, -0.8, 0.6), p0 = (5, -10, 20) and h = 24 this gives -10 + (-0.6 * 4) /
      // -0.8 = -7. A plane parallel to the y axis has no single crossing, so y then stays at p0's.
      if (std::fabs(nrm.y) > kNoDirection) y = p0[1] + (nrm.x * p0[0] - nrm.z * (h - p0[2])) / nrm.y;
      origin = {0, y, h};
    }
    int32_t count = 0;
    for (int32_t k = 0; k < corners && count < capacity; ++k) {
      const float* p = meshVertex(*mesh, idx[k]);
      float u = 0.0f, v = 0.0f;
      if (label->placement == kLabelFullWrap) {
        float uv[2];
        unwrapPointOnModel(*model, width, {p[0], p[1], p[2]}, uv);
        u = uv[0];
        v = uv[1];
      } else {
        const engine::Point3D d = meshPoint(*mesh, idx[k]) - origin;
        u = engine::dot(d, right);
        // Outlines on the side carry heights in y, so the label's height is added back: a corner 3
        // above the origin of a label at height 42 gets v = 45.
        v = engine::dot(d, up) + (cap ? 0.0f : label->height);
      }
      MappingEdge entry;
      entry.vertex = idx[k];
      entry.copy = addUvSample(u, v, 0.0f, &uvs[static_cast<size_t>(idx[k])]);
      boundary[static_cast<size_t>(count++)] = entry;
    }
    for (int pass = 0; pass < kMaxGrowthPasses; ++pass)
      if (growLabelMapping(workspace, model, *label, outlineItems, boundary.data(), capacity, &count,
                           uvs.data()) <= 0)
        break;
  }
  // This also runs when no anchor was found, with no samples in uvs. The tree is freed last, as
  // the split still reads it.
  splitMeshByLabel(model, label, uvs.data(), tree);
  engine::freeItemTree(&tree);
}

}  // namespace fold
