/*
 * Finds the shelves of a display stand in the 3D scene and records the chosen stand in the scene's
 * shelf record. collectDisplayGroup gathers the designs forming one stand, computeDisplayFrame
 * gives it axes, and findDisplayShelves measures face boxes in those axes to pick the shelves,
 * which trimShelfByWalls fits between the walls. collectDisplayCandidates repeats this for the
 * possible stands, and chooseDisplay stores one result. Shelves stay sorted by rising top, which
 * the bottom-shelf fitting and the pitches depend on. Designs and faces are held as plain pointers
 * into the scene.
 */
#include "fold/shelves/display_analysis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/kernel/fill_clip.h"
#include "engine/parser/text_utils.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/mated_groups.h"
#include "fold/scene/scene_lookups.h"
#include "fold/shelves/shelf_layout.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::Box3D;
using engine::Frame3D;
using engine::Point3D;

constexpr float kSinHorizontal = 0.43633226f;  // edges steeper than this are not horizontal
// Compared with the absolute dot product of unit vectors, this allows about 0.57 degrees between
// edges counted as parallel.
constexpr float kParallel = 0.99995f;
constexpr int kMaxDirections = 500;
constexpr int kMaxBandIntervals = 300;
constexpr float kLongEdge = 10.0f;

float extentX(const Box3D& b) { return b.max.x - b.min.x; }
float extentY(const Box3D& b) { return b.max.y - b.min.y; }
float extentZ(const Box3D& b) { return b.max.z - b.min.z; }

// The rows of a rotation are the frame's own axes seen in the space it maps into; buildFrame and
// faceDisplayFrame both rely on this.
Point3D rowOf(const Frame3D& f, int i) { return {f.rotation[i][0], f.rotation[i][1], f.rotation[i][2]}; }
void setRow(Frame3D* f, int i, const Point3D& v) { f->rotation[i] = {v.x, v.y, v.z}; }

// The face's frame followed by its design's frame and the given frame.
Frame3D faceFrameInto(const SceneDesign* design, const Face* face, const Frame3D* frame) {
  Frame3D inDesign;
  engine::composeTransforms3D(face->frame, design ? design->frame : Frame3D{}, &inDesign);
  if (!frame) return inDesign;
  Frame3D out;
  engine::composeTransforms3D(inDesign, *frame, &out);
  return out;
}

// Takes the point on both surfaces of the board, h to either side of the face's plane, so that a
// flat outline gets a box with the board's thickness.
void growBy(const Frame3D& f, engine::Point2D p, float h, Box3D* box) {
  for (const float z : {-h, h}) {
    Point3D q;
    engine::transformPoint3D({p.x, p.y, z}, f, &q);
    engine::extendBox3D(q, box);
  }
}

bool itemStart(const engine::Item* item, engine::Point2D* out) {
  if (const engine::LineItem* line = engine::asLine(item)) {
    *out = line->geometry.start;
    return true;
  }
  return false;
}

// The outline with its reserved-type items moved in by h and their
// neighbours rejoined where they cross.
engine::ItemListPtr insetReservedItems(const engine::Item* outline, float h) {
  engine::ItemListPtr copy = engine::copyItemListPtr(outline);
  std::vector<engine::LineItem*> lines;
  // The pointers refer to items inside the copy, so the edits below change the list that is
  // returned.
  for (engine::Item* item = copy.get(); item; item = item->next)
    if (engine::LineItem* line = engine::asLine(item)) lines.push_back(line);
  for (engine::LineItem* line : lines) {
    if (!engine::isReservedLineType(line->typeCode)) continue;
    engine::SegmentGeom& g = line->geometry;
    engine::Point2D ns, ne;
    // Both normals are taken before either end moves, because they depend on the segment's present
    // geometry.
    engine::segmentNormalAt(g, g.start, ns);
    engine::segmentNormalAt(g, g.end, ne);
    engine::Point2D s, e;
    engine::offsetPoint(g.start, ns, -h, s);
    engine::offsetPoint(g.end, ne, -h, e);
    g.start = s;
    g.end = e;
    // A negative radius marks a straight segment, whose length is simply the distance between its
    // ends.
    if (g.radius < 0.0f) g.length = engine::length(e - s);
  }
  const size_t n = lines.size();
  // The index wraps so that the last line is also joined to the first, as the outline is closed. A
  // single line is left out, since it would be paired with itself.
  for (size_t i = 0; n > 1 && i < n; ++i) {
    engine::LineItem* a = lines[i];
    engine::LineItem* b = lines[(i + 1) % n];
    if (!engine::isReservedLineType(a->typeCode) && !engine::isReservedLineType(b->typeCode)) continue;
    engine::Point2D hit1, hit2;
    // A pair with no crossing keeps its ends where they are.
    if (engine::intersectSegmentsEx(a->geometry, b->geometry, engine::kPointTolerance, 1e6f, false, hit1, hit2) < 1)
      continue;
    engine::moveItemEnd(engine::kMoveEnd, hit1, *a);
    engine::moveItemEnd(engine::kMoveStart, hit1, *b);
  }
  return copy;
}

// Disjoint intervals in order, merged as they come.
struct Band {
  std::vector<std::pair<float, float>> intervals;
  // Intervals that overlap or only touch are merged. With 0 to 10 and 20 to 30 stored, adding 8 to
  // 22 widens step by step to 0 to 30 and leaves that one interval.
  void add(float lo, float hi) {
    size_t first = 0;
    while (first < intervals.size() && intervals[first].second < lo) ++first;
    size_t last = first;
    while (last < intervals.size() && intervals[last].first <= hi) {
      lo = std::min(lo, intervals[last].first);
      hi = std::max(hi, intervals[last].second);
      ++last;
    }
    if (last > first) {
      // The slot at first is kept for the merged interval and the others it swallowed are erased;
      // when it met just one, the erased range is empty.
      intervals.erase(intervals.begin() + static_cast<long>(first) + 1, intervals.begin() + static_cast<long>(last));
      intervals[first] = {lo, hi};
      return;
    }
    // A band that is full takes no further interval of its own.
    if (intervals.size() >= kMaxBandIntervals) return;
    intervals.insert(intervals.begin() + static_cast<long>(first), {lo, hi});
  }
  // No height is counted twice, because add keeps the intervals disjoint.
  float coverage() const {
    float sum = 0.0f;
    for (const auto& [lo, hi] : intervals) sum += hi - lo;
    return sum;
  }
};

// A group of parallel edges: the unit direction of the first one met, the total length of them all
// and the longest single length.
struct Direction {
  Point3D direction;
  float sum = 0.0f;
  float longest = 0.0f;
};

// Expects x and z to be unit vectors at right angles; y is then z cross x, which makes the axes
// right-handed. Negating x or z therefore negates y as well.
void buildFrame(engine::EngineContext* workspace, const std::vector<SceneDesign*>& group, const Point3D& x,
                const Point3D& z, DisplayFrame* out) {
  out->xAxis = x;
  out->zAxis = z;
  out->yAxis = engine::normalized(engine::cross(z, x), 1e-7f);
  out->toWorld = Frame3D{};
  setRow(&out->toWorld, 0, out->xAxis);
  setRow(&out->toWorld, 1, out->yAxis);
  setRow(&out->toWorld, 2, out->zAxis);
  // The inverse is taken once all three rows are set, so toDisplay always undoes this toWorld.
  engine::invertTransform3D(out->toWorld, &out->toDisplay);
  out->box = Box3D{};
  for (SceneDesign* d : group) {
    const Box3D b = designBoxIn(workspace, d, &out->toWorld);
    engine::extendBox3D(b.min, &out->box);
    engine::extendBox3D(b.max, &out->box);
  }
}

// A source workspace on either design decides alone, so a design with one does not match a design
// without one, even under equal file names. File names, compared without regard to case, count
// only when neither has a workspace.
bool sameSource(const SceneDesign* a, const SceneDesign* b) {
  if (a->sourceWorkspace || b->sourceWorkspace) return a->sourceWorkspace == b->sourceWorkspace;
  return engine::sameTextIgnoreCase(a->fileName.c_str(), b->fileName.c_str());
}

bool inGroup(const std::vector<SceneDesign*>& group, const SceneDesign* d) {
  return std::find(group.begin(), group.end(), d) != group.end();
}

// A design without a master stands for itself, so a master and its copies compare equal through
// this.
SceneDesign* masterOf(SceneDesign* d) { return d && d->masterDesign ? d->masterDesign : d; }

float signedArea(const Face* face) { return static_cast<float>(engine::itemListSignedArea(face->outline)); }

std::string fileNamePart(const std::string& path) {
  // The last backslash, slash or colon ends the folder part, so a path with only a drive letter is
  // cut as well.
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

engine::VariableWorkspace* variablesOf(engine::EngineContext* workspace) {
  return workspace ? &workspace->variables.store : nullptr;
}

// The face at the reference face's position in another design's list: a
// copy's faces share their master's outlines, so without outline sections
// that is the face that matches.
Face* faceAtSamePosition(const SceneDesign* from, const Face* face, SceneDesign* to) {
  const int32_t index = getFaceIndex(from, face);
  int32_t i = 1;
  for (Face* f = to->faces; f; f = f->nextFace, ++i)
    if (i == index) return f;
  return nullptr;
}

// Keeps the array sorted by rising top; shelves with equal tops stay in order of arrival. Once the
// array is full a further shelf is dropped, however low it lies.
void insertByTop(ShelfCandidates* shelves, int32_t* count, const ShelfCandidate& shelf) {
  if (*count >= kMaxShelves) return;
  int32_t at = 0;
  while (at < *count && (*shelves)[at].box.max.z <= shelf.box.max.z) ++at;
  for (int32_t k = *count; k > at; --k) (*shelves)[k] = (*shelves)[k - 1];
  (*shelves)[at] = shelf;
  ++*count;
}

}  // namespace

// Boxes that touch count as overlapping, and so do boxes with a gap of up to the tolerance on an
// axis. All three axes must agree.
bool boxesOverlap3D(const Box3D& a, const Box3D& b, float tolerance) {
  return a.min.x - tolerance <= b.max.x && b.min.x - tolerance <= a.max.x && a.min.y - tolerance <= b.max.y &&
         b.min.y - tolerance <= a.max.y && a.min.z - tolerance <= b.max.z && b.min.z - tolerance <= a.max.z;
}

engine::BoundingBox faceSectionBox(const Face* face) {
  engine::BoundingBox box;
  if (!face) return box;
  // The stored box of the outline section is preferred; without a usable one the box is measured
  // from the outline itself.
  if (face->outlineSection && !engine::boxIsVoid(face->outlineSection->box)) return face->outlineSection->box;
  engine::itemListBox(face->outline, &box);
  return box;
}

Box3D designBoxIn(engine::EngineContext* workspace, SceneDesign* design, const Frame3D* frame) {
  Box3D box;
  if (design) getDesignExtents(workspace, design, design, true, frame, &box);
  return box;
}

// A mated group of two or more is taken as the whole stand. Otherwise the group grows from the
// design outwards through designs of the same source whose boxes meet, up to kMatedGroupLimit
// designs.
int32_t collectDisplayGroup(engine::EngineContext* workspace, SceneDesign* design, std::vector<SceneDesign*>* out) {
  out->clear();
  if (!design) return 0;
  std::array<SceneDesign*, kMatedGroupLimit> mated{};
  const int32_t n = collectMatedGroup(design, std::span<SceneDesign*>(mated), false);
  if (n > 1) {
    out->assign(mated.begin(), mated.begin() + n);
    return n;
  }
  out->push_back(design);
  Scene3D* scene = sceneOf(workspace);
  size_t ringStart = 0;
  // Each pass tests only against the designs added by the pass before, since earlier ones have
  // already been tested against the whole scene. If A touches B and B touches C, the first pass
  // adds B, the second adds C, and a pass that adds nothing ends the search.
  while (scene && out->size() < kMatedGroupLimit) {
    const size_t ringEnd = out->size();
    std::vector<Box3D> ring;
    for (size_t i = ringStart; i < ringEnd; ++i) ring.push_back(designBoxIn(workspace, (*out)[i], nullptr));
    for (SceneDesign* d = scene->designs; d && out->size() < kMatedGroupLimit; d = d->nextDesign) {
      // Designs without faces are passed over, and so are those already taken, which also keeps
      // the group free of duplicates.
      if (!d->faces || inGroup(*out, d) || !sameSource(d, design)) continue;
      const Box3D box = designBoxIn(workspace, d, nullptr);
      for (const Box3D& b : ring)
        if (boxesOverlap3D(box, b, engine::kPointTolerance)) {
          out->push_back(d);
          break;
        }
    }
    if (out->size() == ringEnd) break;
    ringStart = ringEnd;
  }
  return static_cast<int32_t>(out->size());
}

void faceBoxInFrame(const SceneDesign* design, const Face* face, const engine::Item* list, const Frame3D* frame,
                    Box3D* out) {
  *out = Box3D{};
  if (!face) return;
  const Frame3D f = faceFrameInto(design, face, frame);
  const float h = design ? design->caliper / 2.0f : 0.0f;
  engine::ItemListPtr inset;
  // Without a list the face's own outline is measured, its reserved-type lines moved in by half
  // the caliper. A list from the caller is measured as it stands.
  if (!list) {
    inset = insetReservedItems(face->outline, h);
    list = inset.get();
  }
  // Start points are enough on a closed outline, where each line's end is the start of the next.
  for (const engine::Item* item = list; item; item = item->next) {
    engine::Point2D p;
    if (itemStart(item, &p)) growBy(f, p, h, out);
  }
}

// Gathers the long level edges of the group into directions, takes the strongest as x and the one
// that best spans a plane with it as the second, and derives z from the two. False when the group
// is empty or has fewer than two directions.
bool computeDisplayFrame(engine::EngineContext* workspace, SceneDesign* design, DisplayFrame* out) {
  std::vector<SceneDesign*> group;
  if (collectDisplayGroup(workspace, design, &group) == 0) return false;
  std::vector<Direction> clusters;
  for (SceneDesign* d : group)
    for (const Face* face = d->faces; face; face = face->nextFace) {
      const Frame3D f = faceFrameInto(d, face, nullptr);
      for (const engine::Item* item = face->outline; item; item = item->next) {
        const engine::LineItem* line = engine::asLine(item);
        // Arcs and edges of length 10 or less say little about the stand's main directions and are
        // left out.
        if (!line || line->geometry.radius >= 0.0f || line->geometry.length <= kLongEdge) continue;
        Point3D a, b, dir;
        engine::transformPoint2DTo3D(line->geometry.start, f, &a);
        engine::transformPoint2DTo3D(line->geometry.end, f, &b);
        const float len = engine::unitVectorBetween3D(a, b, &dir);
        // dir has unit length, so its z is the sine of the edge's slope; edges steeper than about
        // 26 degrees are dropped.
        if (std::fabs(dir.z) > kSinHorizontal) continue;
        auto match = std::find_if(clusters.rbegin(), clusters.rend(), [&](const Direction& c) {
          // The absolute value puts edges running in opposite directions into the same cluster.
          return std::fabs(engine::dot(c.direction, dir)) > kParallel;
        });
        if (match != clusters.rend()) {
          match->sum += len;
          match->longest = std::max(match->longest, len);
        } else if (clusters.size() < kMaxDirections) {
          clusters.push_back({dir, len, len});
        }
      }
    }
  // One direction alone cannot span a plane, so no z could be derived from it.
  if (clusters.size() < 2) return false;
  size_t a = 0;
  for (size_t i = 1; i < clusters.size(); ++i)
    if (clusters[i].sum > clusters[a].sum) a = i;
  size_t b = a == 0 ? 1 : 0;
  float best = -1.0f;
  for (size_t i = 0; i < clusters.size(); ++i) {
    if (i == a) continue;
    // The length of the cross product is the sine of the angle between the directions, so nearly
    // parallel ones score low. A total of 1000 at 10 degrees scores about 174 and loses to 300 at
    // a right angle.
    const float value = engine::length(engine::cross(clusters[a].direction, clusters[i].direction)) * clusters[i].sum;
    if (value > best) {
      best = value;
      b = i;
    }
  }
  const ShelfDisplay* record = sceneOf(workspace) ? sceneOf(workspace)->shelves : nullptr;
  if (record) {
    const float I = clusters[a].longest, J = clusters[b].longest, L = record->length, W = record->width;
    if (J >= 0.75f * I && std::fabs(L - W) < 1.0f) {
      Point3D turned;
      engine::transformVector3D(clusters[a].direction, record->displayFrame.toWorld, &turned);
      if (std::fabs(turned.y) > std::fabs(turned.x)) std::swap(a, b);
    } else if (std::fabs(I - L) > std::fabs(J - L)) {
      // The axes are exchanged only if the exchanged fit is within 10 percent on both sides and
      // better in total. With a recorded length of 600 and width of 400, longest edges of 400
      // along a and 600 along b are swapped.
      if (std::fabs(J - L) < 0.1f * L && std::fabs(I - W) < 0.1f * W &&
          std::fabs(I - L) + std::fabs(J - W) > std::fabs(I - W) + std::fabs(J - L))
        std::swap(a, b);
    }
  }
  Point3D x = clusters[a].direction;
  Point3D z = engine::normalized(engine::cross(clusters[a].direction, clusters[b].direction), 1e-7f);
  // The cross product may point either way depending on the order and sense of the two directions;
  // z is made to point up.
  if (z.z < 0.0f) z = -z;
  buildFrame(workspace, group, x, z, out);

  // The side whose walls cover more height becomes +y.
  Band nearFront, nearBack, farFront, farBack;
  const float minY = out->box.min.y, maxY = out->box.max.y, width = extentX(out->box);
  for (SceneDesign* d : group)
    for (const Face* face = d->faces; face; face = face->nextFace) {
      Box3D q;
      faceBoxInFrame(d, face, nullptr, &out->toDisplay, &q);
      // Keeps upright walls that run across the stand: wider than deep, higher than deep and more
      // than 44 percent of the stand's width.
      if (!(extentX(q) > extentY(q) && extentY(q) < extentZ(q) && extentX(q) > 0.44f * width)) continue;
      Band* band = nullptr;
      // The narrow zones are tested first, so a wall falls into one band at most. For y from 0 to
      // 100, the near bands take walls wholly below 28 or above 72, the far bands those wholly
      // below 38 or above 62.
      if (q.max.y < 0.28f * maxY + 0.72f * minY)
        band = &nearFront;
      else if (q.min.y > 0.28f * minY + 0.72f * maxY)
        band = &nearBack;
      else if (q.max.y < 0.62f * minY + 0.38f * maxY)
        band = &farFront;
      else if (q.min.y > 0.62f * maxY + 0.38f * minY)
        band = &farBack;
      if (band) band->add(q.min.z, q.max.z);
    }
  // Walls close to the edge count double. The tolerance leaves the axes alone when both sides are
  // equal.
  if (std::max(farFront.coverage(), 2.0f * nearFront.coverage()) >
      std::max(farBack.coverage(), 2.0f * nearBack.coverage()) + engine::kPointTolerance) {
    // Reversing x while z stays also reverses y, so the better covered side ends up at +y. The
    // frame and its box must then be built afresh.
    x = -x;
    buildFrame(workspace, group, x, z, out);
  }
  return true;
}

engine::ItemListPtr clipStripToFace(const SceneDesign* design, const Face* face, const Point3D& a, const Point3D& b,
                                    const Frame3D* frame) {
  engine::ItemListPtr pieces;
  if (!face || !face->outline) return pieces;
  const Frame3D f = faceFrameInto(design, face, frame);
  Point3D la, lb;
  // The two points are brought into the face's flat coordinates, where the height above the face
  // is dropped and the rest is plane geometry.
  engine::inverseTransformPoint3D(a, f, &la);
  engine::inverseTransformPoint3D(b, f, &lb);
  const engine::Point2D pa = engine::flatten(la), pb = engine::flatten(lb);
  const engine::Point2D along = engine::normalized(pb - pa, 1e-7f);
  const engine::Point2D n = engine::perpendicular(along);
  const engine::BoundingBox box = faceSectionBox(face);
  // The diagonal of the face's box serves as the strip's half width, which lets the two sides
  // through pa and pb run far across the face.
  const float d = engine::length(engine::Point2D{box.xmax - box.xmin, box.ymax - box.ymin});
  // The strip as a counterclockwise quadrilateral; its sides' parts inside
  // the outline are the pieces.
  const engine::Point2D corners[4] = {pa - n * d, pb - n * d, pb + n * d, pa + n * d};
  // tail points at the link to fill next, starting with the head owned by pieces, so new lines are
  // appended in order and belong to the returned list.
  engine::Item** tail = pieces.head();
  for (int i = 0; i < 4; ++i) {
    const engine::Point2D p = corners[i], q = corners[(i + 1) % 4];
    engine::SegmentGeom side;
    side.start = p;
    side.end = q;
    side.length = engine::length(q - p);
    // Cuts are fractions along the side. Both ends are included from the start, so a side that
    // crosses nothing is still tested as one piece.
    std::vector<float> cuts{0.0f, 1.0f};
    for (const engine::Item* item = face->outline; item; item = item->next) {
      const engine::LineItem* line = engine::asLine(item);
      if (!line) continue;
      engine::Point2D h1, h2;
      const int hits = engine::intersectSegments(side, line->geometry, h1, h2);
      for (int k = 0; k < hits; ++k) {
        const engine::Point2D h = k == 0 ? h1 : h2;
        // Projects the crossing onto the side: with a side of length 10, a crossing 4 from p gives
        // 40 / 100 = 0.4. A side without length gives 0 instead of dividing by zero.
        cuts.push_back(side.length > 0.0f ? engine::dot(h - p, q - p) / (side.length * side.length) : 0.0f);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const float t0 = std::clamp(cuts[k], 0.0f, 1.0f), t1 = std::clamp(cuts[k + 1], 0.0f, 1.0f);
      // Drops slivers, among them the empty gap left when two outline lines report the same
      // crossing at their shared corner.
      if ((t1 - t0) * side.length < engine::kPointTolerance) continue;
      // No outline line crosses between neighbouring cuts, so the middle point speaks for the
      // whole piece.
      const engine::Point2D mid = engine::lerp(p, q, (t0 + t1) / 2.0f);
      if (engine::classifyPointInOutlines(mid, face->outline, engine::kPointTolerance) != 1) continue;
      engine::LineItem* piece = engine::makeLine(engine::lerp(p, q, t0), engine::lerp(p, q, t1));
      *tail = piece;
      tail = &piece->next;
    }
  }
  return pieces;
}

// Narrows the shelf's box in x and y to the room between the walls that rise past it. Its height
// is left as measured.
void trimShelfByWalls(engine::EngineContext* workspace, const DisplayFrame& frame, ShelfCandidate* shelf) {
  if (!shelf || !shelf->face) return;
  Box3D s;
  faceBoxInFrame(shelf->design, shelf->face, nullptr, &frame.toDisplay, &s);
  const float g = (s.min.y + s.max.y) / 2.0f;
  Box3D c = s;
  // The space from 3 to 12 above the shelf is probed in place of the shelf itself. For a top at
  // 300 that is 303 to 312, so a lip ending at 308 does not limit the shelf.
  c.min.z = s.max.z + 3.0f;
  c.max.z = s.max.z + 12.0f;
  const float m = 1.5f * shelf->design->caliper + 0.02f;
  // The two probing points lie 8 percent in from either end at half depth, so what a wall does at
  // its very ends has no effect.
  const Point3D a{0.92f * s.min.x + 0.08f * s.max.x, g, s.min.z};
  const Point3D b{0.92f * s.max.x + 0.08f * s.min.x, g, s.min.z};
  const float centreX = (s.min.x + s.max.x) / 2.0f;
  bool frontLimited = false, backLimited = false;
  std::vector<SceneDesign*> group;
  collectDisplayGroup(workspace, shelf->design, &group);
  for (SceneDesign* d : group)
    for (const Face* face = d->faces; face; face = face->nextFace) {
      if (face == shelf->face) continue;
      Box3D q;
      faceBoxInFrame(d, face, nullptr, &frame.toDisplay, &q);
      const float thin = 1.5f * d->caliper + 0.02f;
      if (!boxesOverlap3D(q, c, m) || q.max.z <= c.max.z + thin) continue;
      if (extentY(q) > extentX(q)) {
        // A side wall must be thin and cross the middle of the depth: on a shelf from 0 to 100 it
        // starts before 35 and ends after 65.
        if (extentX(q) < thin && q.min.y < 0.35f * s.max.y + 0.65f * s.min.y &&
            q.max.y > 0.35f * s.min.y + 0.65f * s.max.y) {
          // Each wall moves only the side it stands on, judged from the shelf's centre, and only
          // inwards.
          if (q.max.x > c.min.x && q.max.x < centreX) c.min.x = q.max.x;
          if (q.min.x < c.max.x && q.min.x > centreX) c.max.x = q.min.x;
        }
        continue;
      }
      if (extentY(q) >= thin) continue;
      // The wall is measured where it has material at the two probing points, not by its whole
      // box, so an opening there does not count as wall.
      engine::ItemListPtr pieces = clipStripToFace(d, face, a, b, &frame.toDisplay);
      const Frame3D f = faceFrameInto(d, face, &frame.toDisplay);
      for (const engine::Item* item = pieces.get(); item; item = item->next) {
        const engine::LineItem* line = engine::asLine(item);
        if (!line) continue;
        Box3D p;
        growBy(f, line->geometry.start, d->caliper / 2.0f, &p);
        growBy(f, line->geometry.end, d->caliper / 2.0f, &p);
        if (!boxesOverlap3D(p, c, 0.0f) || p.max.z <= c.max.z) continue;
        // The first wall found may lie up to m outside the shelf's edge and then moves that edge
        // outwards; later walls can only move it inwards. With the edge at 0 and m at 4.52, a wall
        // ending at -3 is taken first, and one ending at 2 then replaces it.
        if (p.max.y >= c.min.y - (frontLimited ? 0.0f : m) && p.max.y < g) {
          c.min.y = p.max.y;
          frontLimited = true;
        }
        if (p.min.y < c.max.y + (backLimited ? 0.0f : m) && p.min.y > g) {
          c.max.y = p.min.y;
          backLimited = true;
        }
      }
    }
  // The probe's z range served only to find walls, so the heights come from the shelf's own box.
  shelf->box.min = {c.min.x, c.min.y, s.min.z};
  shelf->box.max = {c.max.x, c.max.y, s.max.z};
}

// Sorts the stand's flat, wide faces into floor and raised ones, chooses a reference shelf among
// the raised, and collects the matching face of each design in the group that shares its master.
// The boxes are then trimmed and fitted; returns the number of shelves, 0 without a frame.
int32_t findDisplayShelves(engine::EngineContext* workspace, SceneDesign* display, ShelfCandidates* out) {
  platform::StatusWord status;
  DisplayFrame frame;
  if (!computeDisplayFrame(workspace, display, &frame)) return 0;
  const Box3D& box = frame.box;
  const float height = extentZ(box);
  // Faces reaching into the top 6 percent of the stand's height are not taken for shelves.
  const float topLimit = box.max.z - 0.06f * height;
  std::vector<SceneDesign*> group;
  collectDisplayGroup(workspace, display, &group);
  Scene3D* scene = sceneOf(workspace);

  SceneDesign* floorDesign = nullptr;
  Face* floorFace = nullptr;
  float floorArea = 0.0f;
  SceneDesign* raisedDesign = nullptr;
  Face* raisedFace = nullptr;
  float raisedArea = 0.0f;
  SceneDesign* refDesign = nullptr;
  Face* refFace = nullptr;
  float refArea = 0.0f, refTop = 0.0f;
  int32_t bestCount = 0;
  for (SceneDesign* d : group)
    for (Face* face = d->faces; face; face = face->nextFace) {
      Box3D q;
      faceBoxInFrame(d, face, nullptr, &frame.toDisplay, &q);
      // A shelf is flat, at more than 20 percent of the stand's depth and more than 70 percent of
      // its width. In a stand 600 wide and 400 deep that means over 420 by over 80.
      if (!(q.max.z < topLimit && extentZ(q) < 0.3f * extentY(q) && extentY(q) > 0.2f * extentY(box) &&
            extentX(q) > 0.7f * extentX(box)))
        continue;
      const float area = signedArea(face);
      // Faces starting in the lowest 5 percent of the height compete only to be the floor, where
      // the largest signed area wins, and never become the reference.
      if (q.min.z < box.min.z + 0.05f * height) {
        if (!floorFace || area > floorArea) {
          floorDesign = d;
          floorFace = face;
          floorArea = area;
        }
        continue;
      }
      if (!raisedFace || area > raisedArea) {
        raisedDesign = d;
        raisedFace = face;
        raisedArea = area;
      }
      int32_t count = 0;
      // Counts the group's designs sharing this one's master; a part repeated through the stand is
      // the likeliest shelf.
      for (SceneDesign* other = scene ? scene->designs : nullptr; other; other = other->nextDesign)
        if (masterOf(other) == masterOf(d) && inGroup(group, other)) ++count;
      // Within the reference's own design, a higher face of nearly the same area, less than 10
      // percent off, takes over as the reference.
      const bool sameDesignHigher = d == refDesign && refArea != 0.0f && std::fabs(area / refArea - 1.0f) < 0.1f &&
                                    q.max.z > refTop;
      if (count > bestCount || sameDesignHigher) {
        bestCount = std::max(bestCount, count);
        refDesign = d;
        refFace = face;
        refArea = area;
        refTop = q.max.z;
      }
    }
  // Without a part that occurs at least twice, the largest raised face becomes the reference.
  if (bestCount < 2) {
    refDesign = raisedDesign;
    refFace = raisedFace;
  }
  // The floor counts as a shelf when its area is within 4 percent of the largest raised face:
  // 10000 against 9700 is about 3.1 percent off and joins.
  const bool floorJoins = floorFace && raisedFace && raisedArea != 0.0f &&
                          std::fabs(floorArea / raisedArea - 1.0f) < 0.04f && floorFace != refFace;
  int32_t count = 0;
  auto add = [&](SceneDesign* d, Face* face) {
    // A face is one shelf: the floor of a design that shares the shelves'
    // master is met both as that design's nearest face and as the floor.
    for (int32_t k = 0; k < count; ++k)
      if ((*out)[k].face == face) return;
    ShelfCandidate shelf;
    shelf.frame = frame;
    shelf.design = d;
    shelf.face = face;
    faceBoxInFrame(d, face, nullptr, &frame.toDisplay, &shelf.box);
    insertByTop(out, &count, shelf);
  };
  for (SceneDesign* d = scene ? scene->designs : nullptr; d && count < kMaxShelves; d = d->nextDesign) {
    if (refDesign && masterOf(d) == masterOf(refDesign) && inGroup(group, d)) {
      // The reference design uses the chosen face itself; in the others the face corresponding to
      // it has to be searched for.
      Face* face = d == refDesign ? refFace : findNearestSection(refFace, d->faces);
      if (!face && refFace && !refFace->outlineSection) face = faceAtSamePosition(refDesign, refFace, d);
      if (face) add(d, face);
    }
    if (floorJoins && d == floorDesign && count < kMaxShelves) add(d, floorFace);
  }
  // Trimming changes only x and y, so the order by top height made by insertByTop still holds
  // afterwards.
  for (int32_t i = 0; i < count; ++i) trimShelfByWalls(workspace, frame, &(*out)[i]);
  if (count >= 2) {
    Box3D& bottom = (*out)[0].box;
    const Box3D& second = (*out)[1].box;
    // A bottom shelf that is larger than the one above in either direction takes over that shelf's
    // x and y range, while its own heights stay.
    if (extentY(bottom) - extentY(second) > 0.01f || extentX(bottom) - extentX(second) > 0.01f) {
      bottom.min.x = second.min.x;
      bottom.max.x = second.max.x;
      bottom.min.y = second.min.y;
      bottom.max.y = second.max.y;
    }
  }
  engine::EngineContext* own = display->sourceWorkspace;
  float lsh = 0.0f, wsh = 0.0f;
  if (count > 0 && own && engine::getNumberVariable(variablesOf(own), status, "LSH", lsh) == 1 &&
      engine::getNumberVariable(variablesOf(own), status, "WSH", wsh) == 1) {
    // The differences are measured on the bottom shelf and applied to every shelf. For a wanted
    // 600 by 400 and a box of 590 by 396, each side grows by 5 and the whole 4 of depth goes to
    // the front, leaving the back edge in place.
    const float u = own->unitFactor;
    const float dx = (u * lsh - extentX((*out)[0].box)) / 2.0f;
    const float dy = u * wsh - extentY((*out)[0].box);
    for (int32_t i = 0; i < count; ++i) {
      (*out)[i].box.min.x -= dx;
      (*out)[i].box.max.x += dx;
      (*out)[i].box.min.y -= dy;
    }
  }
  return count;
}

int32_t collectDisplayCandidates(engine::EngineContext* workspace, DisplayCandidates* out, int32_t* chosen) {
  platform::StatusWord status;
  *chosen = -1;
  Scene3D* scene = sceneOf(workspace);
  int32_t count = 0;
  for (SceneDesign* d = scene ? scene->designs : nullptr; d && count < kMaxDisplayCandidates; d = d->nextDesign) {
    // Copies are skipped, as findDisplayShelves reaches them through their master's group.
    if (masterOf(d) != d) continue;
    engine::EngineContext* own = d->sourceWorkspace;
    if (own) {
      engine::VariableWorkspace* vars = variablesOf(own);
      float lsh = 0.0f, wsh = 0.0f;
      engine::getNumberVariable(vars, status, "LSH", lsh);
      engine::getNumberVariable(vars, status, "WSH", wsh);
      // Variables that are missing leave lsh and wsh at 0, so a design whose workspace lacks
      // either one fails this test.
      if (!(engine::getRoundedVariable(vars, status, "STDR.NPARTS", 0.0f) >= 1.0f &&
            engine::getRoundedVariable(vars, status, "NSH", 0.0f) >= 1.0f && lsh > 0.5f && wsh > 0.5f))
        continue;
    } else if (d->fileName.empty()) {
      continue;
    }
    bool seen = false;
    for (int32_t k = 0; k < count; ++k) seen = seen || sameSource((*out)[k].design, d);
    if (seen) continue;
    DisplayCandidate& candidate = (*out)[count];
    // The slot may hold a design that turned out to have no shelves, because count rises only for
    // one that has some. It is therefore cleared before use.
    candidate = DisplayCandidate{};
    candidate.design = d;
    candidate.shelfCount = findDisplayShelves(workspace, d, &candidate.shelves);
    if (candidate.shelfCount >= 1) ++count;
  }
  const ShelfDisplay* record = scene ? scene->shelves : nullptr;
  // A candidate that already belongs to the recorded display is preferred; the file name is
  // consulted only when none does.
  for (int32_t k = 0; record && k < count && *chosen < 0; ++k)
    if (isDisplayPart(record, (*out)[k].design)) *chosen = k;
  std::string canvas;
  if (*chosen < 0 &&
      engine::getStringVariableStd(variablesOf(workspace), status, "SHELF.CANV$", canvas) == 1) {
    // Only the file name part is compared, so the same file in another folder matches. Unlike
    // sameSource, this comparison minds upper and lower case.
    const std::string wanted = fileNamePart(canvas);
    for (int32_t k = 0; k < count && *chosen < 0; ++k)
      if (!wanted.empty() && fileNamePart((*out)[k].design->fileName) == wanted) *chosen = k;
  }
  return count;
}

// Replaces the recorded display with the chosen candidate, or the first one if none stands out.
// Returns the design of the bottom shelf, or null, with the record's fields not yet written here,
// when there is no candidate.
SceneDesign* chooseDisplay(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  if (!record) return nullptr;
  DisplayCandidates candidates;
  int32_t chosen = -1;
  const int32_t count = collectDisplayCandidates(workspace, &candidates, &chosen);
  ShelfCandidates boards;
  Point3D boardAxis;
  const int32_t boardCount = collectShelfBoards(workspace, &boards, &boardAxis);
  if (count == 0) return nullptr;
  if (chosen < 0) chosen = 0;
  // The former count and axis are saved before the record is overwritten, since the decision about
  // the boards at the end compares against them.
  const int32_t formerCount = record->shelfCount;
  const Point3D formerY = record->displayFrame.yAxis;
  const DisplayCandidate& display = candidates[chosen];
  // Each candidate kept has at least one shelf, so index 0 is valid here.
  record->length = extentX(display.shelves[0].box);
  record->width = extentY(display.shelves[0].box);
  setDisplayParts(workspace, display.design, nullptr);
  record->shelfCount = display.shelfCount;
  for (int32_t i = 0; i < display.shelfCount; ++i) {
    Shelf& shelf = record->shelves[i];
    shelf.displayDesign = display.shelves[i].design;
    shelf.face = display.shelves[i].face;
    shelf.box = display.shelves[i].box;
    if (i >= 1) {
      // The pitch belongs to the lower shelf and runs from top to top: tops at 100 and 420 give
      // 320. It can be set only once the shelf above is known, hence the step back to i - 1.
      record->shelves[i - 1].pitch = shelf.box.max.z - record->shelves[i - 1].box.max.z;
      applyShelfHeightVariable(workspace, i - 1);
    }
  }
  record->displayFrame = display.shelves[0].frame;
  record->displayMode = 1;
  // The loop above gives the last shelf no pitch, because nothing stands over it to measure to.
  if (display.design->sourceWorkspace) updateLastShelfPitch(workspace);
  SceneDesign* shelfDesign = findShelfDesign(workspace);
  if (shelfDesign) {
    int32_t withBoard = 0;
    for (int32_t i = 0; i < record->shelfCount; ++i) withBoard += record->shelves[i].board ? 1 : 0;
    // Boards are kept only if each shelf has one; a single gap clears the links of them all.
    if (withBoard < record->shelfCount) {
      for (Shelf& shelf : record->shelves) shelf.board = nullptr;
      removeStrayBoards(workspace);
    }
    // The boards gathered earlier are taken over again if their number differs from the former
    // shelf count or their axis is more than about 2.6 degrees off the former y axis.
    if (boardCount > 0 && formerCount > 0 &&
        (boardCount != formerCount || engine::dot(boardAxis, formerY) < 0.999f))
      adoptShelfBoards(workspace, boards, boardCount);
  }
  return record->shelves[0].displayDesign;
}

// Records the design's group as the display's parts. With a frame, the parts are moved by it as
// well; a null frame leaves them in place.
void setDisplayParts(engine::EngineContext* workspace, SceneDesign* design, const Frame3D* frame) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->shelves) return;
  std::vector<SceneDesign*> group;
  // The group is collected before anything moves, because its search depends on which boxes meet.
  collectDisplayGroup(workspace, design, &group);
  if (frame)
    for (SceneDesign* d : group) transformDesign3D(*frame, d);
  scene->shelves->displayParts = std::move(group);
  scene->shelves->displayPartsAllocated = true;
}

void applyShelfHeightVariable(engine::EngineContext* workspace, int32_t i) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->shelves || i < 0 || i >= kMaxShelves) return;
  Shelf& shelf = scene->shelves->shelves[i];
  engine::EngineContext* own = shelf.displayDesign ? shelf.displayDesign->sourceWorkspace : nullptr;
  float value = 0.0f;
  // Shelf i reads the variable numbered one higher, so shelf 0 uses "H1". Without a positive value
  // the pitch stays as it was.
  if (!own || engine::getNumberVariable(variablesOf(own), status, "H" + std::to_string(i + 1), value) != 1 ||
      value <= 0.0f)
    return;
  const float c = value * own->unitFactor;
  // The variable replaces the measured pitch only when they agree within 0.1 percent: 320 replaces
  // 319.8 but not 310. A pitch below 1 that does not agree becomes 100.
  if (0.001f * c > std::fabs(c - shelf.pitch))
    shelf.pitch = c;
  else if (shelf.pitch < 1.0f)
    shelf.pitch = 100.0f;
}

void updateLastShelfPitch(engine::EngineContext* workspace) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  if (!record) return;
  const int32_t n = record->shelfCount;
  if (n > 0 && n <= kMaxShelves) {
    Shelf& top = record->shelves[n - 1];
    // The design is first looked up in the scene by its pointer alone, and its workspace is read
    // only if it is still there.
    engine::EngineContext* own = top.displayDesign && getDesignIndex(workspace, top.displayDesign) > 0
                                     ? top.displayDesign->sourceWorkspace
                                     : nullptr;
    float value = 0.0f;
    // There is no measured pitch to compare with here, so the scaled variable is taken as it is.
    if (own && engine::getNumberVariable(variablesOf(own), status, "H" + std::to_string(n), value) == 1 &&
        value > 0.0f)
      top.pitch = value * own->unitFactor;
  }
  // This runs even when there are no shelves, so the default follows whatever pitch the current
  // shelf holds.
  if (record->currentShelf >= 0 && record->currentShelf < kMaxShelves)
    record->defaultPitch = record->shelves[record->currentShelf].pitch;
}

// Makes a display frame from a single face's own frame, without a group to measure; its box is
// left at zero.
void faceDisplayFrame(const Face* face, DisplayFrame* out) {
  *out = DisplayFrame{};
  if (!face) return;
  out->toWorld = face->frame;
  // Negating the second and third rows together is a half turn about x: z points up again, x
  // stays, and the axes remain right-handed.
  if (out->toWorld.rotation[2][2] < 0.0f)
    for (int row = 1; row < 3; ++row)
      for (float& v : out->toWorld.rotation[row]) v = -v;
  out->xAxis = rowOf(out->toWorld, 0);
  out->yAxis = rowOf(out->toWorld, 1);
  out->zAxis = rowOf(out->toWorld, 2);
  engine::invertTransform3D(out->toWorld, &out->toDisplay);
  out->box.min = {};
  out->box.max = {};
}

}  // namespace fold
