// Taking the items of a command for copying or moving.
#include "engine/item_commands/item_collection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/font_table.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/item_commands/command_selection.h"
#include "engine/kernel/text_outlines.h"
#include "engine/layers/part_stamps.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/undo/undo_records.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kNoNumber = 30000;
constexpr int16_t kLastSteppedNumber = 29899;
constexpr int16_t kGroupClass = 1000;
constexpr int16_t kKeepWrapperLevel = 10;
constexpr int16_t kPathClass = 991;
constexpr float kNoneValue = 1e10f;
constexpr float kWalkTolerance = kPointTolerance;
constexpr float kLargestLength = 1000000.0f;
constexpr float kAxisTolerance = kPointTolerance;
constexpr float kPerpendicular = 0.99999f;
constexpr int16_t kFontClass = 1000;
constexpr int16_t kSizedClass = 911;
constexpr int16_t kLayoutClass = 98;
constexpr int16_t kLayoutBoxItem = 100;
constexpr int16_t kFirstUserLineType = 41;
constexpr int16_t kLastUserLineType = 79;

bool isCommand(const EngineGlobals& g, const char* spelling) { return g.commandCode == commandCodeOf(spelling); }

int16_t listNumber(const EngineGlobals& g, int entry) {
  const float value = numberAt(g, entry);
  if (value >= kNoneValue) return kNoNumber;
  return static_cast<int16_t>(std::clamp(std::lround(double(value) * 100.0), 0L, long(kNoNumber)));
}

bool deletesSource(const EngineGlobals& g) {
  return !(isCommand(g, "COPYC") || isCommand(g, "COPYD") || isCommand(g, "DUPlicate") || isCommand(g, "ZUVAzedi"));
}

bool mirrors(const Transform2D& t) { return t.a * t.d - t.b * t.c < 0.0f; }

float firstNumberOf(const EngineGlobals& g, const char* spelling) {
  return numberAt(g, parameterSlot(g, optionKeywordNumber(spelling)).firstNumber);
}

// A length option's first number in workspace units; "UILSIZ" beyond a
// million.
bool lengthOption(EngineGlobals& g, const char* spelling, float& out) {
  out = firstNumberOf(g, spelling) * currentUnitScale();
  if (std::fabs(out) <= kLargestLength) return true;
  g.statusCode.set(status::UILSIZ);
  return false;
}

// The options of a collection that is not of a whole section: the
// conversions and their tolerance, the join across a mirror axis (only for
// a pure mirror in x or in y, whose axis lies at half its origin), the
// bridge count and the width of new bridges.
bool readCollectOptions(EngineGlobals& g, const Transform2D& transform, CollectContext& c) {
  c.font = optionGivenBySpelling(g, "FONt");
  c.convert = optionGivenBySpelling(g, "CONVQN5");
  c.stretch = optionGivenBySpelling(g, "STRetch");
  c.stroke = optionGivenBySpelling(g, "STROKE");
  c.widths = optionGivenBySpelling(g, "WIDths");
  c.regroup = optionGivenBySpelling(g, "REGROUP") || c.font || isCommand(g, "GROUP");
  if (c.convert && optionGivenBySpelling(g, "GAP") && !lengthOption(g, "GAP", c.tolerance)) return false;
  if (optionGivenBySpelling(g, "JOIN") && transform.b == 0.0f && transform.c == 0.0f) {
    if (transform.a == -1.0f && transform.d == 1.0f) c.joinMirrorMode = 1;
    if (transform.a == 1.0f && transform.d == -1.0f) c.joinMirrorMode = 2;
    c.mirrorAxis = {transform.ox * 0.5f, transform.oy * 0.5f};
  }
  // Without BRIdges, WIDths alone asks for bridges on the converted pieces.
  c.bridgeCount = c.widths ? 1 : 0;
  if (optionGivenBySpelling(g, "BRIdges") &&
      !numberToCount(g, parameterSlot(g, optionKeywordNumber("BRIdges")).firstNumber, c.bridgeCount))
    return false;
  if (c.widths && !lengthOption(g, "WIDths", c.width)) return false;
  return true;
}

bool isUserLineType(int16_t type) { return type >= kFirstUserLineType && type <= kLastUserLineType; }

// A line or arc of a user line type replaced by the pieces its pattern
// draws; the list of one item comes back unchanged for other types.
Item* expandedPieces(EngineContext* workspace, Item* item) {
  if (!isUserLineType(item->typeCode) || workspace == nullptr) return item;
  expandPatternedForWorkspace(workspace, &item);
  return item;
}

// A Bezier as arcs within the tolerance, each taking the curve's number,
// with the WIDths width for the bridges when it is given, and each expanded
// by its user line type.
Item* bezierAsArcs(const CollectContext& c, const BezierItem& curve) {
  EngineContext* workspace = c.cursor.workspace;
  Item* arcs = nullptr;
  bezierToArcs(workspace, c.tolerance, c.bridgeCount > 0, curve.pointage, curve.typeCode, curve.marker, curve.start,
               curve.control1, curve.control2, curve.end, &arcs);
  Item* out = nullptr;
  while (arcs != nullptr) {
    Item* arc = arcs;
    arcs = arc->next;
    arc->next = nullptr;
    arc->number = curve.number;
    if (LineItem* line = asLine(arc); line != nullptr && c.widths && workspace != nullptr) {
      BridgeSettings settings = workspace->bridgeSettings;
      settings.widths.fill(c.width);
      autoBridgeLineBySettings(settings, *line);
    }
    appendItemChain(expandedPieces(workspace, arc), &out);
  }
  return out;
}

// A text as the strokes of its characters in one section of class 1000
// named "CHAR", as a scan in font mode hands texts on.
Item* textAsCharacters(const CollectContext& c, TextItem* text) {
  EngineContext* workspace = c.cursor.workspace;
  const FontMetrics* font = workspace != nullptr ? getFontTable(workspace, text->fileNumber) : nullptr;
  const int16_t number = text->number;
  Item* strokes = nullptr;
  drawTextItem(font, font == nullptr, text, &strokes);
  SectionItem* section = newNamedSectionItem("CHAR", number);
  section->typeCode = kFontClass;
  Item* out = section;
  appendItemChain(strokes, &out);
  Item* end = nullptr;
  newItem(&end, static_cast<int32_t>(ItemKind::End));
  appendItem(&out, end);
  return out;
}

// The kinds a stroked copy turns into plain pieces: texts, arrows and
// dimensions.
bool isStrokedAnnotation(ItemKind kind) {
  return kind == ItemKind::Text || kind == ItemKind::Arrow || isDimensionKind(kind);
}

// The plain pieces of a text, arrow or dimension (consumed): the strokes of
// every text's characters, the lines and arcs of arrows and dimensions.
Item* strokedPieces(const CollectContext& c, Item* item) {
  EngineContext* workspace = c.cursor.workspace;
  Item* exploded = nullptr;
  if (item->kind == ItemKind::Text) {
    exploded = item;
  } else {
    (void)explodeItem(workspace, currentView(), false, item, &exploded);
  }
  Item* out = nullptr;
  for (Item* i = exploded; i != nullptr;) {
    Item* following = i->next;
    i->next = nullptr;
    if (TextItem* text = asText(i)) {
      const FontMetrics* font = workspace != nullptr ? getFontTable(workspace, text->fileNumber) : nullptr;
      Item* strokes = nullptr;
      drawTextItem(font, font == nullptr, text, &strokes);
      appendItemChain(strokes, &out);
    } else {
      appendItem(&out, i);
    }
    i = following;
  }
  return out;
}

bool onAxis(const CollectContext& c, Point2D p) {
  return c.joinMirrorMode == 1 ? std::fabs(p.x - c.mirrorAxis.x) < kAxisTolerance
                               : std::fabs(p.y - c.mirrorAxis.y) < kAxisTolerance;
}

// With JOIN across a mirror axis: whether the copy of a line is dropped. A
// straight copy lying on the axis is dropped. A copy with one end on the
// axis that leaves it at a right angle is dropped too, and its source (in
// the walked section) is stretched across the axis instead: its end on the
// axis moves to where the copy's other end lies, so that source and copy
// become one line.
bool joinedAcrossAxis(CollectContext& c, int depth, LineItem& copy) {
  const SegmentGeom& s = copy.geometry;
  const bool startOn = onAxis(c, s.start), endOn = onAxis(c, s.end);
  if (startOn && endOn) return isStraight(s);
  if (startOn == endOn) return false;
  const Point2D tangent = segmentTangentAt(s, startOn ? 0.0f : s.length);
  const float across = c.joinMirrorMode == 1 ? tangent.x : tangent.y;
  if (std::fabs(across) <= kPerpendicular) return false;
  // The source lies in the walked section or in a section stored below it;
  // sources behind an external section are not changed.
  if (c.cursor.section == nullptr || c.cursor.depth > 0) return false;
  if (c.sourceSections.size() + 1 != static_cast<size_t>(depth)) return false;
  ItemTreeNode* section = c.cursor.section;
  for (int16_t number : c.sourceSections) {
    section = number >= 0 ? findSectionNode(section, number) : nullptr;
    if (section == nullptr) return false;
  }
  LineItem* source = asLine(findItem(section, copy.number));
  if (source == nullptr) return false;
  EngineContext* workspace = c.cursor.workspace;
  SectionCursor where;
  if (depth == 1) {
    copySectionCursor(c.cursor, &where);
  } else {
    setSectionCursor(workspace, section, &where);
  }
  if (workspace != nullptr) saveElementGraphic(workspace, where, *source);
  if (startOn) {
    source->geometry.start = s.end;
  } else {
    source->geometry.end = s.start;
  }
  normaliseSegment(source->geometry);
  if (workspace != nullptr) autoBridgeLine(workspace, *source);
  refreshItemEntry(section, copy.number);
  return true;
}

Item* nextItem(CollectContext& c) {
  if (c.fed < c.feed.size()) {
    Item* fed = c.feed[c.fed++];
    if (c.fed == c.feed.size()) {
      c.feed.clear();
      c.fed = 0;
    }
    return fed;
  }
  Item* item = c.pending;
  c.pending = nullptr;
  if (item != nullptr) return item;
  if (c.scan != nullptr) nextScanItem(&c.scan, &item);
  return item;
}

// The number of the level's first copy and the number its copies stay below.
void levelRange(const CollectContext& c, int depth, int16_t& from, int16_t& to) {
  const EngineView* view = currentView();
  const int16_t step = view != nullptr && view->viewNumberStep > 0 ? view->viewNumberStep : kDefaultItemNumberStep;
  if (depth == 1 && c.selection->index > 0 && c.numberIntoRange) {
    from = std::max(c.selection->first, step);
    to = c.selection->last >= kNoNumber ? kNoNumber : static_cast<int16_t>(c.selection->last + 1);
  } else {
    from = kDefaultItemNumberStep;
    to = kNoNumber;
  }
}

// Numbers the top-level items of a level list from `from` by `step`, a
// section's contents left as they are; above 29,899 the step stops.
void numberTopLevel(Item* list, int16_t from, int16_t step) {
  int nesting = 0;
  int number = from;
  for (Item* item = list; item != nullptr; item = item->next) {
    if (nesting == 0 && item->kind != ItemKind::End) {
      item->number = static_cast<int16_t>(std::min(number, int(kNoNumber)));
      if (number > kLastSteppedNumber) step = 0;
      number += step;
    }
    if (item->kind == ItemKind::Section) ++nesting;
    if (item->kind == ItemKind::End && nesting > 0) --nesting;
  }
}

// The step for the level's copies; without room they are numbered 1, 2, ...
// inside a new section "S" + the first number, or with step 1 when the gap
// holds them.
void numberLevel(EngineGlobals& g, int depth, Item** list, CollectContext& c) {
  const int count = countTopLevelItems(*list);
  if (count == 0) return;
  int16_t from = 0, to = 0;
  levelRange(c, depth, from, to);
  const EngineView* view = currentView();
  int16_t step = chooseItemNumberStep(from, to, count, view != nullptr ? view->viewNumberStep : 0);
  if (g.statusCode.isBlank()) {
    numberTopLevel(*list, from, step);
    return;
  }
  g.statusCode.clear();
  if (to - from >= count) {
    numberTopLevel(*list, from, 1);
    return;
  }
  numberTopLevel(*list, 1, 1);
  wrapInSection('S', from, from, list);
  if (SectionItem* wrapper = asSection(*list)) {
    SectionName name{};
    std::memcpy(name.data(), wrapper->name.data(), name.size());
    if (uniqueSectionName(2, c.cursor, &name).isBlank()) std::memcpy(wrapper->name.data(), name.data(), name.size());
    g.statusCode.clear();
  }
}

// An arc as a chain of lines that keep within 0.0508 of it, numbered 1.00,
// 2.00, ... and wrapped in a section "A" + the arc's number that takes the
// arc's place.
constexpr float kStretchTolerance = 0.0508f;

Item* arcAsLines(LineItem* arc) {
  const SegmentGeom& s = arc->geometry;
  int pieces = 1;
  if (s.radius > kStretchTolerance) {
    const double half = std::acos(1.0 - double(kStretchTolerance) / double(s.radius));
    pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(double(s.sweep)) / (2.0 * half))));
  }
  pieces = std::min(pieces, 299);
  Item* chain = nullptr;
  Point2D from = s.start;
  for (int i = 1; i <= pieces; ++i) {
    Point2D to = s.end;
    if (i < pieces) pointAtDistanceOnSegment(s, s.length * float(i) / float(pieces), to);
    LineItem* line = static_cast<LineItem*>(copyItem(arc));
    line->geometry = straightSegment(from, to);
    line->number = static_cast<int16_t>(100 * i);
    appendItem(&chain, line);
    from = to;
  }
  wrapInSection('A', arc->number, arc->number, &chain);
  return chain;
}

bool numberingOn(const EngineGlobals& g, int depth, const CollectContext& c) {
  if (c.keepNumbers) return false;
  if (!isCommand(g, "TRAnsform")) return true;
  return depth >= 2 && (c.regroup || c.stroke);
}

// The contents of a section item of the walk, copied by recursion; the
// section item heads them and their END closes them.
void copySection(EngineGlobals& g, int depth, SectionItem* section, Item** list, CollectContext& c) {
  const int16_t sectionClass = section->typeCode;
  const int16_t level = section->fillMode;
  bool opened = false;  // an external section whose contents are copied
  if (section->external) {
    const bool open = c.stroke || c.font || c.regroup || isCommand(g, "COPYC") || isCommand(g, "COPYD");
    if (!open) {
      // The walk does not enter it: its END follows at once.
      if (c.scan != nullptr && c.scan->walk != nullptr) walkSkipCurrent(c.scan->walk);
      appendItem(list, section);
      Item* end = nextItem(c);
      if (end != nullptr && end->kind == ItemKind::End) {
        appendItem(list, end);
      } else {
        c.pending = end;
      }
      return;
    }
    section->external = 0;
    section->number = 0;
    opened = true;
  }
  if (depth == 1 && !isCommand(g, "TRAnsform") && level >= kKeepWrapperLevel) {
    c.keepWrapper = true;
    c.numberIntoRange = false;
  }
  if (c.font && sectionClass == kFontClass && std::memcmp(section->name.data(), "CHAR      ", 10) == 0) {
    // A character of a text: named by its place in the list, level 10, and
    // of its parent's class when that is a font class of its own.
    char place[16];
    std::snprintf(place, sizeof place, "%d", countTopLevelItems(*list) + 1);
    for (size_t i = 0; place[i] != '\0' && 4 + i < section->name.size(); ++i) section->name[4 + i] = place[i];
    section->fillMode = kKeepWrapperLevel;
    if (c.sectionClass > 1000 && c.sectionClass < 2000) section->typeCode = c.sectionClass;
  }
  if (c.sectionClass == kSizedClass && sectionClass > 1000 && level > 0) {
    // A sized piece keeps its size in its own units under a scaling walk.
    const float scale = transformScale(c.transform);
    if (scale > 0.0f) section->strokeWidth /= scale;
  }
  const bool savedRegroup = c.regroup;
  if (sectionClass == 903 || sectionClass == 907) c.regroup = false;
  Item* contents = nullptr;
  bool flag = false;
  const int16_t childClass = isCommand(g, "GROUP") ? kGroupClass : sectionClass;
  c.sourceSections.push_back(opened ? int16_t{-1} : section->number);
  copySelectedItems(g, depth + 1, childClass, level, c.keepNumbers, &contents, flag, c);
  c.sourceSections.pop_back();
  c.regroup = savedRegroup;
  Item* end = nullptr;
  lastItem(contents, &end);
  if (end != nullptr && end->kind == ItemKind::End) unlinkItem(end, &contents);
  if (c.mirroring && (level >= kKeepWrapperLevel || sectionClass == kPathClass) && countTopLevelItems(contents) > 1) {
    Item* reversed = nullptr;
    if (reverseNestedItemList(&contents, true, false, &reversed).isBlank()) contents = reversed;
  }
  const int16_t kept = countTopLevelItems(contents);
  if (c.regroup && kept <= 1) {
    // A regrouped section left with one item or none is taken away.
    Item* wrapper = section;
    freeItem(&wrapper);
    freeItem(&end);
    appendItemChain(contents, list);
    return;
  }
  appendItem(list, section);
  appendItemChain(contents, list);
  if (end == nullptr) newItem(&end, static_cast<int32_t>(ItemKind::End));
  appendItem(list, end);
}

// A regrouped level below the top left holding only one SECTION of a class
// outside 900..1999 is unwrapped.
void unwrapSingleSection(Item** list) {
  const SectionItem* section = asSection(*list);
  if (section == nullptr || (section->typeCode >= 900 && section->typeCode <= 1999)) return;
  Item* end = nullptr;
  lastItem(*list, &end);
  if (end == nullptr || end->kind != ItemKind::End || countTopLevelItems(*list) != 1) return;
  deleteFirstItem(list);
  deleteLastItem(list);
}

}  // namespace

void reverseIfDirectional(const CollectContext& context, Item* item) {
  if (!context.mirroring || item == nullptr) return;
  if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) return;
  const bool bevel = item->typeCode == 268 || item->typeCode == 270;
  if (context.bevelOnly ? !bevel : !isBevelCutItem(context.cursor.workspace, item)) return;
  if (LineItem* line = asLine(item)) {
    reverseLineItem(*line);
  } else if (BezierItem* curve = asBezier(item)) {
    std::swap(curve->start, curve->end);
    std::swap(curve->control1, curve->control2);
  }
}

void copySelectedItems(EngineGlobals& g, int depth, int16_t parentClass, int16_t parentLevel, bool keepNumbers,
                       Item** list, bool& flag, CollectContext& c) {
  (void)parentLevel;
  const bool savedKeep = c.keepNumbers;
  c.keepNumbers = keepNumbers || parentClass == 908 || parentClass == 909;
  const int16_t savedClass = c.sectionClass;
  c.sectionClass = parentClass;
  Item* level = nullptr;
  Item* end = nullptr;
  bool renumber = false;  // conversions made new items
  while (g.statusCode.isBlank()) {
    Item* item = nextItem(c);
    if (item == nullptr) break;
    if (item->kind == ItemKind::End) {
      end = item;
      break;
    }
    if (SectionItem* section = asSection(item)) {
      copySection(g, depth, section, &level, c);
      continue;
    }
    if (item->kind == ItemKind::Con && c.regroup) {
      freeItem(&item);
      continue;
    }
    if (c.font && item->kind == ItemKind::Text) {
      // Copied as the strokes of its characters in a character section,
      // which then goes through the section rules as one of the walk.
      Item* characters = textAsCharacters(c, static_cast<TextItem*>(item));
      SectionItem* chars = asSection(characters);
      for (Item* i = chars->next; i != nullptr;) {
        Item* following = i->next;
        i->next = nullptr;
        c.feed.push_back(i);
        i = following;
      }
      chars->next = nullptr;
      copySection(g, depth, chars, &level, c);
      renumber = true;
      continue;
    }
    if (c.stroke && isStrokedAnnotation(item->kind)) {
      // Stroked as the scan strokes annotations: the pieces of the text,
      // arrow or dimension in a group "G" of class 1000, which then goes
      // through the section rules as one of the walk.
      const int16_t number = item->number;
      Item* pieces = strokedPieces(c, item);
      SectionItem* group = newNamedSectionItem("G", number);
      group->typeCode = kFontClass;
      for (Item* i = pieces; i != nullptr;) {
        Item* following = i->next;
        i->next = nullptr;
        c.feed.push_back(i);
        i = following;
      }
      Item* close = nullptr;
      newItem(&close, static_cast<int32_t>(ItemKind::End));
      c.feed.push_back(close);
      copySection(g, depth, group, &level, c);
      renumber = true;
      continue;
    }
    if (c.convert) {
      if (item->kind == ItemKind::Image || item->kind == ItemKind::FileWin) {
        freeItem(&item);
        continue;
      }
      if (const BezierItem* curve = asBezier(item)) {
        appendItemChain(bezierAsArcs(c, *curve), &level);
        freeItem(&item);
        renumber = true;
        continue;
      }
      if (item->kind == ItemKind::Line && isUserLineType(item->typeCode)) {
        appendItemChain(expandedPieces(c.cursor.workspace, item), &level);
        renumber = true;
        continue;
      }
    }
    if (LineItem* line = asLine(item); line != nullptr && c.joinMirrorMode != 0 && joinedAcrossAxis(c, depth, *line)) {
      freeItem(&item);
      continue;
    }
    reverseIfDirectional(c, item);
    if (isDimensionKind(item->kind)) {
      // A dimension copied larger or smaller shows the new measure.
      const float scale = transformScale(c.transform);
      if (std::fabs(scale - 1.0f) > 0.0001f && scale > 0.00001f) {
        auto* dim = static_cast<DimensionItem*>(item);
        transformDimension(c.cursor.workspace, true, *dim, identityTransform(), *dim);
      }
    }
    if (LineItem* arc = asLine(item); arc != nullptr && c.stretch && arc->geometry.radius >= 0.0f) {
      appendItemChain(arcAsLines(arc), &level);
      freeItem(&item);
      continue;
    }
    appendItem(&level, item);
  }
  if (c.regroup && depth > 1) unwrapSingleSection(&level);
  if ((numberingOn(g, depth, c) || (renumber && !c.keepNumbers)) && g.statusCode.isBlank()) {
    numberLevel(g, depth, &level, c);
    flag = true;
  }
  appendItemChain(level, list);
  if (end != nullptr) appendItem(list, end);
  c.keepNumbers = savedKeep;
  c.sectionClass = savedClass;
}

bool collectItems(EngineGlobals& g, const SectionCursor& cursor, bool wholeSection, bool bevelOnly, bool keepNumbers,
                  const Transform2D& transform, bool rangeMode, ItemListSelection& selection) {
  CollectContext c;
  copySectionCursor(cursor, &c.cursor);
  c.rangeMode = rangeMode;
  c.selection = &selection;
  c.wholeSection = wholeSection;
  c.bevelOnly = bevelOnly;
  c.keepNumbers = keepNumbers;
  c.regroup = wholeSection;
  c.transform = transform;
  if (!wholeSection && !readCollectOptions(g, transform, c)) return false;
  c.mirroring = mirrors(transform);
  ItemFilterPtr allPass = newItemFilter();
  ItemListEntry* range = nullptr;
  if (wholeSection) {
    allPass->construction = 0;
    allPass->masks = 0;
    startItemScan(cursor, allPass.get(), nullptr, false, transform, 2, &c.scan);
  } else if (rangeMode) {
    range = newItemListEntry();
    copySectionCursor(cursor, &range->cursor);
    range->ranges = newNumberRange();
    range->ranges->first = selection.first;
    range->ranges->last = selection.last;
    startItemScan(cursor, allPass.get(), range, false, transform, 2, &c.scan);
  } else {
    if (!buildItemFilterWithLevel(g, cursor.workspace, 0)) {
      resetCommandFilterState();
      return false;
    }
    // The items of this list's reference only (its range, through the
    // command's filter), or of every reference of the command for the one
    // list of the whole selection.
    if (selection.index > 0) {
      range = newItemListEntry();
      copySectionCursor(cursor, &range->cursor);
      range->ranges = newNumberRange();
      range->ranges->first = selection.first;
      range->ranges->last = selection.last;
    } else if (!leadingItemList(g, cursor, &range)) {
      resetCommandFilterState();
      return false;
    }
    startItemScan(cursor, &commandItemFilter(), range, true, transform, optionGivenBySpelling(g, "COOrd") ? 5 : 2, &c.scan);
  }
  Item* copies = nullptr;
  bool flag = false;
  if (g.statusCode.isBlank()) {
    // The walk brackets the walked section in a SECTION and its END; what lies
    // between them is the top level of the copies.
    Item* bracket = nextItem(c);
    if (asSection(bracket) == nullptr) {
      c.pending = bracket;
      bracket = nullptr;
    }
    appendItem(&copies, bracket);
    copySelectedItems(g, 1, c.sectionClass, 0, keepNumbers, &copies, flag, c);
  }
  freeItem(&c.pending);
  for (size_t i = c.fed; i < c.feed.size(); ++i) freeItem(&c.feed[i]);
  endItemScan(&c.scan);
  releaseItemList(&range);
  resetCommandFilterState();
  const bool keepOuter = optionGivenBySpelling(g, "KEEp") && cursor.section != nullptr && cursor.section->record != nullptr &&
                         cursor.section->record->sectionClass == kGroupClass;
  if (!keepOuter && asSection(copies) != nullptr) {
    deleteFirstItem(&copies);
    deleteLastItem(&copies);
  } else if (keepOuter && copies != nullptr) {
    EngineView* view = currentView();
    if (view != nullptr) {
      copies->number = view->viewItemNumber;
      view->viewItemNumber = static_cast<int16_t>(std::min(view->viewItemNumber + view->viewNumberStep, int(kNoNumber)));
    }
  }
  selection.copies.reset(copies);
  return g.statusCode.isBlank();
}

bool collectItemList(EngineGlobals& g, bool keepNumbers, int mode, int index, const Transform2D& transform,
                     ItemListSelection& selection) {
  selection.index = static_cast<int16_t>(index);
  selection.copies.reset();
  const ParameterSlot& lists = parameterSlot(g, kLeadingArgument);
  if (index > 0) {
    selection.first = listNumber(g, lists.firstNumber + 2 * (index - 1));
    selection.last = listNumber(g, lists.firstNumber + 2 * (index - 1) + 1);
  } else {
    selection.first = 0;
    selection.last = kNoNumber;
  }
  const bool deleting = deletesSource(g);
  SectionCursor cursor;
  if (index > 0) {
    findSectionParam(g, lists.firstText + index - 1, &cursor);
    if (g.statusCode.isBlank() && cursor.section == nullptr) g.statusCode.set(status::USNNOT);
  } else if (EngineView* view = currentView(); view != nullptr) {
    copySectionCursor(view->targetCursor, &cursor);
  }
  if (!g.statusCode.isBlank()) return false;
  if (cursor.section == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return false;
  }
  if (mode == kCollectEach) {
    Item* copies = nullptr;
    for (int n = itemNumberAtOrAfter(cursor.section, std::max<int>(selection.first, 1));
         n <= selection.last && n < kNoItemNumber; n = nextItemNumber(cursor.section, n)) {
      Item* item = nullptr;
      if (!getItemByNumber(cursor, static_cast<int16_t>(n), &item).isBlank()) break;
      appendItem(&copies, item);
      Item* end = nullptr;
      newItem(&end, static_cast<int32_t>(ItemKind::End));
      appendItem(&copies, end);
    }
    selection.copies.reset(copies);
  } else {
    if (mode == kCollectFiltered && index > 0 && cursor.depth > 0) {
      g.statusCode.set(status::WILNON);
      return false;
    }
    if (mode == kCollectFiltered && optionGivenBySpelling(g, "LAYOUT") && cursor.section->record != nullptr &&
        cursor.section->record->sectionClass == kLayoutClass) {
      // A layout section takes the box of its item 1.00 before it is walked.
      if (const Item* boxItem = findItem(cursor.section, kLayoutBoxItem)) {
        itemBox(boxItem, &cursor.section->box);
        refreshNodePath(cursor.section);
      }
      if (index > 0) findSectionParam(g, lists.firstText + index - 1, &cursor);
      if (!g.statusCode.isBlank()) return false;
    }
    const bool deleteOnly = isCommand(g, "DELete") || isCommand(g, "DELETEH");
    if (!deleteOnly && !collectItems(g, cursor, false, false, keepNumbers, transform, mode == kCollectRange, selection))
      return false;
  }
  if (!g.statusCode.isBlank() || !deleting) return g.statusCode.isBlank();
  if (cursor.depth > 0) {
    g.statusCode.set(status::UISWRT);
    return false;
  }
  EngineContext* workspace = cursor.workspace != nullptr ? cursor.workspace : currentWorkspace();
  const bool recording = workspace != nullptr && workspace->undo.recording != 0;
  // GROUP takes the range into a group: undo learns of it as new.
  if (recording && isCommand(g, "GROUP"))
    recordUndoItem(workspace, cursor, selection.first, selection.last, false, false);
  for (int n = itemNumberAtOrAfter(cursor.section, selection.first); n <= selection.last && n < kNoItemNumber;) {
    const int following = nextItemNumber(cursor.section, n);
    // A step being recorded keeps what goes, so that undo puts it back.
    if (recording) recordUndoItem(workspace, cursor, static_cast<int16_t>(n), static_cast<int16_t>(n), true, true);
    deleteItemByNumber(cursor.section, static_cast<int16_t>(n));
    n = following;
  }
  if (workspace != nullptr && workspace->partCount > 0) {
    std::string path;
    cursorPathText(cursor, &path);
    touchPartTime(workspace, partNumberOfPath(path));
  }
  return true;
}

int findItemLists(EngineGlobals& g, bool keepNumbers, int mode, const Transform2D& transform,
                  std::vector<ItemListSelection>& out) {
  out.clear();
  const int count = optionPresent(g, kLeadingArgument) ? parameterSlot(g, kLeadingArgument).textCount : 0;
  out.resize(static_cast<size_t>(std::max(count, 1)));
  bool ok = true;
  if (count == 0) {
    ok = collectItemList(g, keepNumbers, mode, 0, transform, out[0]);
  } else {
    for (int i = 1; i <= count && ok; ++i)
      ok = collectItemList(g, keepNumbers, mode, i, transform, out[static_cast<size_t>(i - 1)]);
  }
  if (!ok) {
    out.clear();
    return 0;
  }
  return count;
}

}  // namespace engine
