/*
 * Builds the tables of bent-board cross-sections and derives from them the profile for a single
 * fold. Both tables are statics that start as zeros, so fillProfileTables has to run before a
 * lookup or interpolation yields only zero points. interpolateFoldEdgeProfile picks a profile by
 * turn, shapeFoldEdgeProfile bends it while it is still in tenths of the thickness, and
 * scaleFoldEdgeProfile turns it into lengths. The last two change the profile in place, so their
 * order matters and neither may be repeated on the same profile.
 */
#include "fold/board/fold_edge_profiles.h"

#include <algorithm>
#include <cmath>

#include "fold/model/fold.h"

namespace fold {

namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kMinimumCaliper = 0.2f;
constexpr float kShiftTolerance = 1e-4f;
constexpr float kHalfRoot = 0.70710678f;  // sqrt(0.5)
// Makes the sideways shift reach its full size at 1 / 1.21, about 0.83, of the way out from the
// flat part.
constexpr float kSideSpread = 1.21f;
constexpr int kFlatEntry = 4;
constexpr int kLastEntry = kProfileEntries - 1;

using Entry = FoldEdgeProfile;

// The entries the board is drawn from: fluted at -180, -90, 0, +90, +180;
// solid at -180.
constexpr Entry kFluted0 = {3.481f,  0.0f,    2.438f,  4.369f,  0.099f,  7.5f,    -3.872f, 9.386f,
                            -5.712f, 9.861f,  -7.5f,   9.966f,  -7.506f, 0.0f,    -6.426f, 0.0f,
                            -5.352f, 0.0f,    -4.278f, 0.0f,    -3.204f, 0.0f,    -2.13f,  0.0f};
constexpr Entry kFluted2 = {2.071f,  7.071f,  0.0f,    8.66f,   -2.412f, 9.659f,  -5.0f,   10.0f,
                            -6.25f,  10.0f,   -7.5f,   10.0f,   -7.5f,   0.0f,    -6.323f, 0.116f,
                            -5.19f,  0.459f,  -3.913f, 1.327f,  -2.774f, 2.488f,  -1.465f, 3.536f};
constexpr Entry kFluted4 = {0.0f,    5.0f,    -1.667f, 6.667f,  -3.333f, 8.333f,  -5.0f,   9.458f,
                            -6.25f,  9.869f,  -7.5f,   10.0f,   -7.5f,   0.0f,    -6.25f,  0.052f,
                            -5.0f,   0.21f,   -3.333f, 0.59f,   -1.667f, 0.944f,  0.0f,    1.06f};
constexpr Entry kFluted6 = {-1.465f, 6.464f,  -2.714f, 7.572f,  -3.867f, 8.784f,  -5.19f,  9.541f,
                            -6.323f, 9.884f,  -7.5f,   10.0f,   -7.5f,   0.0f,    -6.25f,  0.0f,
                            -5.0f,   0.0f,    -2.412f, 0.341f,  0.0f,    1.34f,   2.071f,  2.929f};
constexpr Entry kFluted8 = {-2.13f,  10.0f,   -3.205f, 10.0f,   -4.28f,  10.0f,   -5.355f, 10.0f,
                            -6.43f,  10.0f,   -7.506f, 10.0f,   -7.502f, 0.0f,    -5.712f, 0.139f,
                            -3.872f, 0.614f,  0.099f,  2.5f,    2.438f,  5.631f,  3.48f,   10.0f};
constexpr Entry kSolid0 = {1.495f,   -1.249f, 0.07f,    3.272f,  -3.16f,   6.584f,  -7.26f,   8.663f,
                           -11.196f, 9.742f,  -15.0f,   10.0f,   -15.003f, 0.0f,    -14.626f, -0.092f,
                           -14.304f, -0.288f, -14.059f, -0.564f, -13.907f, -0.893f, -13.855f, -1.249f};
// A solid board lying flat: both surfaces straight, in five equal runs.
constexpr Entry kSolidFlat = {0.0f,   10.0f, -3.0f,  10.0f, -6.0f,  10.0f, -9.0f,  10.0f, -12.0f, 10.0f, -15.0f, 10.0f,
                              -15.0f, 0.0f,  -12.0f, 0.0f,  -9.0f,  0.0f,  -6.0f,  0.0f,  -3.0f,  0.0f,  0.0f,   0.0f};

// Point by point (1 - t) a + t b.
Entry blend(const Entry& a, const Entry& b, float t) {
  Entry out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = (1.0f - t) * a[i] + t * b[i];
  return out;
}

// The entry for the opposite turn: the board seen from its other surface
// (y -> 10 - y), the points taken in reverse order so that the outer surface
// again comes first.
Entry mirrored(const Entry& e) {
  // Point 12 of kSolid0, (-13.855, -1.249), becomes point 1, (-13.855, 11.249), of the entry for
  // +180 degrees.
  Entry out{};
  for (int i = 0; i < kProfilePoints; ++i) {
    const int from = kProfilePoints - 1 - i;
    out[2 * i] = e[2 * from];
    out[2 * i + 1] = 10.0f - e[2 * from + 1];
  }
  return out;
}

float dx(const Entry& e, int point) { return e[2 * (point - 1)]; }
float dy(const Entry& e, int point) { return e[2 * (point - 1) + 1]; }

float distance(const Entry& e, int p, int q) { return std::hypot(dx(e, p) - dx(e, q), dy(e, p) - dy(e, q)); }

void move(Entry* e, int point, float ax, float ay) {
  (*e)[2 * (point - 1)] += ax;
  (*e)[2 * (point - 1) + 1] += ay;
}

}  // namespace

void fillFlutedProfileTable(FoldEdgeProfileTable* table) {
  Entry* t = table->data();
  // The even entries must be in place first, since the loop below averages them into the odd ones:
  // entry 1 (-135 degrees) is the mean of entries 0 and 2.
  t[0] = kFluted0;
  t[2] = kFluted2;
  t[4] = kFluted4;
  t[6] = kFluted6;
  t[8] = kFluted8;
  // The half-way turns lie midway between their neighbours.
  for (int i = 1; i < kLastEntry; i += 2) t[i] = blend(t[i - 1], t[i + 1], 0.5f);
}

void fillSolidProfileTable(FoldEdgeProfileTable* table) {
  Entry* t = table->data();
  t[0] = kSolid0;
  t[kFlatEntry] = kSolidFlat;
  // A solid board unbends evenly from folded back to flat; the positive
  // turns bend it the other way.
  for (int i = 1; i < kFlatEntry; ++i) t[i] = blend(kSolid0, kSolidFlat, static_cast<float>(i) / kFlatEntry);
  // Entry 8 mirrors entry 0 and entry 5 mirrors entry 3, so the negative turns have to be filled
  // before this loop.
  for (int i = 0; i < kFlatEntry; ++i) t[kLastEntry - i] = mirrored(t[i]);
}

FoldEdgeProfileTable& flutedProfileTable() {
  static FoldEdgeProfileTable table{};
  return table;
}

FoldEdgeProfileTable& solidProfileTable() {
  static FoldEdgeProfileTable table{};
  return table;
}

void fillProfileTables() {
  fillFlutedProfileTable(&flutedProfileTable());
  fillSolidProfileTable(&solidProfileTable());
}

void interpolateFoldEdgeProfile(const FoldEdgeProfileTable& table, float turn, FoldEdgeProfile* out) {
  // The turn counted in entries: +60 degrees gives 5.33, so the result is two thirds of entry 5
  // (+45) and one third of entry 6 (+90).
  const float a = (turn / kRadiansPerDegree + 180.0f) / 45.0f;
  // At +180 degrees a is 8; holding c at 7 keeps c + 1 inside the table, and t = 1 then selects
  // entry 8. Only c is clamped, so a turn beyond 180 degrees is extrapolated from the end pair.
  const int c = std::clamp(static_cast<int>(a), 0, kLastEntry - 1);
  const float t = a - static_cast<float>(c);
  for (size_t i = 0; i < out->size(); ++i)
    (*out)[i] = (static_cast<float>(c) + 1.0f - a) * table[c][i] + t * table[c + 1][i];
}

void scaleFoldEdgeProfile(float caliper, FoldEdgeProfile* profile) {
  // With a caliper of 3 the point (-7.5, 10) becomes (-2.25, 1.5).
  const float c = std::max(caliper, kMinimumCaliper);
  for (int i = 0; i < kProfilePoints; ++i) {
    (*profile)[2 * i] = (*profile)[2 * i] * c / 10.0f;
    (*profile)[2 * i + 1] = ((*profile)[2 * i + 1] - 5.0f) * c / 10.0f;
  }
}

void shapeFoldEdgeProfile(const Face* face, const Fold* fold, bool sideFlag, float turn, float unit, float caliper,
                          float fluteOffset, FoldEdgeProfile* profile) {
  // Shares are measured on this untouched copy, because point 12 moves before the other points are
  // worked out.
  const Entry before = *profile;
  const float phi = turn * 0.5f;
  const float bx = std::cos(phi);
  const float by = std::sin(phi);
  // 1 at a quarter turn, falling evenly to 0 at flat and at a half turn; 45 degrees gives 0.5.
  const float k = 1.0f - std::fabs(std::fabs(turn) / kRadiansPerDegree - 90.0f) / 90.0f;
  float shift = 0.0f;
  float halfOffset = 0.0f;
  if (fold) {
    shift = kHalfRoot * (unit * 0.5f) * fold->valueF;
    halfOffset = fold->valueS * 0.5f;
  }
  float nx = -by;
  float ny = bx;
  if (fold && (face == fold->farFace) == sideFlag) {
    nx = -nx;
    ny = -ny;
  }
  const bool shifted = std::fabs(shift) > kShiftTolerance;

  // The inner end of the board.
  const float c = std::max(caliper, kMinimumCaliper);
  // With caliper 3, flute offset 0.5, unit 10 and no fold, a 90 degree turn gives 0.7071 x 10 x
  // 1/3 = 2.36. A flute offset of half the caliper leaves only the fold's half offset.
  const float along = kHalfRoot * unit * (((c * 0.5f - fluteOffset) / c) * k - halfOffset);
  move(profile, 12, along * bx, along * by);
  if (shifted) move(profile, 12, nx * shift, ny * shift);
  const float endMoveX = dx(*profile, 12) - dx(before, 12);
  const float endMoveY = dy(*profile, 12) - dy(before, 12);
  // Only the move along the bisector counts here; the sideways shift is square to it and is added
  // to the points separately.
  const float m = endMoveX * bx + endMoveY * by;

  // The other points follow by their share of the way from the flat part.
  const auto follow = [&](int point, int flatPoint, int farPoint) {
    const float whole = distance(before, flatPoint, farPoint);
    const float r = point == 1 ? 1.0f : (whole > 0.0f ? distance(before, point, flatPoint) / whole : 0.0f);
    // The step that brings the point level with the moved point 12 along the bisector. Point 1
    // takes it whole, so both ends of the board line up; the other points are held to their share
    // of m.
    float step = (dx(*profile, 12) - dx(*profile, point)) * bx + (dy(*profile, 12) - dy(*profile, point)) * by;
    if (point != 1 && std::fabs(step) > std::fabs(r * m)) step = r * m;
    move(profile, point, step * bx, step * by);
    if (shifted) {
      const float side = std::min(1.0f, kSideSpread * r) * shift;
      move(profile, point, nx * side, ny * side);
    }
  };
  // Points 6 and 7 bound the flat part and are left out of both loops, so the bent edge stays
  // joined to the rest of the face.
  for (int point = 1; point <= 5; ++point) follow(point, 6, 1);
  for (int point = 8; point <= 11; ++point) follow(point, 7, 12);

  const float innermost = dx(before, 6);
  for (int i = 0; i < kProfilePoints; ++i) (*profile)[2 * i] = std::max((*profile)[2 * i], innermost);
}

}  // namespace fold
