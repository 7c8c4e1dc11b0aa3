#include "engine/geometry/box_clip.h"

#include <cmath>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

// Where the straight piece p0-p1 crosses the side q0-q1, both bounded; nothing
// for parallel or overlapping pieces.
void lineSideHits(Point2D p0, Point2D p1, Point2D q0, Point2D q1, std::vector<Point2D>& hits) {
  const Point2D r = p1 - p0;
  const Point2D s = q1 - q0;
  const double denom = static_cast<double>(r.x) * s.y - static_cast<double>(r.y) * s.x;
  const double lr = hypotLength(r);
  const double ls = hypotLength(s);
  if (lr < kPointTolerance || ls < kPointTolerance) return;
  if (std::fabs(denom) < 1e-9 * lr * ls) return;
  const double qx = q0.x - p0.x;
  const double qy = q0.y - p0.y;
  const double t = (qx * s.y - qy * s.x) / denom;
  const double u = (qx * r.y - qy * r.x) / denom;
  const double tr = kPointTolerance / lr;
  const double ts = kPointTolerance / ls;
  if (t < -tr || t > 1.0 + tr || u < -ts || u > 1.0 + ts) return;
  hits.push_back({static_cast<float>(p0.x + t * r.x), static_cast<float>(p0.y + t * r.y)});
}

// Where the circle of the arc crosses the side q0-q1 (bounded on the side;
// whether the point lies on the arc is decided by the caller).
void circleSideHits(Point2D centre, float radius, Point2D q0, Point2D q1,
                    std::vector<Point2D>& hits) {
  const double dx = q1.x - q0.x;
  const double dy = q1.y - q0.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 < static_cast<double>(kPointTolerance) * kPointTolerance) return;
  const double fx = q0.x - centre.x;
  const double fy = q0.y - centre.y;
  const double bq = (fx * dx + fy * dy) / len2;
  const double cq = (fx * fx + fy * fy - static_cast<double>(radius) * radius) / len2;
  const double disc = bq * bq - cq;
  if (disc < 0.0) return;
  const double root = std::sqrt(disc);
  const double tol = kPointTolerance / std::sqrt(len2);
  const double ts[2] = {-bq - root, -bq + root};
  for (int i = 0; i < (root > 0.0 ? 2 : 1); ++i) {
    if (ts[i] < -tol || ts[i] > 1.0 + tol) continue;
    hits.push_back({static_cast<float>(q0.x + ts[i] * dx), static_cast<float>(q0.y + ts[i] * dy)});
  }
}

// The angle of p about the arc's centre from its start, wrapped toward the
// arc's direction of travel.
float relativeAngle(const SegmentGeom& arc, float startAngle, Point2D p) {
  float rel = normalizeAngle(static_cast<double>(angleAboutCentre(arc.centre, p)) - startAngle);
  if (arc.sweep > 0.0f && rel < 0.0f && rel < arc.sweep + 1e-5f - kFullTurn) rel += kFullTurn;
  if (arc.sweep < 0.0f && rel > 0.0f && rel > arc.sweep + kFullTurn - 1e-5f) rel -= kFullTurn;
  return rel;
}

}  // namespace

int clipSegmentToBox(const SegmentGeom& segment, Point2D c, float a, float b, Point2D v,
                     ClipPieces& pieces, int* meetings) {
  const Point2D n{-v.y, v.x};
  const float ha = a / 2.0f;
  const float hb = b / 2.0f;
  const Point2D corners[4] = {
      {c.x - ha * v.x - hb * n.x, c.y - ha * v.y - hb * n.y},
      {c.x + ha * v.x - hb * n.x, c.y + ha * v.y - hb * n.y},
      {c.x + ha * v.x + hb * n.x, c.y + ha * v.y + hb * n.y},
      {c.x - ha * v.x + hb * n.x, c.y - ha * v.y + hb * n.y},
  };
  const bool straight = isStraight(segment);
  const float startAngle = straight ? 0.0f : angleAboutCentre(segment.centre, segment.start);

  // Each cut with its distance from the start: along a line, or as the angle
  // turned from the start along an arc.
  struct Cut {
    Point2D point;
    float along;
  };
  std::vector<Cut> cuts;
  std::vector<Point2D> hits;
  for (int i = 0; i < 4; ++i) {
    hits.clear();
    if (straight)
      lineSideHits(segment.start, segment.end, corners[i], corners[(i + 1) % 4], hits);
    else
      circleSideHits(segment.centre, segment.radius, corners[i], corners[(i + 1) % 4], hits);
    for (const Point2D& h : hits) {
      if (straight) {
        cuts.push_back({h, pointDistance(segment.start, h)});
        continue;
      }
      const float rel = relativeAngle(segment, startAngle, h);
      const float slack = segment.radius > 0.0f ? kPointTolerance / segment.radius : 0.0f;
      const bool onArc = segment.sweep >= 0.0f ? rel >= -slack && rel <= segment.sweep + slack
                                               : rel <= slack && rel >= segment.sweep - slack;
      if (onArc) cuts.push_back({h, rel});
    }
  }
  // Nearest first (a selection sort keeps equal cuts in the order found).
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < cuts.size(); ++j)
      if (std::fabs(cuts[j].along) < std::fabs(cuts[best].along)) best = j;
    std::swap(cuts[i], cuts[best]);
  }
  if (meetings) {
    // A cut through a corner is found on both of its sides: count it once.
    *meetings = 0;
    for (size_t i = 0; i < cuts.size(); ++i)
      if (i == 0 || !pointsCoincide(cuts[i].point, cuts[i - 1].point)) ++*meetings;
  }
  cuts.insert(cuts.begin(), {segment.start, 0.0f});
  cuts.push_back({segment.end, straight ? segment.length : segment.sweep});

  int count = 0;
  for (size_t i = 0; i + 1 < cuts.size() && count < 5; ++i) {
    const Cut& from = cuts[i];
    const Cut& to = cuts[i + 1];
    Point2D middle;
    SegmentGeom piece;
    if (straight) {
      middle = midPoint(from.point, to.point);
      piece.start = from.point;
      piece.end = to.point;
      piece.length = pointDistance(from.point, to.point);
    } else {
      const float mean = normalizeAngle(startAngle + (from.along + to.along) / 2.0);
      polarPoint(segment.centre, segment.radius, mean, middle);
      piece.radius = segment.radius;
      piece.centre = segment.centre;
      piece.start = from.point;
      piece.end = to.point;
      piece.sweep = to.along - from.along;
      piece.length = std::fabs(piece.sweep) * segment.radius;
    }
    const Point2D offset = middle - c;
    const bool outside = std::fabs(dotProduct(v, offset)) >= ha + kPointTolerance ||
                         std::fabs(crossProduct(v, offset)) >= hb + kPointTolerance;
    if (!outside || piece.length < kPointTolerance) continue;
    pieces[static_cast<size_t>(count++)] = piece;
  }
  if (count == 1) pieces[1] = pieces[0];
  return count;
}

}  // namespace engine
