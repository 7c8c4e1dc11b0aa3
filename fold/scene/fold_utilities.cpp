/*
 * Answers small geometric and text questions about designs, faces and folds for other code,
 * keeping no state between calls. The box functions merge the outline boxes of single faces, and
 * the closure search uses the same merging to find the centre from which it measures its folds.
 * Segment stretching and mirroring work on fold end points in the plane. The text functions format
 * hardware angles independently of the locale and split a text word by word, with the caller
 * holding the position. Results go to the return value or through the caller's pointers, which are
 * mostly written without a null test.
 */
#include "fold/scene/fold_utilities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "pal/c_locale.h"

namespace fold {

namespace {

constexpr float kPi = 3.1415927f;
constexpr int16_t kSpecialFoldKind = 5;
constexpr int kClosurePanels = 11;  // closure elements 11 to 14: the panels
constexpr int kClosureFolds = 21;   // 21 to 24: their folds
constexpr int32_t kUnturnedHardwareKind = 24;

void growBox(const engine::BoundingBox& part, engine::BoundingBox* box) {
  box->xmin = std::min(box->xmin, part.xmin);
  box->xmax = std::max(box->xmax, part.xmax);
  box->ymin = std::min(box->ymin, part.ymin);
  box->ymax = std::max(box->ymax, part.ymax);
}

// The two faces may be given in either order, since a fold's face1 and face2 need not follow the
// caller's.
bool joins(const Fold& fold, const Face* a, const Face* b) {
  return (fold.face1 == a && fold.face2 == b) || (fold.face1 == b && fold.face2 == a);
}

// "%5.3f" without trailing zeros and point.
std::string angleText(float angle) {
  // Large enough for any float: 39 digits before the point, a sign, the point, three decimals and
  // the terminator make 45 characters.
  char text[48];
  {
    // Fixes the decimal sign as a point, which the search for '.' below depends on.
    pal::CLocaleScope numbers;
    std::snprintf(text, sizeof text, "%5.3f", static_cast<double>(angle));
  }
  std::string s(text);
  s.erase(0, s.find_first_not_of(' '));
  // Zeros are stripped only behind a decimal point: "12.500" becomes "12.5" and "90.000" becomes
  // "90", with the zero of 90 protected by the point.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

// The result jumps at zero: a small positive angle gives just over pi / 2, while zero itself gives
// -pi / 2. An angle of pi / 2 gives 3 pi / 4.
float halfFoldAngle(int16_t foldKind, float angle) {
  if (foldKind == kSpecialFoldKind) return angle;
  return angle > 0.0f ? angle / 2.0f + kPi / 2.0f : angle / 2.0f - kPi / 2.0f;
}

bool faceFrameAt(const SceneDesign*, const Face* face, engine::Frame3D* frame) {
  if (face->curved != 0 || face->curveData) return false;
  *frame = face->frame;
  return true;
}

// The box is reset first, so earlier contents do not count. Faces without an outline are passed
// over.
void designFacesBox(const SceneDesign* design, engine::BoundingBox* box) {
  *box = engine::BoundingBox{};
  for (const Face* face = design->faces; face; face = face->nextFace) {
    if (!face->outline) continue;
    engine::BoundingBox part;
    engine::itemListBox(face->outline, &part);
    growBox(part, box);
  }
}

void extendSegmentToFolds(const SceneDesign* design, const Face* a, const Face* b,
                          engine::SegmentGeom* segment) {
  // The segment's length must be right on entry, because it decides which points lie beyond the
  // end.
  float first = 0.0f, last = segment->length;
  engine::Point2D start = segment->start, end = segment->end;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!joins(*fold, a, b)) continue;
    for (const engine::Point2D& p : {fold->start, fold->end}) {
      engine::Point2D foot;
      float along = 0.0f, offset = 0.0f;
      // Projects onto the segment as it was passed in; the new ends are kept aside until the loop
      // is done, so all folds are measured along the same line. With length 10, fold ends at -1
      // and 12 move the start back by 1 and the end on by 2.
      engine::projectPointOnSegment(p, *segment, foot, along, offset);
      if (std::fabs(offset) > 0.02f) continue;
      if (along < first) {
        first = along;
        start = foot;
      } else if (along > last) {
        last = along;
        end = foot;
      }
    }
  }
  segment->start = start;
  segment->end = end;
  // The ends have moved, so the values derived from them have to be brought up to date.
  engine::normaliseSegment(*segment);
}

void makeMirrorTransform(engine::Point2D first, engine::Point2D second, engine::Transform2D* out) {
  const double dx = double(second.x) - first.x, dy = double(second.y) - first.y;
  const double length = std::hypot(dx, dy);
  // Written as a negation so that a length that is not a number also yields the identity.
  if (!(length > 0.0)) {
    *out = engine::identityTransform();
    return;
  }
  const double ux = dx / length, uy = dy / length;
  const double a = ux * ux - uy * uy, b = 2.0 * ux * uy, d = -a;
  out->a = static_cast<float>(a);
  out->b = static_cast<float>(b);
  out->c = static_cast<float>(b);
  out->d = static_cast<float>(d);
  // The offset is chosen so that the first point maps to itself. For the line through (2,0) and
  // (2,5), a is -1, b is 0, d is 1 and the offset is (4,0), so x = 1 goes to 3.
  out->ox = static_cast<float>(first.x - (a * first.x + b * first.y));
  out->oy = static_cast<float>(first.y - (b * first.x + d * first.y));
}

void makeMirrorTransform(const Fold& fold, engine::Transform2D* out) {
  makeMirrorTransform(fold.start, fold.end, out);
}

Fold* nearestAndFarthestFold(const ClosureData& closure, Fold** farthest) {
  engine::BoundingBox box;
  for (int i = 0; i < 4; ++i) {
    // The elements are cast without a check, so places 11 to 14 must hold faces and 21 to 24
    // folds, or null.
    const auto* face = static_cast<const Face*>(closure.elements[static_cast<size_t>(kClosurePanels + i)]);
    if (!face || !face->outline) continue;
    engine::BoundingBox part;
    engine::itemListBox(face->outline, &part);
    growBox(part, &box);
  }
  const engine::Point2D centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  Fold* nearest = nullptr;
  Fold* far = nullptr;
  // Starting below zero lets a fold at distance 0 count as farthest. A closure with a single
  // usable fold gives that fold for both results.
  float nearDistance = 1e10f, farDistance = -1.0f;
  for (int i = 0; i < 4; ++i) {
    auto* fold = static_cast<Fold*>(closure.elements[static_cast<size_t>(kClosureFolds + i)]);
    if (!fold) continue;
    const float d = engine::pointDistance(fold->middle, centre);
    if (!(d < 1e10f)) continue;
    if (d < nearDistance) {
      nearDistance = d;
      nearest = fold;
    }
    if (d > farDistance) {
      farDistance = d;
      far = fold;
    }
  }
  if (farthest) *farthest = far;
  return nearest;
}

void formatHardwareAngles(const SceneDesign* design, std::string* text) {
  const std::array<float, 3>& angles = design->hardwareAngles;
  *text = angleText(angles[0]) + " " + angleText(angles[1]) + " " + angleText(angles[2]);
  const int32_t kind = design->solidModel ? design->solidModel->kind : 0;
  // The comparison uses the rounded text, so three angles of 0.0004 are shortened as well.
  if (*text == "0 0 0" && kind < kUnturnedHardwareKind) *text = "0";
}

int32_t hasCodedEntry(const GlueMark* list) {
  for (const GlueMark* entry = list; entry; entry = entry->next)
    if (entry->code == 8 || entry->code == 11 || entry->code == 12 || entry->code == 15) return 1;
  return 0;
}

// From position 0, "  12 ab" gives "12", moves the position to 4 and returns 2. Only blanks and
// tabs are skipped, so another control character such as a line feed ends a word, and the next
// call returns 0 with the position still on it. Bytes above 127 belong to words.
int32_t nextWord(std::string_view text, size_t* position, std::string* word) {
  word->clear();
  size_t at = *position;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  while (at < text.size() && static_cast<unsigned char>(text[at]) >= 33) word->push_back(text[at++]);
  *position = at;
  return static_cast<int32_t>(word->size());
}

}  // namespace fold
