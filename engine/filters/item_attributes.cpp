/*
 * Decides whether an item passes an ItemFilter. itemPassesFilter runs the cheap tests first (END,
 * kind, classMode) and only then has itemFilterAttributes copy the item's facts into an
 * ItemAttributes record. itemMatchesCategories walks the filter's first list over that record: the
 * categories along nextCategory must all hold, while within one category a single matching range
 * along nextRange is normally enough. categoryAppliesToKind says which categories are tested for a
 * kind at all. User line types are looked up in the workspace at match time, so the record keeps
 * only their number.
 */
#include "engine/filters/item_attributes.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/points.h"

namespace engine {

namespace {

// The stored value is a whole number, so one and a half needs a code of its own; other values
// convert unchanged, 3 to 3.0.
float pointageValue(int16_t stored) {
  return stored == 255 ? 1.5f : float(stored);
}

// Direction of travel at the start and end of a line or arc, in [0, 2 pi).
void segmentEndAngles(const SegmentGeom& s, float& startAngle, float& endAngle) {
  float length = 0.0f;
  // A negative radius marks a straight segment, which has the same direction at both ends. A
  // radius of zero still takes the arc path below.
  if (s.radius < 0.0f) {
    polarBetween(s.start, s.end, length, startAngle);
    endAngle = startAngle;
    return;
  }
  // The tangent is the radius direction turned a quarter turn with the sweep.
  float turn = s.sweep < 0.0f ? -kQuarterTurn : kQuarterTurn;
  // Adding the turn can leave the range at either end: a point at angle 0 with a negative sweep
  // gives minus a quarter turn, brought back to three quarters. One correction each way is enough
  // while the angle about the centre lies within one turn from zero.
  auto tangent = [&](Point2D p) {
    float a = angleAboutCentre(s.centre, p) + turn;
    if (a < 0.0f) a += kFullTurn;
    if (a >= kFullTurn) a -= kFullTurn;
    return a;
  };
  startAngle = tangent(s.start);
  endAngle = tangent(s.end);
}

void bezierEndAngles(const BezierItem& z, float& startAngle, float& endAngle) {
  float length = 0.0f;
  // A control point lying on its end point gives no direction, so the other control point is aimed
  // at instead. The far end below does the same in mirror image.
  Point2D from = pointsCoincide(z.start, z.control1) ? z.control2 : z.control1;
  polarBetween(z.start, from, length, startAngle);
  Point2D to = pointsCoincide(z.end, z.control2) ? z.control1 : z.control2;
  polarBetween(to, z.end, length, endAngle);
}

// Both bounds are inclusive and widened by the tolerance. The sums are done in double so that
// float rounding does not swallow the tolerance at large values.
bool realHolds(const RangeNode* r, float value) {
  return double(r->lowReal) - kPointToleranceD <= double(value) &&
         double(value) <= double(r->highReal) + kPointToleranceD;
}

bool isUserLineType(int16_t type) {
  return type >= 41 && type <= 79;
}

// Width of the slot the item's rule sits in: the slot of a burnt user line
// type of at least 0.005, else from the pointage.
float slotWidth(EngineContext* workspace, const ItemAttributes& at) {
  if (isUserLineType(at.lineType)) {
    const LineTypeEntry* e = findLineType(workspace, at.lineType);
    if (e && e->burnType == 1 && e->slot >= kPointTolerance) return e->slot;
  }
  // Also reached by a user type that has no table entry, another burnType or a slot below the
  // tolerance. A pointage of 2 gives 0.7112, and the stored 255 gives 1.5 * 0.3556 = 0.5334.
  return at.pointage * 0.3556f;
}

// The chain must not be null, and its first node's category decides the test for all its ranges.
// The result is true at the first range that fits and false when none does.
bool categoryHolds(EngineContext* workspace, const RangeNode* first, const ItemAttributes& at) {
  const int32_t category = first->category;
  for (const RangeNode* r = first; r; r = r->nextRange) {
    auto inInt = [&](int32_t v) { return r->low <= v && v <= r->high; };
    switch (category) {
      case kCatItems:
        return true;
      case kCatSubtypes:
        if (inInt(at.subtype)) return true;
        break;
      case kCatTypes:
      case kCatFontType:
      case kCatLinType:
        if (inInt(at.type)) return true;
        break;
      case kCatGenTypes:
        if (!isUserLineType(at.type)) {
          if (inInt(at.type)) return true;
          // These four types get a second chance under their base type, so a range naming either
          // number selects them.
          if (at.type >= 267 && at.type <= 270 && inInt(baseLineType(at.type))) return true;
        } else if (!workspace) {
          // Without a workspace a user line type counts as generic type 20.
          if (inInt(20)) return true;
        } else if (const LineTypeEntry* e = findLineType(workspace, at.type)) {
          // A user type is matched by its entry's base type, not by its own number. One without an
          // entry in the workspace's table matches no range.
          if (inInt(e->baseType)) return true;
          // Types that cut like a plain knife also count as generic type 1.
          const bool narrowWaveOrZigzag =
              (e->kind == LineTypeKind::Wave || e->kind == LineTypeKind::Zigzag) &&
              e->width < kPointTolerance && e->valueEFlag == 0;
          const bool perforation = e->kind == LineTypeKind::SlantedPerf || e->kind == LineTypeKind::Scallop;
          if ((narrowWaveOrZigzag || perforation) && inInt(1)) return true;
        }
        break;
      case kCatFlat:
      case kCatRotary:
        if (isUserLineType(at.lineType)) {
          const LineTypeEntry* e = findLineType(workspace, at.lineType);
          // The category picks which value of the entry's flag is wanted. Built-in types and user
          // types without an entry therefore match neither flat nor rotary.
          if (e && e->rotary == (category == kCatRotary ? 1 : 0)) return true;
        }
        break;
      case kCatSlotWidth: {
        const int lineClass = builtinLineTypeAttr(at.lineType);
        // Line types whose class is outside 1..4 fail this category whatever the range says.
        if (lineClass >= 1 && lineClass <= 4 && realHolds(r, slotWidth(workspace, at))) return true;
        break;
      }
      case kCatSizes:
      case kCatTexSize:
        if (realHolds(r, at.size)) return true;
        break;
      case kCatOrients:
      case kCatTexRot:
        if (angleInRange(at.angle, r->lowReal, r->highReal)) return true;
        break;
      case kCatSlants:
        if (realHolds(r, at.slant)) return true;
        break;
      case kCatLengths:
      case kCatLinLen:
        if (realHolds(r, at.length)) return true;
        break;
      case kCatRadii:
        // Straight lines carry a negative radius and must fail here, even where the range and its
        // tolerance would reach that value.
        if (at.radius >= 0.0f && realHolds(r, at.radius)) return true;
        break;
      case kCatPointages:
      case kCatLinPoi:
        if (realHolds(r, at.pointage)) return true;
        break;
      case kCatBridges:
      case kCatBriNum:
        if (inInt(at.bridges)) return true;
        break;
      case kCatCorners:
        // Corners are read as the negated bridge count: a stored -3 fits the range 3..3, while a
        // positive count fits only ranges below zero.
        if (at.radius >= 0.0f && inInt(-at.bridges)) return true;
        break;
      case kCatWidths:
      case kCatBriWidth:
        if (realHolds(r, at.bridgeWidth)) return true;
        break;
      case kCatValues:
        if (realHolds(r, at.value)) return true;
        break;
      case kCatClasses:
        // Only external sections have a file name, and they pass every class range; the class
        // number counts for the others alone.
        if (!at.fileName.empty() || inInt(at.sectionClass)) return true;
        break;
      case kCatSectionNames: {
        std::string name(at.name.data(), at.name.size());
        // The name is a fixed-length field padded with blanks. For an all-blank name the search
        // returns npos, and npos + 1 wraps to 0, so the whole text is erased; such a section then
        // passes any name list.
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty() || wordInNameList(r->text.data(), name)) return true;
        break;
      }
      case kCatInclude:
        if (!at.fileName.empty() && wordInNameList(r->text.data(), at.fileName)) return true;
        break;
      case kCatLinRot: {
        // Both ends must lie in some range of the chain.
        bool startIn = false;
        bool endIn = false;
        // The two ends may fall in different ranges, so the whole chain is scanned during the
        // first pass of the outer loop and the answer returned at once. With ranges 0..0.1 and
        // 1.5..1.6, an arc starting at 0.05 and ending at 1.55 passes.
        for (const RangeNode* q = first; q; q = q->nextRange) {
          startIn = startIn || angleInRange(at.startAngle, q->lowReal, q->highReal);
          endIn = endIn || angleInRange(at.endAngle, q->lowReal, q->highReal);
        }
        return startIn && endIn;
      }
      case kCatNickWidth:
        if (realHolds(r, at.nickWidth)) return true;
        break;
      case kCatVAngles:
        if (realHolds(r, at.bend)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

// The lists hold category codes. A new category needs its code here for each kind it concerns and
// a case in categoryHolds; with the code alone, items of those kinds would fail, because the
// default case there matches nothing.
bool categoryAppliesToKind(int32_t category, int32_t kind) {
  static constexpr int32_t line[] = {8,  9,  10, 11, 12, 13, 17, 18, 19, 20, 21,
                                     22, 23, 36, 37, 38, 39, 40, 41, 44, 45};
  static constexpr int32_t bezier[] = {8, 9, 10, 11, 12, 13, 19, 20, 21, 36, 37, 38, 45};
  static constexpr int32_t text[] = {8, 10, 14, 15, 16, 35, 42, 43};
  static constexpr int32_t dimension[] = {8, 10, 14, 15, 16, 24, 35, 42, 43};
  static constexpr int32_t arrow[] = {8, 10, 14, 17, 42};
  static constexpr int32_t mask[] = {8, 10, 17, 23};
  static constexpr int32_t con[] = {8, 10, 11};
  static constexpr int32_t onlyItems[] = {8};
  static constexpr int32_t section[] = {25, 26, 27};
  auto in = [category](const auto& list) {
    for (int32_t c : list)
      if (c == category) return true;
    return false;
  };
  if (kind < 0 || kind >= kItemKindCount) return false;  // no kind of item
  switch (static_cast<ItemKind>(kind)) {
    case ItemKind::Line:
      return in(line);
    case ItemKind::Bezier:
      return in(bezier);
    case ItemKind::Text:
      return in(text);
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
      return in(dimension);
    case ItemKind::Arrow:
      return in(arrow);
    case ItemKind::Mask:
      return in(mask);
    case ItemKind::Con:
      return in(con);
    case ItemKind::Image:
    case ItemKind::FileWin:
      return in(onlyItems);
    case ItemKind::Section:
      return in(section);
    default:
      return false;
  }
}

// Measures how far the value lies past the low bound, wraps that into one turn and compares it
// with the span of the range. A low above the high means a range through zero: for 6.0..0.5 the
// span is about 0.783, so 0.2 (0.483 past the low) is inside and 1.0 (1.283 past) is outside. The
// wrap also lets the value be given in any turn.
bool angleInRange(float value, float low, float high) {
  float l = low - 0.00001f;
  float h = high + 0.00001f;
  float d = value - l;
  d = d - kFullTurn * std::floor(d / kFullTurn);
  float span = h - l;
  if (l > h) span += kFullTurn;
  return span > d;
}

// The capitals of an entry are the shortest form allowed. Against "KNife", "kn" and "KNI" match
// because a small letter follows, while "K" fails because the N after it is a capital.
bool wordInNameList(const char* list, const std::string& word) {
  if (!list || word.empty()) return false;
  const char* p = list;
  while (*p) {
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p && *p != ' ') ++p;
    size_t entryLength = size_t(p - start);
    // An empty entry comes from blanks at the end of the list. The length test also keeps the
    // comparison below from running on into the next entry.
    if (entryLength == 0 || word.size() > entryLength) continue;
    bool same = true;
    for (size_t i = 0; i < word.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(word[i])) ==
             std::toupper(static_cast<unsigned char>(start[i]));
    if (same && (word.size() == entryLength || !std::isupper(static_cast<unsigned char>(start[word.size()]))))
      return true;
  }
  return false;
}

// The record is cleared first, so fields that a kind does not fill stay zero or empty and nothing
// of an earlier item remains. A null item leaves just these defaults.
void itemFilterAttributes(const Item* item, ItemAttributes* out) {
  *out = ItemAttributes{};
  if (!item) return;
  out->kind = static_cast<int32_t>(item->kind);
  if (out->kind < 0 || out->kind >= kItemKindCount) return;
  out->type = item->typeCode;
  switch (item->kind) {
    case ItemKind::End:
      out->type = 0;
      break;
    case ItemKind::Line: {
      const LineItem* line = asLine(item);
      // Bridges and nicks come from a stored set only: a line without one
      // needs no layout.
      if (line->bridges) {
        BridgeLayout layout;
        lineBridgeLayout(item, layout);
        out->bridges = layout.bridgeCount;
        out->bridgeWidth = layout.bridgeWidth;
        out->nickWidth = layout.nickWidth;
      }
      out->lineType = item->typeCode;
      out->subtype = item->subtype;
      out->length = line->geometry.length;
      out->radius = line->geometry.radius;
      segmentEndAngles(line->geometry, out->startAngle, out->endAngle);
      out->pointage = pointageValue(line->pointage);
      break;
    }
    case ItemKind::Section: {
      const SectionItem* section = asSection(item);
      out->name = section->name;
      if (section->external) {
        out->sectionClass = 0;
        // The stored name may fill its array without a terminator, so the length search is bounded
        // by the array size. A non-empty fileName is what categoryHolds later takes as the mark of
        // an external section.
        out->fileName.assign(section->fileName.data(),
                             strnlen(section->fileName.data(), section->fileName.size()));
      } else {
        out->sectionClass = item->typeCode;
      }
      break;
    }
    case ItemKind::Text: {
      const TextItem* text = asText(item);
      out->size = text->placement.size;
      out->slant = text->placement.slant;
      out->angle = text->placement.angle;
      break;
    }
    case ItemKind::Arrow: {
      const ArrowItem* arrow = asArrow(item);
      out->size = arrow->size;
      out->length = pointDistance(arrow->start, arrow->end);
      break;
    }
    case ItemKind::Mask: {
      const MaskItem* mask = asMask(item);
      // A mask's width goes into bridgeWidth because kCatWidths reads that field for lines and
      // masks alike.
      out->bridgeWidth = mask->width;
      out->length = mask->length;
      break;
    }
    case ItemKind::Bezier: {
      const BezierItem* z = asBezier(item);
      out->lineType = item->typeCode;
      out->subtype = item->subtype;
      out->pointage = pointageValue(z->pointage);
      bezierEndAngles(*z, out->startAngle, out->endAngle);
      break;
    }
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: {
      const DimensionItem* dim = asDimension(item);
      out->size = dim->placement.size;
      out->angle = dim->placement.angle;
      out->slant = dim->placement.slant;
      out->value = dim->value;
      break;
    }
    default:
      break;
  }
}

// Stops at the first category that fails, so later ones are not evaluated. A null filter passes
// everything.
bool itemMatchesCategories(EngineContext* workspace, const ItemAttributes& attributes,
                           const ItemFilter* filter) {
  if (!filter) return true;
  const bool acceptsAll = filterAcceptsAll(filter);
  const bool isSection = attributes.kind == static_cast<int32_t>(ItemKind::Section);
  for (const RangeNode* category = filter->categories; category; category = category->nextCategory) {
    const int32_t code = category->category;
    if (categoryAppliesToKind(code, attributes.kind)) {
      if (!categoryHolds(workspace, category, attributes)) return false;
      continue;
    }
    if (isSection || code == kCatClasses || (code >= 35 && code <= 44)) continue;
    // Category 14, for example, is not in the list for lines: a filter open to all kinds then
    // rejects every line, while one that names its kinds passes over the category.
    if (acceptsAll) return false;
  }
  return true;
}

bool itemPassesFilter(EngineContext* workspace, const ItemFilter* filter, const Item* item) {
  if (!item || item->kind == ItemKind::End) return false;
  if (!itemKindPasses(item, filter)) return false;
  if (!filter) return true;
  // This has to come before the next test, or a filter without categories would let graphics
  // through in classMode 1.
  if (filter->classMode == 1 && filterAcceptsAll(filter) && item->kind != ItemKind::Section) return false;
  // Without categories the record is not needed, which spares the bridge layout and the angle work
  // for each item.
  if (!filter->categories) return true;
  ItemAttributes attributes;
  itemFilterAttributes(item, &attributes);
  return itemMatchesCategories(workspace, attributes, filter);
}

}  // namespace engine
