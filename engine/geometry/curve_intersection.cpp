/*
 * Finds where two lines, arcs or Beziers meet and lists the hits by rising parameter on the first
 * curve. Two line items go straight to the segment solver; other pairs are cut into monotone
 * pieces, and PairSolver halves piece pairs until their end tangents show either a clean crossing,
 * left to newton, or near-parallel running, left to tangent. One CurveIntersection record carries
 * the forms, the hits, the parameter windows and the clamp and overlap flags through all steps.
 * Hits enter through insertCurveHit, which keeps the order and drops neighbouring duplicates, and
 * a found overlap ends the search.
 */
#include "engine/geometry/curve_intersection.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;  // points coincide, boxes overlap, pieces are short
// Compared with cross products of unit tangents, which are sines: 0.02 is about 1.1 degrees, and
// 0.15 below about 8.6.
constexpr float kTransversal = 0.02f;    // end tangents this far from parallel cross once
constexpr float kNearlyParallel = 0.15f; // below this at all four ends: the tangent solver
constexpr float kRootsApart = 0.02f;     // two crossings this far apart are searched apart
constexpr double kParallelTangents = 1e-5;
constexpr double kHalfPi = 1.57079632679489661923;
// Enough for a cubic: two turns in x, two in y, two inflections and the closing 1 make seven.
constexpr int kMaxCuts = 8;
constexpr int kTangentSteps = 5;
constexpr int kMaxDepth = 40;            // halvings of one piece pair (guards against NaN input)

bool coincide(Point2D p, Point2D q) { return pointsCoincide(p, q); }
Point2D leftNormalOf(Point2D t) {
  return {-t.y, t.x};
}

// Moves t (within [lo, hi]) to the foot of the point on the curve.
float projectParam(const CurveForm& f, float t, Point2D point, float lo, float hi) {
  for (int step = 0; step < 4; ++step) {
    CurveFrame frame;
    evalCurveFrame(f, t, frame);
    if (frame.speed <= 0.0f) break;
    t = std::clamp(t + dotProduct(point - frame.point, frame.tangent) / frame.speed, lo, hi);
  }
  return t;
}

struct Box {
  float xmin, xmax, ymin, ymax;
  float size() const { return (xmax - xmin) + (ymax - ymin); }
};

// Two end points bound a whole piece only because pieces are monotone in x and y; a curve not yet
// cut could bulge out of this box.
Box boxOf(Point2D p, Point2D q) {
  return {std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y), std::max(p.y, q.y)};
}

bool boxesOverlapMargin(const Box& a, const Box& b, float margin) {
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

// A monotone piece of one curve: its parameter range and end frames.
struct Piece {
  const CurveForm* form;
  CurveFrame lo, hi;
  Box box() const { return boxOf(lo.point, hi.point); }
};

Piece pieceOf(const CurveForm& form, float t0, float t1) {
  Piece p{&form, {}, {}};
  evalCurveFrame(form, t0, p.lo);
  evalCurveFrame(form, t1, p.hi);
  return p;
}

// Second derivative of the curve with respect to t.
Point2D secondDerivative(const CurveForm& f, float t) {
  if (f.kind == kCurveCubic) {
    CubicDerivatives d;
    cubicDerivatives(t, f, d);
    return {float(d.ddx), float(d.ddy)};
  }
  if (f.kind == kCurveArc) {
    // An arc's angle runs as w[2] + t w[4] at radius w[3], so the second derivative points to the
    // centre with size radius times sweep squared. Straight lines fall through to zero.
    const double a = double(f.w[2]) + double(t) * f.w[4];
    const double k = -double(f.w[4]) * f.w[4] * f.w[3];
    return {float(k * std::cos(a)), float(k * std::sin(a))};
  }
  return {};
}

void arcQuadrantCrossings(const CurveForm& f, int& count, float* values) {
  const double a0 = f.w[2];
  const double sweep = f.w[4];
  if (std::fabs(sweep) <= 1e-8) return;
  const double step = sweep > 0.0 ? kHalfPi : -kHalfPi;
  // The first multiple of a quarter turn strictly past the start, in the sweep's direction. Start
  // 0.5 and sweep 2 give k = 1 and t = 0.535; k = 2 gives t = 1.32, which ends the loop.
  double k = sweep > 0.0 ? std::floor(a0 / kHalfPi) + 1.0 : std::ceil(a0 / kHalfPi) - 1.0;
  for (int guard = 0; guard < 6; ++guard, k += step > 0.0 ? 1.0 : -1.0) {
    const double t = (k * kHalfPi - a0) / sweep;
    if (t >= 0.999999) break;
    // The limit leaves one slot free for the closing 1 that cutParams adds.
    if (t > 1e-6 && count < kMaxCuts - 1) values[count++] = float(t);
  }
}

// With the cubic as a t^3 + b t^2 + c t + d, the first two calls find where x' and y' vanish. The
// third solves x' y'' - y' x'' = 0, whose cubic terms cancel, leaving a quadratic. Values are
// appended unsorted, and a double root comes twice.
void cubicTurns(const CurveForm& f, bool inflections, int& count, float* values) {
  const float ax = f.w[2], ay = f.w[3], bx = f.w[4], by = f.w[5], cx = f.w[6], cy = f.w[7];
  quadraticRootsInUnit(3.0f * ax, 2.0f * bx, cx, count, values);
  quadraticRootsInUnit(3.0f * ay, 2.0f * by, cy, count, values);
  if (inflections)
    quadraticRootsInUnit(3.0f * (ay * bx - ax * by), 3.0f * (ay * cx - ax * cy), by * cx - bx * cy, count, values);
}

// Cut parameters of a curve, ascending and closed by 1.
int cutParams(const CurveForm& f, float cuts[kMaxCuts]) {
  int n = 0;
  if (f.kind == kCurveArc) arcQuadrantCrossings(f, n, cuts);
  if (f.kind == kCurveCubic) cubicTurns(f, true, n, cuts);
  std::sort(cuts, cuts + n);
  cuts[n++] = 1.0f;
  return n;
}

// Solves pairs of pieces and writes into the record it refers to, which must outlive it.
// Parameters always refer to the whole curves, so hits from different pieces can be compared
// directly.
class PairSolver {
 public:
  explicit PairSolver(CurveIntersection& r) : r_(r) {}

  void solvePieces(const Piece& a, const Piece& b, int depth);

 private:
  void newton(float a0, float a1, float b0, float b1, bool restricted);
  void polish(float a0, float a1, float b0, float b1, float& ta, float& tb) const;
  void tangent(float a0, float a1, float b0, float b1);
  bool parallelAtMiddles(float a0, float a1, float b0, float b1, float& ta, float& tb, float& normal);
  void stretchEnd(float& ta, float& tb) const;
  bool touchNewton(float a0, float a1, float b0, float b1, float& ta, float& tb, float& normal);
  bool plainNewton(float a0, float a1, float b0, float b1, float& ta, float& tb, float& normal);
  void crossingsNearTouch(float u, float m);
  void alongEachOther(float u, float m);
  CurveFrame frameA(float t) const { CurveFrame f; evalCurveFrame(r_.formA, t, f); return f; }
  CurveFrame frameB(float t) const { CurveFrame f; evalCurveFrame(r_.formB, t, f); return f; }

  CurveIntersection& r_;
};

void PairSolver::solvePieces(const Piece& a, const Piece& b, int depth) {
  const Box boxA = a.box(), boxB = b.box();
  if (r_.overlap || !boxesOverlapMargin(boxA, boxB, kTol)) return;
  // Pairs this small or this deep are not halved further; the tangent solver gets the last word on
  // whether they touch.
  if ((boxA.size() < kTol && boxB.size() < kTol) || depth > kMaxDepth) {
    tangent(a.lo.t, a.hi.t, b.lo.t, b.hi.t);
    return;
  }
  const float crosses[4] = {crossProduct(a.lo.tangent, b.lo.tangent), crossProduct(a.lo.tangent, b.hi.tangent),
                            crossProduct(a.hi.tangent, b.lo.tangent), crossProduct(a.hi.tangent, b.hi.tangent)};
  // When all four sines share a sign well away from zero, the directions never become parallel
  // within the pieces, so they cross at most once and one search is enough.
  const bool allAbove = std::all_of(crosses, crosses + 4, [](float c) { return c > kTransversal; });
  const bool allBelow = std::all_of(crosses, crosses + 4, [](float c) { return c < -kTransversal; });
  if (allAbove || allBelow) {
    newton(a.lo.t, a.hi.t, b.lo.t, b.hi.t, false);
    return;
  }
  if (std::all_of(crosses, crosses + 4, [](float c) { return std::fabs(c) < kNearlyParallel; })) {
    tangent(a.lo.t, a.hi.t, b.lo.t, b.hi.t);
    return;
  }
  // Halving the larger box keeps both pieces of similar size, so the box test soon rejects the
  // pairs that lie apart.
  if (boxA.size() > boxB.size()) {
    const float mid = (a.lo.t + a.hi.t) / 2.0f;
    solvePieces(pieceOf(*a.form, a.lo.t, mid), b, depth + 1);
    solvePieces(pieceOf(*a.form, mid, a.hi.t), b, depth + 1);
  } else {
    const float mid = (b.lo.t + b.hi.t) / 2.0f;
    solvePieces(a, pieceOf(*b.form, b.lo.t, mid), depth + 1);
    solvePieces(a, pieceOf(*b.form, mid, b.hi.t), depth + 1);
  }
}

// Points that coincide within the point tolerance are settled onto the
// crossing itself by two more steps, each kept only when it brings the
// curves closer.
void PairSolver::polish(float a0, float a1, float b0, float b1, float& ta, float& tb) const {
  for (int step = 0; step < 2; ++step) {
    const CurveFrame fa = frameA(ta), fb = frameB(tb);
    const Point2D v = fb.point - fa.point;
    const float k = crossProduct(fa.tangent, fb.tangent);
    if (k == 0.0f || fa.speed <= 0.0f || fb.speed <= 0.0f) return;
    // The step to the crossing of the two tangent lines: with A at (0, 0) heading along x and B at
    // (3, -1) heading along y, A moves 3 and B moves 1. Dividing by the speed makes these
    // parameters.
    const float na = std::clamp(ta + crossProduct(v, fb.tangent) / k / fa.speed, a0, a1);
    const float nb = std::clamp(tb + crossProduct(v, fa.tangent) / k / fb.speed, b0, b1);
    if (pointDistance(frameA(na).point, frameB(nb).point) >= pointDistance(fa.point, fb.point)) return;
    ta = na;
    tb = nb;
  }
}

// Searches one crossing from the middles of both ranges, with steps held inside them. A search
// that ends with the points apart adds nothing. With restricted set, the hit must also lie within
// the windows of the record, which tangent has to fill beforehand.
void PairSolver::newton(float a0, float a1, float b0, float b1, bool restricted) {
  float ta = (a0 + a1) / 2.0f, tb = (b0 + b1) / 2.0f;
  for (int step = 0; step < 6; ++step) {
    const CurveFrame fa = frameA(ta), fb = frameB(tb);
    if (step <= 4 && coincide(fa.point, fb.point)) break;
    const Point2D v = fb.point - fa.point;
    const float k = crossProduct(fa.tangent, fb.tangent);
    if (k == 0.0f || fa.speed <= 0.0f || fb.speed <= 0.0f) break;
    const float wantA = ta + crossProduct(v, fb.tangent) / k / fa.speed;
    const float wantB = tb + crossProduct(v, fa.tangent) / k / fb.speed;
    const float na = std::clamp(wantA, a0, a1), nb = std::clamp(wantB, b0, b1);
    const bool movedA = na != ta, movedB = nb != tb;
    if (step >= 2) {
      // One curve is held at the end of its range while the other still wants to move by more than
      // the tolerance, so the crossing lies outside this pair. The first two steps are exempt,
      // since early steps may overshoot and return.
      const bool stuckA = na != wantA && std::fabs(wantB - tb) * fb.speed > kTol;
      const bool stuckB = nb != wantB && std::fabs(wantA - ta) * fa.speed > kTol;
      if (stuckA || stuckB || (!movedA && !movedB)) {
        ta = na;
        tb = nb;
        break;
      }
    }
    ta = na;
    tb = nb;
  }
  if (!coincide(frameA(ta).point, frameB(tb).point)) return;
  polish(a0, a1, b0, b1, ta, tb);
  const CurveFrame fa = frameA(ta);
  if (restricted && !(ta > r_.t1Low && ta < r_.t1High && tb > r_.t2Low && tb < r_.t2High)) return;
  insertCurveHit(ta, tb, fa.point, r_);
}

// Signed curvature of a curve at a frame about the normal n.
double curvatureAbout(const CurveForm& f, const CurveFrame& frame, Point2D n) {
  const Point2D s = secondDerivative(f, frame.t);
  const double speed2 = double(frame.speed) * frame.speed;
  if (speed2 <= 0.0) return 0.0;
  return (double(s.x) * n.x + double(s.y) * n.y) / speed2;
}

// With curvature: Newton steps along A on the angle between A's tangent and
// B's tangent at the foot of A's point, whose root is the point of closest
// approach (or of touching) and which the curvature difference drives, so
// that touching curves converge fast. Returns true when converged: the step
// along the curves below 1e-5; normal is the distance left there.
bool PairSolver::touchNewton(float a0, float a1, float b0, float b1, float& ta, float& tb, float& normal) {
  ta = (a0 + a1) / 2.0f;
  tb = (b0 + b1) / 2.0f;
  for (int step = 0; step < kTangentSteps; ++step) {
    const CurveFrame fa = frameA(ta);
    // The foot is sought on the whole of B, not just on the piece, so the result may lie outside
    // b0..b1; duplicates found from neighbouring pieces are dropped on insertion.
    tb = projectParam(r_.formB, tb, fa.point, 0.0f, 1.0f);
    const CurveFrame fb = frameB(tb);
    normal = pointDistance(fa.point, fb.point);
    const Point2D n = leftNormalOf(fa.tangent);
    // Curves running opposite ways are compared as if they ran the same way, otherwise the angle
    // would be near half a turn.
    const float sense = dotProduct(fa.tangent, fb.tangent) < 0.0f ? -1.0f : 1.0f;
    const double g = crossProduct(fa.tangent, scaleVector(sense, fb.tangent));
    const double dk = curvatureAbout(r_.formB, fb, n) - curvatureAbout(r_.formA, fa, n);
    // Without a difference in curvature, as with two straight stretches, the angle does not change
    // along the curves and the step is undefined; tangent then tries plainNewton.
    if (std::fabs(dk) < 1e-9 || fa.speed <= 0.0f) return false;
    const double ds = -g / dk;
    const double next = ta + ds / fa.speed;
    // A may leave its range by half a width on either side: 0.4..0.6 allows 0.3..0.7.
    if (std::fabs(next - (a0 + a1) / 2.0) > (a1 - a0) + 1e-6) return false;
    ta = float(next);
    if (std::fabs(ds) < 1e-5) {
      // A has just moved, so B's foot and the distance are taken anew to match the returned
      // parameters.
      const CurveFrame ga = frameA(ta);
      tb = projectParam(r_.formB, tb, ga.point, 0.0f, 1.0f);
      normal = pointDistance(ga.point, frameB(tb).point);
      return true;
    }
  }
  return false;
}

// Plain steps on dot(B - A, A') = 0 and dot(B - A, B') = 0 without the
// curvature terms: converged when both point moves are below 0.005; gives
// up after five steps, on a step wider than its range or a singular one.
bool PairSolver::plainNewton(float a0, float a1, float b0, float b1, float& ta, float& tb, float& normal) {
  ta = (a0 + a1) / 2.0f;
  tb = (b0 + b1) / 2.0f;
  for (int step = 0; step < kTangentSteps; ++step) {
    const CurveFrame fa = frameA(ta), fb = frameB(tb);
    const double dAx = double(fa.tangent.x) * fa.speed, dAy = double(fa.tangent.y) * fa.speed;
    const double dBx = double(fb.tangent.x) * fb.speed, dBy = double(fb.tangent.y) * fb.speed;
    const double vx = double(fb.point.x) - fa.point.x, vy = double(fb.point.y) - fa.point.y;
    const double f1 = vx * dAx + vy * dAy, f2 = vx * dBx + vy * dBy;
    const double j11 = -(dAx * dAx + dAy * dAy), j12 = dBx * dAx + dBy * dAy;
    const double j22 = dBx * dBx + dBy * dBy;
    // This equals minus the square of the cross product of the two derivatives, so it vanishes for
    // parallel tangents and the steps cannot be solved.
    const double det = j11 * j22 + j12 * j12;
    if (std::fabs(det) <= 1e-10) return false;
    const double da = (-f1 * j22 + f2 * j12) / det;
    const double db = (-j11 * f2 - j12 * f1) / det;
    if (std::fabs(da) > (a1 - a0) + 1e-6 || std::fabs(db) > (b1 - b0) + 1e-6) return false;
    ta = float(ta + da);
    tb = float(tb + db);
    if (std::fabs(da) * fa.speed < kTol && std::fabs(db) * fb.speed < kTol) {
      normal = pointDistance(frameA(ta).point, frameB(tb).point);
      return true;
    }
  }
  return false;
}

// Curves whose tangents are parallel at the middles of the ranges: B's
// parameter is taken to the foot of A's middle point.
bool PairSolver::parallelAtMiddles(float a0, float a1, float b0, float b1, float& ta, float& tb, float& normal) {
  ta = (a0 + a1) / 2.0f;
  tb = (b0 + b1) / 2.0f;
  const CurveFrame fa = frameA(ta), fb = frameB(tb);
  if (std::fabs(crossProduct(fa.tangent, fb.tangent)) >= kParallelTangents) return false;
  tb = projectParam(r_.formB, tb, fa.point, 0.0f, 1.0f);
  normal = pointDistance(fa.point, frameB(tb).point);
  return normal < kTol;
}

// Tries the three ways to a closest approach in order: parallel at the middles, then steps with
// curvature, then plain steps. Clamping is on meanwhile, because the approach may lie slightly
// past a curve's end, and the caller's setting is restored on both ways out.
void PairSolver::tangent(float a0, float a1, float b0, float b1) {
  const bool clampWas = r_.clamp;
  r_.clamp = true;
  float ta = 0.0f, tb = 0.0f, normal = 0.0f;
  bool curvature = false;
  if (!parallelAtMiddles(a0, a1, b0, b1, ta, tb, normal)) {
    curvature = touchNewton(a0, a1, b0, b1, ta, tb, normal);
    if (!curvature && !plainNewton(a0, a1, b0, b1, ta, tb, normal)) {
      r_.clamp = clampWas;
      return;
    }
  }
  const CurveFrame fa = frameA(ta), fb = frameB(tb);
  if (fa.speed > 0.0f && fb.speed > 0.0f) {
    // The windows reach one point tolerance of length beyond each end: at a speed of 100, a
    // tolerance of 0.005 becomes 0.00005 in the parameter.
    r_.t1Low = -kTol / fa.speed;
    r_.t1High = 1.0f + kTol / fa.speed;
    r_.t2Low = -kTol / fb.speed;
    r_.t2High = 1.0f + kTol / fb.speed;
  }
  // Curves apart at the approach can still cross beside it, but only a known curvature tells
  // where. Apart without it, nothing is added.
  if (normal > kTol && curvature)
    crossingsNearTouch(ta, tb);
  else if (normal <= kTol)
    alongEachOther(ta, tb);
  r_.clamp = clampWas;
}

// The closest approach lies normal apart: where the curvatures differ the
// curves may cross on both sides of it.
void PairSolver::crossingsNearTouch(float u, float m) {
  const CurveFrame fa = frameA(u), fb = frameB(m);
  const Point2D n = leftNormalOf(fa.tangent);
  const double h = (double(fb.point.x) - fa.point.x) * n.x + (double(fb.point.y) - fa.point.y) * n.y;
  const double kA = curvatureAbout(r_.formA, fa, n), kB = curvatureAbout(r_.formB, fb, n);
  if (kA == kB) return;
  // Near the approach the gap is about h + (kB - kA) s^2 / 2, which is zero at s^2 = 2 h / (kA -
  // kB). With h = 0.02 and a curvature difference of 0.01, s is 2. A negative ratio means the
  // curves bend away from each other.
  const double ratio = 2.0 * h / (kA - kB);
  if (ratio < 0.0) return;
  const double s = std::sqrt(ratio);
  const double sense = dotProduct(fa.tangent, fb.tangent) < 0.0f ? -1.0 : 1.0;
  const float V = float(s / fa.speed), P = float(sense * s / fb.speed);
  if (2.0 * s > kRootsApart) {
    const float wa = std::fabs(V), pa = std::fabs(P);
    // Each search covers 0.7 to 1.3 times the estimated distance on its own side, so neither can
    // reach the other's crossing.
    newton(u - 1.3f * wa, u - 0.7f * wa, std::min(m - P - 0.3f * pa, m - P + 0.3f * pa),
           std::max(m - P - 0.3f * pa, m - P + 0.3f * pa), true);
    newton(u + 0.7f * wa, u + 1.3f * wa, std::min(m + P - 0.3f * pa, m + P + 0.3f * pa),
           std::max(m + P - 0.3f * pa, m + P + 0.3f * pa), true);
    return;
  }
  // This close together the estimates are good enough to enter as they are; insertion merges them
  // when they coincide.
  for (int sign : {-1, 1}) {
    const float ta = u + sign * V, tb = m + sign * P;
    if (ta > r_.t1Low && ta < r_.t1High && tb > r_.t2Low && tb < r_.t2High)
      insertCurveHit(ta, tb, frameA(ta).point, r_);
  }
}

// Touching, or running along each other: the ends of the common stretch,
// else the touching point.
void PairSolver::alongEachOther(float u, float m) {
  CurveFrame fa = frameA(u), fb = frameB(m);
  if (fb.speed > 0.0f) {
    // The distances left along B are taken out first, so that u and m stand for the same place
    // before the stretch is measured from them.
    m += dotProduct(fa.point - fb.point, fb.tangent) / fb.speed;
    fb = frameB(m);
  }
  const bool parallel = std::fabs(crossProduct(fa.tangent, fb.tangent)) < kParallelTangents;
  if (parallel && fa.speed > 1e-10f && fb.speed > 1e-10f) {
    // B's parameter change for one unit on A, negative when the curves run opposite ways; the
    // limits below then come out reversed and are swapped.
    const float ratio = (dotProduct(fa.tangent, fb.tangent) < 0.0f ? -1.0f : 1.0f) * fa.speed / fb.speed;
    // On A, where B's parameter m + ratio (t - u) stays within [0, 1].
    float lo = u + (0.0f - m) / ratio, hi = u + (1.0f - m) / ratio;
    if (lo > hi) std::swap(lo, hi);
    // Cuts the stretch to A's own range. With u = 0.25, m = 0.5 and ratio 2, B's range 0..1 maps
    // to 0..0.5 on A.
    lo = std::max(lo, 0.0f);
    hi = std::min(hi, 1.0f);
    float loB = std::clamp(m + ratio * (lo - u), 0.0f, 1.0f), hiB = std::clamp(m + ratio * (hi - u), 0.0f, 1.0f);
    stretchEnd(lo, loB);
    stretchEnd(hi, hiB);
    const Point2D a0 = frameA(lo).point, a1 = frameA(hi).point;
    // The estimate assumes a constant speed ratio, so the settled ends are tested again. If the
    // first pair is apart, the curves only touch and the single point at u is added below.
    if (coincide(a0, frameB(loB).point)) {
      insertCurveHit(lo, loB, a0, r_);
      if (coincide(a1, frameB(hiB).point)) {
        insertCurveHit(hi, hiB, a1, r_);
        r_.overlap = true;
      }
      return;
    }
  }
  insertCurveHit(u, m, fa.point, r_);
}

// An end of the common stretch, estimated from the speed ratio, settled by
// projecting each curve's point onto the other within [0, 1].
void PairSolver::stretchEnd(float& ta, float& tb) const {
  for (int step = 0; step < 4; ++step) {
    tb = projectParam(r_.formB, tb, frameA(ta).point, 0.0f, 1.0f);
    ta = projectParam(r_.formA, ta, frameB(tb).point, 0.0f, 1.0f);
  }
}

int segmentPairHits(const LineItem& a, const LineItem& b, float x, CurveIntersection& r) {
  const SegmentGeom& ga = a.geometry;
  const SegmentGeom& gb = b.geometry;
  if (ga.length < kTol || gb.length < kTol) return 0;
  SegmentIntersection s;
  // A reach above the point tolerance accepts hits up to x beyond either end; otherwise the plain
  // segment solver decides.
  if (x > kTol) {
    s.segA = ga;
    s.segB = gb;
    s.tolerance = std::fabs(x);
    computeSegmentIntersection(s);
    auto inside = [&](float dA, float dB) {
      return dA >= -x && dA <= ga.length + x && dB >= -x && dB <= gb.length + x;
    };
    // The second hit is tested before the first, since dropping the first moves the second into
    // its place and it must already be known to be good.
    if (s.count == 2 && !inside(s.alongA2, s.alongB2)) s.count = 1;
    if (s.count > 0 && !inside(s.alongA1, s.alongB1)) {
      s.count = static_cast<int16_t>(s.count - 1);
      s.hitA1 = s.hitA2;
      s.alongA1 = s.alongA2;
      s.alongB1 = s.alongB2;
    }
  } else {
    Point2D h1, h2;
    segmentIntersectionSolve(s, ga, gb, h1, h2);
  }
  // Distances may run slightly below 0 or past the length, so insertion has to pin the parameters
  // to the ends.
  r.clamp = true;
  if (s.count >= 1) insertCurveHit(s.alongA1 / ga.length, s.alongB1 / gb.length, s.hitA1, r);
  if (s.count == 2) insertCurveHit(s.alongA2 / ga.length, s.alongB2 / gb.length, s.hitA2, r);
  return *r.count;
}

bool curveKind(const Item& item) { return item.kind == ItemKind::Line || item.kind == ItemKind::Bezier; }

// The box of a curve from its monotone pieces.
Box curveBox(const CurveForm& f) {
  float cuts[6];
  int n = 0;
  monotoneSplitParams(f, n, cuts);
  Point2D p;
  evalCurvePoint(f, 0.0f, p);
  Box box{p.x, p.x, p.y, p.y};
  for (int i = 0; i <= n; ++i) {
    evalCurvePoint(f, i < n ? cuts[i] : 1.0f, p);
    box = {std::min(box.xmin, p.x), std::max(box.xmax, p.x), std::min(box.ymin, p.y), std::max(box.ymax, p.y)};
  }
  return box;
}

// A copy of the arc as a full circle from the point opposite its middle;
// offset: where the copy starts, as a distance along the arc.
LineItem* fullCircleOf(const LineItem& arc, float& offset) {
  LineItem* copy = asLine(copyItem(&arc));
  SegmentGeom& g = copy->geometry;
  const float turn = g.sweep > 0.0f ? kFullTurn : -kFullTurn;
  Point2D opposite;
  polarPoint(g.centre, g.radius, angleAboutCentre(g.centre, g.start) + g.sweep / 2.0f + kHalfTurn, opposite);
  offset = g.radius * (std::fabs(g.sweep) / 2.0f + kHalfTurn);
  if (offset > kTol) offset -= kFullTurn * g.radius;
  g.start = g.end = opposite;
  g.sweep = turn;
  g.length = kFullTurn * g.radius;
  return copy;
}

// A copy of the line stretched across the box; offset: where the copy
// starts, as a distance along the line (0 or below).
LineItem* lineAcross(const LineItem& line, const Box& box, float& offset) {
  LineItem* copy = asLine(copyItem(&line));
  SegmentGeom& g = copy->geometry;
  const Point2D u{(g.end.x - g.start.x) / g.length, (g.end.y - g.start.y) / g.length};
  float lo = 0.0f, hi = g.length;
  const Point2D corners[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}};
  for (const Point2D& c : corners) {
    const float d = (c.x - line.geometry.start.x) * u.x + (c.y - line.geometry.start.y) * u.y;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  const Point2D s = line.geometry.start;
  g.start = {s.x + u.x * lo, s.y + u.y * lo};
  g.end = {s.x + u.x * hi, s.y + u.y * hi};
  g.length = hi - lo;
  offset = lo;
  return copy;
}

}  // namespace

// The place is found with the parameter as given, before any pinning. Equal parameters go after
// those already there.
void insertCurveHit(float t1, float t2, Point2D point, CurveIntersection& r) {
  int16_t& count = *r.count;
  int at = 0;
  while (at < count && r.hits[at].t1 <= t1) ++at;
  // A pinned hit takes the item's own end point where there is an item, so it matches the stored
  // end exactly. When both parameters are pinned, the second curve's end wins.
  if (r.clamp) {
    CurveFrame f;
    if (t1 < 0.0f || t1 > 1.0f) {
      t1 = t1 < 0.0f ? 0.0f : 1.0f;
      evalCurveFrame(r.formA, t1, f);
      point = r.first ? (t1 == 0.0f ? curveItemStart(*r.first) : curveItemEnd(*r.first)) : f.point;
    }
    if (t2 < 0.0f || t2 > 1.0f) {
      t2 = t2 < 0.0f ? 0.0f : 1.0f;
      evalCurveFrame(r.formB, t2, f);
      point = r.second ? (t2 == 0.0f ? curveItemStart(*r.second) : curveItemEnd(*r.second)) : f.point;
    }
  }
  // Only the direct neighbours are compared, so a point passed twice by the first curve stays
  // listed twice when another hit lies between.
  if (at > 0 && coincide(r.hits[at - 1].point, point)) return;
  if (at < count && coincide(r.hits[at].point, point)) return;
  // Once the list is full, further hits are dropped without a signal.
  if (count >= kMaxCurveHits) return;
  for (int i = count; i > at; --i) r.hits[i] = r.hits[i - 1];
  r.hits[at] = {point, t1, t2};
  ++count;
}

// Appends up to two roots, so the caller must leave room for them. Roots at the very ends are left
// out, as they would cut off empty pieces. They come unsorted: 2, -2, 0.375 gives 0.75 and then
// 0.25.
void quadraticRootsInUnit(float a, float b, float c, int& count, float* values) {
  auto keep = [&](double t) {
    if (t > 1e-6 && t < 0.999999) values[count++] = float(t);
  };
  if (std::fabs(a) < 1e-8f) {
    if (std::fabs(b) > 1e-8f) keep(-double(c) / b);
    return;
  }
  const double d = double(b) * b - 4.0 * double(a) * c;
  if (d < 0.0) return;
  const double root = std::sqrt(d);
  keep((root - b) / (2.0 * a));
  keep((-double(b) - root) / (2.0 * a));
}

// Unlike cutParams this leaves out inflections and the closing 1, so a straight line yields no
// values and callers must add the end themselves.
void monotoneSplitParams(const CurveForm& form, int& count, float values[6]) {
  count = 0;
  if (form.kind == kCurveArc) arcQuadrantCrossings(form, count, values);
  if (form.kind == kCurveCubic) cubicTurns(form, false, count, values);
  std::sort(values, values + count);
}

// Clears the count first, so items of other kinds report no hits. The reach x matters only when
// both are line items; the piece search works with the fixed point tolerance.
int intersectCurves(const Item& a, const Item& b, float x, int16_t& count, CurveHit hits[kMaxCurveHits]) {
  count = 0;
  if (!curveKind(a) || !curveKind(b)) return 0;
  CurveIntersection r;
  r.first = &a;
  r.second = &b;
  r.count = &count;
  r.hits = hits;
  itemToCurve(a, r.formA);
  itemToCurve(b, r.formB);
  const LineItem* la = asLine(const_cast<Item*>(&a));
  const LineItem* lb = asLine(const_cast<Item*>(&b));
  if (la && lb) return segmentPairHits(*la, *lb, x, r);
  float cutsA[kMaxCuts], cutsB[kMaxCuts];
  const int nA = cutParams(r.formA, cutsA), nB = cutParams(r.formB, cutsB);
  PairSolver solver(r);
  float fromA = 0.0f;
  // The end of one piece is carried over as the start of the next in the loop's step, which also
  // runs when a piece is skipped.
  for (int i = 0; i < nA && !r.overlap; fromA = cutsA[i++]) {
    const Piece pa = pieceOf(r.formA, fromA, cutsA[i]);
    // Repeated cuts, such as a double root, leave pieces without extent.
    if (coincide(pa.lo.point, pa.hi.point)) continue;
    float fromB = 0.0f;
    for (int j = 0; j < nB && !r.overlap; fromB = cutsB[j++]) {
      const Piece pb = pieceOf(r.formB, fromB, cutsB[j]);
      if (coincide(pb.lo.point, pb.hi.point)) continue;
      solver.solvePieces(pa, pb, 0);
    }
  }
  return count;
}

int intersectItems(const Item& a, const Item& b, int16_t& count, CurveHit hits[kMaxCurveHits]) {
  return intersectCurves(a, b, kTol, count, hits);
}

// Treats a line or arc given first as running on beyond its ends, so t1 may fall outside 0..1,
// while the second curve keeps its ends. Other first items, and lines too short to give a
// direction, get the ordinary search.
int intersectItemsAll(const Item& a, const Item& b, int16_t& count, CurveHit hits[kMaxCurveHits]) {
  count = 0;
  const LineItem* line = asLine(const_cast<Item*>(&a));
  if (!line || !curveKind(b) || line->geometry.length < kTol) return intersectCurves(a, b, kTol, count, hits);
  float offset = 0.0f;
  LineItem* copy = nullptr;
  if (line->geometry.radius > 0.0f) {
    copy = fullCircleOf(*line, offset);
  } else {
    CurveForm fb;
    itemToCurve(b, fb);
    copy = lineAcross(*line, curveBox(fb), offset);
  }
  ItemPtrOf<LineItem> owner(copy);
  intersectCurves(*copy, b, kTol, count, hits);
  // Turns the parameter on the copy into a distance, shifts it to the original's start and divides
  // by the original length. The mapping is rising, so the hits stay in order.
  for (int i = 0; i < count; ++i) hits[i].t1 = (hits[i].t1 * copy->geometry.length + offset) / line->geometry.length;
  return count;
}

}  // namespace engine
