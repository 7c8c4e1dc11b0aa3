/*
 * Turns a bottom-to-top stack of cross-section outlines into one vertex array and one triangle
 * array. loftSections first cuts long straight pieces, then numbers the vertices and triangle
 * bands of all sections, and last writes the vertices and has stitchRings fill the band between
 * each two neighbours. stitchRings reads both outlines into Ring records, prices each possible
 * link between them with Stitch::cost, pairs points that are nearest to one another, and walks
 * once round both rings, writing one triangle per step. The numbering has to be complete before
 * stitching, because a band's vertex indices assume that the upper ring's vertices directly follow
 * the lower ring's.
 */
#include "fold/solids/solid_loft.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/record_lists.h"
#include "fold/model/solid_sections.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::Item;
using engine::Point2D;

// Every straight line of the list longer than the step cut into equal
// pieces (count = length / step + 1), in place.
void splitLongLines(float step, Item** list) {
  // The negated test also turns away a NaN step; a zero step would divide by zero below.
  if (!(step > 0.0f)) return;
  Item* item = *list;
  while (item) {
    // Taken before any copies are linked in, so the walk goes on after the new pieces and does not
    // cut them again.
    Item* following = item->next;
    if (item->kind == engine::ItemKind::Line) {
      auto* line = static_cast<engine::LineItem*>(item);
      const engine::SegmentGeom g = line->geometry;
      // A negative radius marks a straight segment; arcs pass through uncut.
      if (g.radius < 0.0f && g.length > step) {
        // Each piece ends up shorter than the step: length 10 with step 3 gives 4 pieces of 2.5,
        // and length 9 gives 4 pieces of 2.25.
        const int pieces = static_cast<int>(g.length / step) + 1;
        Item* last = item;
        for (int k = 0; k < pieces; ++k) {
          // The first piece reuses the item itself, so a list head pointing at it stays valid. The
          // ends are worked out from the saved geometry g, since the item's own is already
          // overwritten when the later copies are made.
          auto* piece = k == 0 ? line : static_cast<engine::LineItem*>(engine::copyItem(item));
          const float t0 = float(k) / float(pieces);
          const float t1 = float(k + 1) / float(pieces);
          piece->geometry.start = {g.start.x + t0 * (g.end.x - g.start.x),
                                   g.start.y + t0 * (g.end.y - g.start.y)};
          piece->geometry.end = {g.start.x + t1 * (g.end.x - g.start.x),
                                 g.start.y + t1 * (g.end.y - g.start.y)};
          piece->geometry.length = g.length / float(pieces);
          if (k > 0) {
            last->next = piece;
            last = piece;
          }
        }
        last->next = following;
      }
    }
    item = following;
  }
}

int32_t itemCount(const Item* list) {
  int32_t count = 0;
  for (; list; list = list->next) ++count;
  return count;
}

// A ring that stands for a single point.
bool pointRing(const Item* outline) {
  // A missing outline counts as a point too, which keeps it out of the band sizes.
  return !outline || engine::itemListLength(outline) < kPointTolerance;
}

// One ring as the stitching sees it: its points, the normal at each point
// (the sum of the unit vectors into and out of it, turned by -90 degrees)
// and that sum's length.
struct Ring {
  std::vector<Point2D> points;
  // Not of unit length: the length of each normal is the sharpness at the same index, so users
  // divide by that.
  std::vector<Point2D> normals;
  std::vector<float> sharpness;  // 2 on a straight run, near 0 at a hairpin
  // False for a ring that stands for one point; the stitching then takes no steps along it.
  bool advances = true;
  // The perimeter along the chords, including the one from the last point back to the first.
  float length = 0.0f;
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;

  int size() const { return static_cast<int>(points.size()); }
  // The second modulo handles negative indices: with 5 points, -1 becomes 4. The ring must not be
  // empty, or this divides by zero.
  int wrap(int k) const { return ((k % size()) + size()) % size(); }
};

// Takes just the start point of each item and treats the ring as closed, so the last point's
// successor is the first. Arcs are seen as their chords.
Ring makeRing(const Item* outline) {
  Ring ring;
  for (const Item* item = outline; item; item = item->next)
    ring.points.push_back(engine::itemStartPointValue(item));
  ring.advances = ring.points.size() > 1 && !pointRing(outline);
  const int n = ring.size();
  ring.normals.resize(size_t(n));
  ring.sharpness.resize(size_t(n));
  for (int k = 0; k < n; ++k) {
    const Point2D in = engine::normalizedOr(ring.points[size_t(k)] - ring.points[size_t(ring.wrap(k - 1))],
                                            1e-7f, Point2D{});
    const Point2D out = engine::normalizedOr(ring.points[size_t(ring.wrap(k + 1))] - ring.points[size_t(k)],
                                             1e-7f, Point2D{});
    const Point2D sum = in + out;
    // On a counterclockwise ring this points outward: along a bottom edge running in +x the sum is
    // (2, 0) and the normal (0, -2).
    ring.normals[size_t(k)] = {sum.y, -sum.x};
    // Equals twice the cosine of half the turning angle: 2 with no turn, about 1.41 at a right
    // angle, 0 at a full reversal.
    ring.sharpness[size_t(k)] = engine::length(sum);
    ring.length += engine::hypotLength(ring.points[size_t(ring.wrap(k + 1))] - ring.points[size_t(k)]);
  }
  if (n > 0) {
    ring.minX = ring.maxX = ring.points[0].x;
    ring.minY = ring.maxY = ring.points[0].y;
    for (const Point2D& p : ring.points) {
      ring.minX = std::min(ring.minX, p.x);
      ring.maxX = std::max(ring.maxX, p.x);
      ring.minY = std::min(ring.minY, p.y);
      ring.maxY = std::max(ring.maxY, p.y);
    }
  }
  return ring;
}

// Flat in depth: its width x 0.13 exceeds its extent in y.
bool thinRing(const Ring& ring) {
  // A ring 100 wide is thin when it is less than 13 deep.
  return (ring.maxX - ring.minX) * 0.13f > ring.maxY - ring.minY;
}

// Twice the signed area of the triangle, positive when c lies to the left of the line from a to b.
// It is worked out in double because the signs decide whether segments cross.
double orientation(Point2D a, Point2D b, Point2D c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// The two segments cross at a point inside both.
bool segmentsCross(Point2D a, Point2D b, Point2D c, Point2D d) {
  // Boxes that do not overlap strictly cannot cross.
  if (std::max(a.x, b.x) <= std::min(c.x, d.x) || std::max(c.x, d.x) <= std::min(a.x, b.x)) return false;
  if (std::max(a.y, b.y) <= std::min(c.y, d.y) || std::max(c.y, d.y) <= std::min(a.y, b.y)) return false;
  // Both ends of each segment must lie strictly on opposite sides of the other, so segments that
  // merely touch or run along one line do not count as crossing.
  const double o1 = orientation(a, b, c), o2 = orientation(a, b, d);
  const double o3 = orientation(c, d, a), o4 = orientation(c, d, b);
  return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

// Whether the link from a point of the ring (index at, -1 for none) crosses
// an edge of the ring other than the two edges at that point.
bool linkCrossesRing(Point2D from, Point2D to, const Ring& ring, int at) {
  const int n = ring.size();
  // Fewer than three points enclose nothing that a link could cut across.
  if (n < 3) return false;
  for (int k = 0; k < n; ++k) {
    // Edge k runs from point k to k + 1, so the edges meeting at the link's own point are at and
    // at - 1.
    if (at >= 0 && (k == at || k == ring.wrap(at - 1))) continue;
    if (segmentsCross(from, to, ring.points[size_t(k)], ring.points[size_t(ring.wrap(k + 1))])) return true;
  }
  return false;
}

// Prices a link between a lower and an upper point. It holds references, so both rings must
// outlive it.
struct Stitch {
  const Ring& p;  // lower
  const Ring& q;  // upper
  bool thin = false;

  // The price starts as the distance in plan, without the height between the sections. It is then
  // lowered for links that join corners or run along both normals, and raised for links that cut
  // across a thin ring.
  float cost(int i, int j) const {
    const Point2D a = p.points[size_t(i)], b = q.points[size_t(j)];
    float c = engine::hypotLength(b - a);
    if (c < kPointTolerance) c = 0.0f;
    const Point2D d = engine::normalizedOr(b - a, 1e-7f, Point2D{});
    const float mp = p.sharpness[size_t(i)], mq = q.sharpness[size_t(j)];
    const float most = std::max(mp, mq);
    // Follows the flatter of the two points, so the discount below needs a corner on both rings.
    // Two right-angled corners give about 0.35, so a link of length 10 between them costs about
    // 3.5; one straight point gives 1 and no discount.
    const float w = most * most * most * 0.125f;
    if (w < 0.5f) {
      c *= w;
    } else if (mp > 1.5f && mq > 1.5f) {
      const Point2D np = p.normals[size_t(i)], nq = q.normals[size_t(j)];
      // The product is 1 when the link runs along both normals and falls as it slants. At 1 the
      // factor f is 0.6 and the price drops to 0.216 of the distance; just above 0.6 it is nearly
      // 1, so the price does not jump at the limit.
      const float h =
          std::fabs((nq.x / mq) * d.x + (nq.y / mq) * d.y) * std::fabs((np.x / mp) * d.x + (np.y / mp) * d.y);
      if (h > 0.6f) {
        const float f = 1.6f - h;
        c *= f * f * f;
      }
    }
    // A surcharge and not a ban, so a point whose links all cross still finds a partner. The test
    // walks both rings for each link, which is why it is kept to thin rings.
    if (thin && (linkCrossesRing(a, b, p, i) || linkCrossesRing(a, b, q, j))) c += 1000.0f;
    return c;
  }
};

// The value taken into the range [low, low + period) by whole periods.
int intoRange(int value, double low, int period) {
  while (value < low) value += period;
  while (value >= low + period) value -= period;
  return value;
}

// The longest run from a matched point to the next in a ring of the given
// size (the whole ring without matches).
int longestRun(const std::vector<int>& map, int size) {
  std::vector<int> matched;
  for (int k = 0; k < size; ++k)
    if (map[size_t(k)] >= 0) matched.push_back(k);
  if (matched.empty()) return size;
  int run = 0;
  for (size_t m = 0; m < matched.size(); ++m) {
    const int from = matched[m];
    const int to = matched[(m + 1) % matched.size()];
    int gap = to - from;
    // Closes the circle: in a ring of 10 with matches at 2, 5 and 9 the gaps are 3, 4 and 3. A
    // single match gives 0 and becomes the whole ring.
    if (gap <= 0) gap += size;
    run = std::max(run, gap);
  }
  return run;
}

}  // namespace

// Each step along a ring makes one triangle, so the band needs as many as the two rings have
// points. A ring standing for a point adds none, just as stitchRings takes no step along it.
int32_t loftTriangleBandSize(const engine::Item* lower, const engine::Item* upper) {
  return (pointRing(lower) ? 0 : itemCount(lower)) + (pointRing(upper) ? 0 : itemCount(upper));
}

void stitchRings(const engine::Item* lower, const engine::Item* upper, int32_t firstLowerVertex,
                 LoftTriangle* band) {
  // Writes nothing when either ring is empty or there is no band. Otherwise it finds reliable
  // pairs of points, picks a way of walking from how well they cover the rings, and goes round
  // both rings from the cheapest pair.
  const Ring p = makeRing(lower);
  const Ring q = makeRing(upper);
  const int c = p.size(), n = q.size();
  if (c == 0 || n == 0 || !band) return;
  Stitch stitch{p, q, thinRing(p) || thinRing(q)};
  std::vector<float> costs(size_t(c) * size_t(n));
  for (int i = 0; i < c; ++i)
    for (int j = 0; j < n; ++j) costs[size_t(i) * size_t(n) + size_t(j)] = stitch.cost(i, j);
  // Indices wrap here, so callers may ask for i + 1 or j + 1 past the last point.
  const auto cost = [&](int i, int j) { return costs[size_t(p.wrap(i)) * size_t(n) + size_t(q.wrap(j))]; };

  // The nearest partner of every point of each ring (first of equals).
  std::vector<int> nearP(static_cast<size_t>(c)), nearQ(static_cast<size_t>(n));
  const auto nearestMaps = [&] {
    for (int i = 0; i < c; ++i) {
      int best = 0;
      for (int j = 1; j < n; ++j)
        if (cost(i, j) < cost(i, best)) best = j;
      nearP[size_t(i)] = best;
    }
    for (int j = 0; j < n; ++j) {
      int best = 0;
      for (int i = 1; i < c; ++i)
        if (cost(i, j) < cost(best, j)) best = i;
      nearQ[size_t(j)] = best;
    }
  };
  nearestMaps();
  // Mutual pairs; the p map keeps only them.
  std::vector<int> mapP = nearP, mapQ = nearQ;
  for (int i = 0; i < c; ++i)
    if (nearQ[size_t(nearP[size_t(i)])] != i) mapP[size_t(i)] = -1;

  // Pairs whose order along q runs against their order along p are dropped,
  // pass by pass.
  bool bigJump = false;
  const auto pairCount = [&] {
    return static_cast<int>(std::count_if(mapP.begin(), mapP.end(), [](int j) { return j >= 0; }));
  };
  // Each further pass needs a pair to have been removed, so the loop ends. Two pairs or fewer
  // cannot contradict each other's order round a closed ring.
  for (;;) {
    if (pairCount() <= 2) break;
    bigJump = false;
    bool removed = false;
    std::vector<int> pairs;
    for (int i = 0; i < c; ++i)
      if (mapP[size_t(i)] >= 0) pairs.push_back(i);
    for (size_t k = 0; k + 1 < pairs.size(); ++k) {
      const int i1 = pairs[k], i2 = pairs[k + 1];
      // The step along q between neighbouring partners, taken into [-n/4, 3n/4). With n = 20,
      // partners 18 then 1 give 3, a step forward over the seam; partners 5 then 3 give -2, a step
      // back.
      const int h = intoRange(mapP[size_t(i2)] - mapP[size_t(i1)], -(n / 4.0), n);
      if (h < 0) {
        // Nothing here tells which of the two is out of order, so both go, and the extra ++k keeps
        // the dropped i2 from being compared with its successor.
        mapP[size_t(i1)] = -1;
        mapP[size_t(i2)] = -1;
        removed = true;
        ++k;
      } else if (h > n / 3.0) {
        bigJump = true;
      }
    }
    if (!removed) break;
  }

  // Mode 0 follows the cheaper link at each step. Few pairs, a wide jump or perimeters differing
  // by more than half call for more guidance: mode 2 spreads the steps between matched pairs when
  // they lie close together in either ring, for 40 points less than 10 apart, and mode 1 steers
  // towards the nearest partners.
  int mode = 0;
  if (c > 1 && n > 1 &&
      (pairCount() < 4 || bigJump || p.length > 1.5f * q.length || q.length > 1.5f * p.length)) {
    // The p map has lost pairs since the q map was made; keep a q entry only where both still
    // agree.
    for (int j = 0; j < n; ++j)
      if (mapQ[size_t(j)] < 0 || mapP[size_t(mapQ[size_t(j)])] != j) mapQ[size_t(j)] = -1;
    const int runP = longestRun(mapP, c), runQ = longestRun(mapQ, n);
    mode = (runP < c / 4.0 || runQ < n / 4.0) ? 2 : 1;
  }

  // The start: the mutual pair of lowest cost, else the lowest of the plain
  // p map.
  int t = -1, u = 0;
  for (int i = 0; i < c; ++i)
    if (mapP[size_t(i)] >= 0 && (t < 0 || cost(i, mapP[size_t(i)]) < cost(t, u))) {
      t = i;
      u = mapP[size_t(i)];
    }
  if (t < 0) {
    t = 0;
    u = nearP[0];
    for (int i = 1; i < c; ++i)
      if (cost(i, nearP[size_t(i)]) < cost(t, u)) {
        t = i;
        u = nearP[size_t(i)];
      }
  }
  if (mode != 2) nearestMaps();

  // Mode 2: the matched pairs in p order from the start, each with the steps
  // to the next.
  std::vector<int> matched;
  if (mode == 2) {
    for (int k = 0; k < c; ++k) {
      const int i = p.wrap(t + k);
      if (mapP[size_t(i)] >= 0) matched.push_back(i);
    }
    if (matched.empty() || matched[0] != t) matched.insert(matched.begin(), t);
  }
  const auto partner = [&](int i) { return i == t ? u : mapP[size_t(i)]; };

  const int lowerSteps = p.advances ? c : 0;
  const int upperSteps = q.advances ? n : 0;
  const int total = lowerSteps + upperSteps;
  const int32_t lowerBase = firstLowerVertex;
  // Relies on the upper section's vertices being numbered straight after the lower's.
  const int32_t upperBase = firstLowerVertex + c;
  int i = t, j = u, doneP = 0, doneQ = 0;
  // Mode 2's progress between two matched pairs.
  size_t segment = 0;
  int segmentP = 0, segmentQ = 0, takenP = 0, takenQ = 0;
  const auto startSegment = [&] {
    const int from = matched[segment];
    const int to = matched[(segment + 1) % matched.size()];
    // Wrapping carries a segment over the seam: from point 7 to point 2 in a ring of 10 is 5
    // steps.
    segmentP = matched.size() == 1 ? c : p.wrap(to - from);
    segmentQ = matched.size() == 1 ? n : q.wrap(partner(to) - partner(from));
    if (segmentP == 0) segmentP = c;
    if (segmentQ == 0 && segment + 1 == matched.size()) segmentQ = n;
    takenP = takenQ = 0;
  };
  if (mode == 2) startSegment();

  // Each step moves one ring on by one point and writes one triangle. After the last step both
  // rings have gone round once and are back at the starting link, which closes the band.
  for (int step = 0; step < total; ++step) {
    bool advanceQ;
    // A finished ring, or one standing for a point, stays where it is and the rest of the band
    // fans out from its current point.
    if (doneP >= lowerSteps) {
      advanceQ = true;
    } else if (doneQ >= upperSteps) {
      advanceQ = false;
    } else if (mode == 2) {
      if (takenP >= segmentP && takenQ >= segmentQ) {
        segment = (segment + 1) % matched.size();
        startSegment();
      }
      // Neither ring may pass the next matched point before the other reaches its partner. With 4
      // lower and 2 upper steps in the segment the order is lower, upper, lower, lower, upper,
      // lower.
      if (takenP >= segmentP) {
        advanceQ = true;
      } else if (takenQ >= segmentQ) {
        advanceQ = false;
      } else {
        // The ring with the smaller share of its steps done goes next.
        advanceQ = double(takenQ) * segmentP < double(takenP) * segmentQ;
      }
    } else {
      int tieBreak = 0;
      if (mode == 1) {
        // Steers by the ring with fewer points: o is how far the other ring's position lies behind
        // that point's nearest partner, taken the shorter way round.
        if (n >= c) {
          int o = nearP[size_t(i)] - j;
          while (o <= -n / 2.0) o += n;
          while (o > n / 2.0) o -= n;
          tieBreak = o < 0 ? -1 : o > 0 ? 1 : 0;
        } else {
          int o = nearQ[size_t(j)] - i;
          while (o <= -c / 2.0) o += c;
          while (o > c / 2.0) o -= c;
          tieBreak = o < 0 ? 1 : o > 0 ? -1 : 0;
        }
      }
      // Despite its name this decides first; the prices are compared when the walk is exactly at
      // the nearest partner, or in mode 0.
      if (tieBreak != 0) {
        advanceQ = tieBreak > 0;
      } else {
        const float g = cost(i + 1, j);
        const float f = cost(i, j + 1);
        advanceQ = f < g;
      }
    }
    LoftTriangle& triangle = band[step];
    triangle.vertices[0] = upperBase + j;
    triangle.vertices[1] = lowerBase + i;
    if (advanceQ) {
      j = q.wrap(j + 1);
      triangle.vertices[2] = upperBase + j;
      triangle.advancedUpper = 1;
      ++doneQ;
      ++takenQ;
    } else {
      i = p.wrap(i + 1);
      triangle.vertices[2] = lowerBase + i;
      triangle.advancedUpper = 0;
      ++doneP;
      ++takenP;
    }
  }
}

void loftSections(float resolution, SolidSection* sections, int32_t* vertexCount, int32_t* triangleCount,
                  engine::Point3D** vertices, LoftTriangle** triangles) {
  // A higher resolution gives a smaller share: 0.1 at 0, about 0.037 at 0.5 and 0.014 at 1. At 0.5
  // an outline 100 long has its straight pieces cut to below about 3.7.
  const float share = 0.1f * std::exp(-2.0f * resolution);
  // All outlines are cut before any is counted, because a band's size also depends on the next
  // section's outline.
  for (SolidSection* s = sections; s; s = s->next) {
    const float length = engine::itemListLength(s->outline);
    if (length > kPointTolerance) splitLongLines(share * length, &s->outline);
  }
  int32_t points = 0, bands = 0;
  for (SolidSection* s = sections; s; s = s->next) {
    s->pointCount = itemCount(s->outline);
    s->firstVertex = points;
    s->firstTriangle = bands;
    // The last section has no neighbour above it and so no band.
    s->triangleCount = s->next && s->pointCount > 0 && s->next->outline
                           ? loftTriangleBandSize(s->outline, s->next->outline)
                           : 0;
    points += s->pointCount;
    bands += s->triangleCount;
  }
  *vertexCount = points;
  *triangleCount = bands;
  *vertices = newArray<engine::Point3D>(size_t(points));
  *triangles = newArray<LoftTriangle>(size_t(bands));
  for (SolidSection* s = sections; s; s = s->next) {
    int32_t k = s->firstVertex;
    // Vertices follow the order of the items, the same order in which makeRing numbers its points.
    for (const Item* item = s->outline; item; item = item->next, ++k) {
      const Point2D start = engine::itemStartPointValue(item);
      (*vertices)[k] = {start.x, start.y, s->height};
    }
    if (s->triangleCount > 0)
      stitchRings(s->outline, s->next->outline, s->firstVertex, *triangles + s->firstTriangle);
  }
  // An inner outline is used twice, as the upper ring of one band and the lower ring of the next,
  // so none can go before all bands are made.
  for (SolidSection* s = sections; s; s = s->next) engine::freeItemList(&s->outline);
}

}  // namespace fold
