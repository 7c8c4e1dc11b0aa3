// The texts of a snap: one candidate's reference and the expression that
// names a snapped point by kind.
#include "engine/snap/snap_reference.h"

#include <cmath>
#include <cstdio>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layers/part_handles.h"
#include "engine/sections/section_cursor.h"

namespace engine {

namespace {

// Cuts to at most limit characters without any mark of the cut; a text of exactly limit characters
// is kept whole.
std::string limited(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// A missing workspace counts as millimetres, so coordinateExpression may divide by
// workspace->unitFactor in its other branch without a null check of its own.
bool isMillimetres(const EngineContext* workspace) { return !workspace || workspace->unitFactor == 1.0f; }

float unitFactorOf(const EngineContext* workspace) { return workspace ? workspace->unitFactor : 1.0f; }

uint8_t candidateMark(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->marker;
  if (const BezierItem* curve = asBezier(item)) return curve->marker;
  return 0;
}

// The inner-corner form of a framed file window's handle, or empty when the
// snap is no such handle.
std::string innerCornerForm(const EngineContext* workspace, const SnapCandidate& first, const std::string& r,
                            int kind) {
  const auto* window = first.item && first.item->kind == ItemKind::FileWin
                           ? static_cast<const FileWinItem*>(first.item.get())
                           : nullptr;
  // Without a workspace, for other items and for subtypes other than 9 the empty result makes
  // writePointReference fall back to the plain HANDLEPT form.
  if (!workspace || !window || window->subtype != 9) return {};
  const float left = window->lengths[0], right = window->lengths[1], top = window->lengths[2],
              bottom = window->lengths[3];
  float dx = 0.0f, dy = 0.0f;
  // Only the corner handles 1, 3, 7 and 9 (kinds 18, 20, 24, 26) have an inner corner. Each offset
  // points from the outer corner into the window: at handle 3 with a right border of 5 and a top
  // border of 10, dx is -5 and dy is -10.
  switch (kind) {
    case 18: dx = left, dy = -top; break;
    case 20: dx = -right, dy = -top; break;
    case 24: dx = left, dy = bottom; break;
    case 26: dx = -right, dy = bottom; break;
    default: return {};
  }
  const float factor = unitFactorOf(workspace);
  // An offset within the point tolerance adds no text, leaving the bare XORD or YORD on that axis.
  // Other offsets follow the closing bracket directly, so they have to bring their own sign.
  auto offset = [&](float value) {
    return std::fabs(value) <= kPointTolerance ? std::string() : formatSignedLength(value, factor, true);
  };
  const int handle = kind - 17;
  char number[16];
  std::snprintf(number, sizeof number, "%d", handle);
  return "(XORD(HANDLEPT(" + r + "," + number + "))" + offset(dx) + ",YORD(HANDLEPT(" + r + "," + number + "))" +
         offset(dy) + ")";
}

}  // namespace

std::string writeCandidateReference(const SnapCandidate& candidate, bool vNotch) {
  if (candidate.fromHint) return limited(candidate.hintText, kSnapReferenceLimit);
  const Item* item = candidate.item.get();
  // A copy, so that stepping up to the holding section leaves the candidate's own cursor as it
  // was.
  SectionCursor cursor = candidate.cursor;
  // A classed section is named from the section that holds it.
  if (item && item->kind == ItemKind::Section && item->typeCode >= 900 && item->typeCode <= 1999 &&
      cursor.depth > 0) {
    // Takes one level off the stack: at depth 2, stack[1] becomes the section and the depth drops
    // to 1.
    cursor.section = cursor.stack[static_cast<size_t>(cursor.depth - 1)];
    cursor.depth = static_cast<int16_t>(cursor.depth - 1);
  }
  std::string path;
  cursorPathText(cursor, &path);
  // Item numbers are held in hundredths, and %g drops trailing zeros: 300 is written as 3 and 2950
  // as 29.5.
  const double number = item ? item->number / 100.0 : 0.0;
  if (vNotch && item && (asLine(item) || asBezier(item)) && candidateMark(item) == 2)
    path += ".VN";
  char tail[48];
  std::snprintf(tail, sizeof tail, ",%g)", number);
  return limited("(" + path + tail, kSnapReferenceLimit);
}

std::string coordinateExpression(const EngineContext* workspace, Point2D point) {
  char text[128];
  // Millimetres get four decimals, other units five after division by the factor: with a factor of
  // 25.4, an x of 50.8 becomes 2.00000*#I.
  if (isMillimetres(workspace))
    std::snprintf(text, sizeof text, "COORD(%.4f*#M,%.4f*#M)", point.x, point.y);
  else
    std::snprintf(text, sizeof text, "COORD(%.5f*#I,%.5f*#I)", point.x / workspace->unitFactor,
                  point.y / workspace->unitFactor);
  return text;
}

std::string writePointReference(const EngineContext* workspace, Point2D point, const SnapCandidate* first,
                                const SnapCandidate* second, int kind, bool vNotch) {
  if (kind == kSnapCoordinate) return coordinateExpression(workspace, point);
  // Kinds 7 and 8 are unassigned and must be stopped here, because the switch's default takes
  // whatever is left as a handle and would number them -10 and -9.
  if (kind <= 0 || kind == 7 || kind == 8 || kind > kSnapHandle9 || !first) return {};
  // The reference of an item brings its own brackets, so a function name can go straight in front:
  // START and (:S,3) give START(:S,3).
  const std::string r = writeCandidateReference(*first, vNotch);
  std::string text;
  switch (kind) {
    case kSnapStart: text = "START" + r; break;
    case kSnapEnd: text = "END" + r; break;
    case kSnapMiddle: text = "MIDPT" + r; break;
    case kSnapCentre: text = "CENTER" + r; break;
    case kSnapCorner: text = "CORNER" + r; break;
    case kSnapControl1: text = "CONTROL1" + r; break;
    case kSnapControl2: text = "CONTROL2" + r; break;
    case kSnapRadialRight: text = "RADIAL(" + r + ",RIGHT)"; break;
    case kSnapRadialTop: text = "RADIAL(" + r + ",TOP)"; break;
    case kSnapRadialLeft: text = "RADIAL(" + r + ",LEFT)"; break;
    case kSnapRadialBottom: text = "RADIAL(" + r + ",BOTTOM)"; break;
    case kSnapCrossing:
    case kSnapCrossingLeft:
    case kSnapCrossingRight: {
      if (!second) return {};
      std::string a = r, b = writeCandidateReference(*second, vNotch);
      const char* function = "INTER";
      // A hint's text is used as it stands, while an item's reference gets CON in front, (:S,3)
      // becoming CON(:S,3). That never begins with CONX( or CONY(, so the combined XORD/YORD form
      // can only arise from two hints.
      if (first->fromHint || second->fromHint) {
        if (!first->fromHint) a = "CON" + a;
        if (!second->fromHint) b = "CON" + b;
        std::string combined;
        if (combineAlignmentReferences(a, b, &combined)) return limited(combined, kSnapExpressionLimit);
        function = "CINTER";
      }
      const char* side = kind == kSnapCrossingLeft ? ",LEFT" : kind == kSnapCrossingRight ? ",RIGHT" : "";
      text = std::string(function) + "(" + a + "," + b + side + ")";
      break;
    }
    default: {  // handle points 1..9
      text = innerCornerForm(workspace, *first, r, kind);
      if (text.empty()) {
        char number[16];
        // Kinds 18 to 26 become handle numbers 1 to 9.
        std::snprintf(number, sizeof number, ",%d)", kind - 17);
        text = "HANDLEPT(" + r + number;
      }
    }
  }
  return limited(text, kSnapExpressionLimit);
}

bool combineAlignmentReferences(const std::string& a, const std::string& b, std::string* out) {
  auto isX = [](const std::string& t) { return t.rfind("CONX(", 0) == 0; };
  auto isY = [](const std::string& t) { return t.rfind("CONY(", 0) == 0; };
  // Whichever order the two come in, x ends up at the CONX text; two texts of the same axis leave
  // it null.
  const std::string* x = isX(a) && isY(b) ? &a : isX(b) && isY(a) ? &b : nullptr;
  if (!x) return false;
  // Cutting four characters keeps the opening bracket: CONX(:S,3) and CONY(:S,4) give
  // (XORD(:S,3),YORD(:S,4)).
  const std::string* y = x == &a ? &b : &a;
  *out = limited("(XORD" + x->substr(4) + ",YORD" + y->substr(4) + ")", kSnapExpressionLimit);
  return true;
}

void rewriteAsCoordinates(const EngineContext* workspace, SnapResult* result) {
  // Unlike coordinateExpression, this does nothing without a workspace, and a result without an
  // expression is left alone too.
  if (!workspace || !result || !result->hasExpression || result->expression.empty()) return;
  const std::string& e = result->expression;
  // COORD anywhere in the expression is enough to keep both the expression and the item; XORD and
  // YORD do not match.
  const bool hasCoord =
      e.size() >= 5 && (e.find("COORD") != std::string::npos || e.find("coord") != std::string::npos);
  if (hasCoord) return;
  char text[128];
  if (isMillimetres(workspace))
    std::snprintf(text, sizeof text, "(%.4f*#M,%.4f*#M)", result->x, result->y);
  else
    std::snprintf(text, sizeof text, "(%.5f*#I,%.5f*#I)", result->x / workspace->unitFactor,
                  result->y / workspace->unitFactor);
  result->expression = text;
  // The flag and the owned copy go together, since hasItem says whether the record owns an item.
  // The item reference, section cursor and warning kind keep their values.
  result->hasItem = 0;
  result->item.reset();
}

}  // namespace engine
