/*
 * Works out the cross-section of the board along a fold. bendProfile gives the points and normals
 * for one face at a given angle, and foldEdgeOffsets the negated x values of such a profile, of
 * which flatFoldOffset returns the last. The line type, the fold's preset angle and the board kind
 * decide whether the shape comes from a partial cut, a torn liner, a crease edge or an
 * interpolated table. The order of these tests matters, because one fold can meet several of them.
 * The caliper used is at least 0.2.
 */
#include "fold/creases/bend_profiles.h"

#include <algorithm>
#include <cmath>

#include "fold/board/board_look.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/creases/fold_profiles.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr float kPi = 3.14159265f;
constexpr float kMinimumCaliper = 0.2f;
constexpr float kReferenceThickness = 10.0f;
constexpr float kTightBendShare = 0.4f;
constexpr float kLipShare = 0.8f;
constexpr float kNormalMinimum = 1e-7f;
constexpr int kFlatRow = 4;

bool isSlit(int16_t lineType) { return lineType == 108 || lineType == 109; }
bool isSpecialCrease(int16_t lineType) { return lineType == 206 || lineType == 101; }
bool usesEdgeGeometry(int16_t lineType) { return lineType == 4 || lineType == 9 || lineType == 103; }
bool isReverseType(int16_t lineType) { return lineType == 8 || lineType == 9 || lineType == 109; }

// The size of the preset angle is compared, so a negative preset counts too; a null fold has none.
bool hasPresetAngle(const Fold* fold) { return fold && std::fabs(fold->presetAngle) > kPresetAngleMinimum; }
bool lacksFace(const Fold* fold) { return fold && (!fold->face1 || !fold->face2); }

const FoldEdgeProfileTable& tableOf(int32_t boardKind) {
  return boardKind == kBoardFluted ? flutedProfileTable() : solidProfileTable();
}

// The outer lip of an edge or crease profile at the profile angle l: the lip
// (point 0 above point 11) is held to 0.8 x the first step of the inner
// surface, and point 11 moves along the face by the lip's shift, which
// points 8 to 10 follow in quarters.
void shapeLip(float l, bool preset, BendProfile* profile) {
  auto& p = profile->points;
  const float half = l * 0.5f;
  const float t = std::sin(half);
  const float o = std::cos(half);
  // When half is zero or more and there is no preset, the lip is left alone and only points 9 and
  // 10 are drawn together.
  if (half < 0.0f || preset) {
    float lip = p[0].y - p[11].y;
    const float limit = kLipShare * (p[7].x - p[6].x);
    // Points 0 and 1 go down together, so the segment between them keeps its slope. With a lip of
    // 0.5 and a first step of 0.5 the limit is 0.4, and both drop by 0.1.
    if (lip > limit) {
      p[0].y -= lip - limit;
      p[1].y -= lip - limit;
      lip = limit;
    }
    float shift = 0.0f;
    // Down to -45 degrees point 11 slides by lip x tan(half); beyond that the slide stays at -lip
    // and point 0 comes down instead. The two meet at -45 degrees, where both give a shift of -lip
    // and an unchanged lip. At -60 degrees a lip of 0.4 shrinks to about 0.23.
    if (half >= -kPi / 4.0f) {
      // Folded right back (o = 0) the shift would be unbounded: it never
      // reaches past the flat part of the face.
      const float reach = std::fabs(p[6].x);
      shift = std::fabs(o) > kNormalMinimum ? std::clamp(lip * t / o, -reach, reach) : (t >= 0.0f ? reach : -reach);
    } else {
      p[0].y = p[11].y - o * lip / t;
      shift = -lip;
    }
    p[11].x = shift;
    profile->normals[0] = {-t, o};
    p[8].x += 0.25f * shift;
    p[9].x += 0.5f * shift;
    p[10].x += 0.75f * shift;
    // Points 9 and 10 end at one x: that of point 10 with a preset, otherwise the middle of the
    // two.
    const float x = preset ? p[10].x : 0.5f * (p[9].x + p[10].x);
    p[9].x = x;
    p[10].x = x;
  } else {
    const float x = 0.5f * (p[9].x + p[10].x);
    p[9].x = x;
    p[10].x = x;
  }
}

// The unit normal of the segment a -> b, to its left when walking from the
// face towards the fold (the outer surface's normal points up); the
// fallback for a segment of no length.
Point2D segmentNormal(Point2D a, Point2D b, Point2D fallback) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= kNormalMinimum) return fallback;
  // A segment running towards negative x, such as (0, 0) to (-1, 0), gets the normal (0, 1).
  return {dy / length, -dx / length};
}

// A profile of the tables: interpolated at the profile angle, shaped for the
// face and fold, scaled to the caliper and centred on the middle plane.
void tableProfile(const Scene3D* scene, const SceneDesign* design, const Fold* fold, const Face* face, float l,
                  bool mirror, float caliper, float innerOffset, BendProfile* out) {
  int32_t kind = kBoardSolid;
  (void)getBoardKind(design, &kind);
  FoldEdgeProfile raw{};
  interpolateFoldEdgeProfile(tableOf(kind), l, &raw);
  shapeFoldEdgeProfile(face, fold, mirror, l, kReferenceThickness, caliper, innerOffset, &raw);
  // Points 0 and 11 both move to the middle between them, which leaves the lip without height. In
  // the flat array point i has its x at 2i and its y at 2i + 1, so 22 and 23 belong to point 11.
  if (scene && scene->displayMode == kDisplayHalfLips && face) {
    const float mx = 0.5f * (raw[0] + raw[22]);
    const float my = 0.5f * (raw[1] + raw[23]);
    raw[0] = raw[22] = mx;
    raw[1] = raw[23] = my;
  }
  scaleFoldEdgeProfile(caliper, &raw);
  auto& p = out->points;
  for (int i = 0; i < kCreaseProfilePoints; ++i) p[size_t(i)] = {raw[size_t(2 * i)], raw[size_t(2 * i + 1)]};
  const float t = std::sin(l * 0.5f);
  const float o = std::cos(l * 0.5f);
  auto& n = out->normals;
  n[0] = {-t, o};
  // Each point takes the normal of the segment leading to it. A segment of no length hands on the
  // normal of the point before, so the loop has to run upwards from point 0.
  for (size_t i = 1; i < p.size(); ++i) n[i] = segmentNormal(p[i - 1], p[i], n[i - 1]);
  // Set after the loop, which would overwrite them. Points 5 and 6 face straight up and down, and
  // point 11 faces opposite to point 0.
  n[5] = {0.0f, 1.0f};
  n[6] = {0.0f, -1.0f};
  n[11] = {t, -o};
}

// The profile seen from the board's other surface.
void mirrorProfile(BendProfile* profile) {
  // Only y changes sign, so the points keep their numbers and their distance from the fold.
  for (auto& p : profile->points) p.y = -p.y;
  for (auto& n : profile->normals) n.y = -n.y;
}

}  // namespace

bool foldEdgeOffsets(engine::EngineContext* workspace, const SceneDesign* design, int16_t lineType, const Fold* fold,
                     EdgeOffsets* out) {
  if (!design || !out) return false;
  const float caliper = std::max(design->caliper, kMinimumCaliper);
  int32_t kind = kBoardSolid;
  const bool thick = getBoardKind(design, &kind);
  const bool preset = hasPresetAngle(fold);
  const auto depthsOf = [out](const FoldProfile& profile) {
    for (int i = 0; i < kEdgeOffsetCount; ++i) (*out)[size_t(i)] = -profile.points[size_t(i)].x;
    return true;
  };
  FoldProfile generated;
  // Types 4, 9 and 103 are settled here even when the fold has a preset angle. A thick board comes
  // here only without one, and not for special creases or slits.
  if (usesEdgeGeometry(lineType) || (thick && !preset && !isSpecialCrease(lineType) && !isSlit(lineType))) {
    makePartialCutProfile(design, nullptr, fold, lineType, &generated);
    return depthsOf(generated);
  }
  if (preset) {
    CreaseProfile crease;
    creaseEdgeProfile(caliper, fold->presetAngle, lacksFace(fold), &crease);
    // The crease profile is read backwards: offset 0 comes from point 11, offset 1 from point 10,
    // and so on.
    for (int i = 0; i < kEdgeOffsetCount; ++i) (*out)[size_t(i)] = -crease.points[size_t(11 - i)].x;
    return true;
  }
  if (isSpecialCrease(lineType)) {
    makeBendProfile(workspace, design, nullptr, fold, kPi, caliper, &generated);
    return depthsOf(generated);
  }
  if (isSlit(lineType)) {
    makeTornLinerProfile(design, nullptr, fold, kPi, caliper, &generated);
    return depthsOf(generated);
  }
  const FoldEdgeProfile& flat = tableOf(kind)[kFlatRow];
  // Table values are in tenths of the caliper: an x of -5 at a caliper of 0.4 gives an offset of
  // 0.2.
  for (int i = 0; i < kEdgeOffsetCount; ++i) (*out)[size_t(i)] = flat[size_t(2 * i)] * -0.1f * caliper;
  return true;
}

float flatFoldOffset(engine::EngineContext* workspace, const SceneDesign* design, const Fold* fold) {
  EdgeOffsets offsets{};
  // Line type 2 is in none of the special groups, so the result comes from the partial cut on a
  // thick board without a preset, from the crease edge with one, or from the flat table row.
  if (!foldEdgeOffsets(workspace, design, 2, fold, &offsets)) return 0.0f;
  return offsets[kEdgeOffsetCount - 1];
}

bool bendProfile(engine::EngineContext* workspace, const SceneDesign* design, const Fold* fold, const Face* face,
                 float angle, int16_t lineType, BendProfile* out) {
  if (!design || !out) return false;
  const Scene3D* scene = sceneOf(workspace);
  const float caliper = std::max(design->caliper, kMinimumCaliper);
  float innerOffset = design->innerOffset;
  const bool thick = getBoardKind(design, nullptr);
  // Slits ignore the preset angle, as they have a profile of their own further down.
  const bool preset = !isSlit(lineType) && hasPresetAngle(fold);
  // The inner offset shrinks by 0.4 of the caliper but not below zero: 0.3 at a caliper of 0.5
  // becomes 0.1.
  if (scene && (scene->drawFlags & kDrawTightBends) && !preset)
    innerOffset = std::max(0.0f, innerOffset - kTightBendShare * caliper);

  // Mirrored when just one of the two holds: a board side below 1, or a reverse line type. When
  // both hold they cancel out.
  bool mirror = !isSpecialCrease(lineType) && !isSlit(lineType) &&
                ((design->boardSide < 1) != isReverseType(lineType));
  // The profile angle measures from pi towards the fold: an angle of pi gives 0, pi/2 gives pi/2
  // and -pi/2 gives -pi/2. A mirrored profile is built at the opposite angle and then reflected.
  const float h = (angle >= 0.0f ? kPi : -kPi) - angle;
  float l = mirror ? -h : h;
  // A negative preset on a fold with a face on one side only is mirrored whatever the board side
  // and line type say.
  if (preset && lacksFace(fold) && fold->presetAngle < 0.0f) {
    mirror = true;
    l = -h;
  }

  BendProfile profile;
  if (isSlit(lineType)) {
    makeTornLinerProfile(design, face, fold, angle, caliper, out);
    return true;
  }
  // This profile and the torn liner go straight into *out and are not mirrored here.
  if (!preset && (lineType == 4 || lineType == 9)) {
    makePartialCutProfile(design, face, fold, lineType, out);
    return true;
  }
  if (preset || (thick && !isSpecialCrease(lineType)) || lineType == 4 || lineType == 9) {
    // A thick board without a preset gets no profile here: false is returned and *out stays
    // untouched, so the caller must check the result.
    if (!preset) return false;
    creaseEdgeProfile(caliper, fold->presetAngle, lacksFace(fold), &profile);
    shapeLip(l, preset, &profile);
  } else {
    tableProfile(scene, design, fold, face, l, mirror, caliper, innerOffset, &profile);
  }
  if (mirror) mirrorProfile(&profile);
  *out = profile;
  return true;
}

}  // namespace fold
