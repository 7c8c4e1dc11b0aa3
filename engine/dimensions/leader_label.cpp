// Leader labels built into their section, piece by piece.
#include "engine/dimensions/leader_label.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/base/bounding_box.h"
#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {
namespace {

// Builds labels of text and arrow, with optional frame, fill and extension, and reads, moves and
// previews them. The build makes loose items first and then places them in named, numbered
// sub-sections. Reading goes the other way and recovers the settings from those sub-sections, so
// names, classes and item kinds must agree on both sides. A move reads the label, copies its text,
// clears the node and builds again. Previews leave the label alone and return loose items that
// belong to the caller. Building and dragging stop at the first status found in the shared engine
// status.
constexpr int16_t kFrameLineType = 20;
constexpr int16_t kFillLineType = 14;
constexpr int16_t kColourClassBase = 1000;

Point2D along(Point2D p, Point2D d, float length) { return Point2D{p.x + d.x * length, p.y + d.y * length}; }

// The number counts in hundredths, so 100 stands for 1.00. The new line is not linked to anything
// and belongs to the caller until it is placed or freed.
LineItem* straightLine(Point2D a, Point2D b, int16_t lineType, int16_t number) {
  auto* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->number = number;
  line->geometry = straightSegment(a, b);
  return line;
}

// A sub-section of the label holding the items, numbered and classed; its
// margin mode and margin only when the mode is not zero.
bool addSubsection(EngineContext* workspace, ItemTreeNode* label, const char* name, int16_t number,
                   int16_t sectionClass, int16_t marginMode, float margin, Item*& items) {
  ItemTreeNode* node = defineSection(newNamedSectionNode(""), name, number, label);
  node->record->sectionClass = sectionClass;
  node->record->marginMode = marginMode;
  node->record->margin = margin;
  // The caller's list head is advanced and the item unlinked before the insertion. After a status
  // the list therefore holds just the pieces not yet handed over, which the caller can free
  // without touching placed ones; after success it is null.
  while (items) {
    Item* item = items;
    items = item->next;
    item->next = nullptr;
    insertItemInSection(workspace, item, node, nullptr);
    if (!engineStatus().statusCode.isBlank()) return false;
  }
  return true;
}

// Where the extension of length x along the text from the position ends
// for the anchor (the position itself for other anchors).
Point2D extensionEnd(Point2D position, Point2D d, float x, int16_t anchor) {
  switch (anchor) {
    // Anchor 5 sits on the right edge and 3 on the left, so these two directions lead away from
    // the text. At angle 0 with x 2, a position of (10, 5) gives (12, 5) for anchor 5 and (8, 5)
    // for anchor 3.
    case 5: return along(position, d, x);
    case 3: return along(position, d, -x);
    case 1: return Point2D{position.x - x * d.x, position.y + x * d.y};
    case 7: return Point2D{position.x + x * d.x, position.y - x * d.y};
    default: return position;
  }
}

}  // namespace

// The corners run counter-clockwise from the lower left as seen along the text, and the fourth
// line returns to the first corner, which closes the outline. Centre (5, 5), width 4, height 2 and
// angle 0 give (3, 4), (7, 4), (7, 6) and (3, 6). The caller owns the list.
Item* makeBoxItems(Point2D centre, float width, float height, float angle, int16_t lineType) {
  const Point2D d{std::cos(angle), std::sin(angle)};
  const Point2D n{-d.y, d.x};
  const Point2D k0 = along(along(centre, n, -height / 2), d, -width / 2);
  const Point2D k1 = along(k0, d, width);
  const Point2D k2 = along(k1, n, height);
  const Point2D k3 = along(k2, d, -width);
  Item* list = nullptr;
  appendItem(&list, straightLine(k0, k1, lineType, 100));
  appendItem(&list, straightLine(k1, k2, lineType, 200));
  appendItem(&list, straightLine(k2, k3, lineType, 300));
  appendItem(&list, straightLine(k3, k0, lineType, 400));
  return list;
}

// Takes over the text item whatever the outcome: it ends up in the label or is freed. The pieces
// are made before the first one is placed, and they are placed in a fixed order, from the
// background up to the text.
bool buildLeaderLabel(EngineContext* workspace, ItemTreeNode* label, TextItem* text, Point2D position, Point2D tip,
                      int16_t anchor, const LeaderLabelSettings& settings) {
  // Anchor and position must be set before the box is measured, since frame and fill are centred
  // on the text where it will finally stand.
  text->justification = anchor;
  text->placement.position = position;
  BoundingBox box;
  itemBox(text, &box);
  const Point2D centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  const float w = text->placement.width;
  const float h = text->placement.height;
  const float a = text->placement.angle;
  const Point2D d{std::cos(a), std::sin(a)};

  Item* frame = settings.border == 1 ? makeBoxItems(centre, w, h, a, kFrameLineType) : nullptr;
  Item* fill = settings.fill ? makeBoxItems(centre, w, h, a, kFillLineType) : nullptr;
  Item* extension = nullptr;
  // Without an extension the arrow starts at the text position itself; with one it starts where
  // the extension ends, so the two pieces join.
  Point2D start = position;
  const float x = settings.extensionLength;
  if (settings.longFlag == 1 && x > 0.0f) {
    start = extensionEnd(position, d, x, anchor);
    extension = straightLine(position, start, kFrameLineType, 100);
  }
  auto* arrow = newItemOf<ArrowItem>();
  arrow->typeCode = kFrameLineType;
  arrow->number = 200;
  arrow->start = start;
  arrow->end = tip;
  arrow->size = textWidthFactor(text->placement.size, settings.headSizeCode);
  // A width of 0 or less is stored as 0 and a negative head type as head 0, so the arrow item
  // never carries a negative value in either field.
  arrow->width = settings.shaftWidth > 0.0f ? settings.shaftWidth : 0.0f;
  arrow->head = settings.headType >= 0 ? settings.headType : int16_t(0);
  Item* arrowList = arrow;
  Item* textList = text;
  text->number = 100;

  // The colour travels in the section class: colour 3 gives class 1003, and colourOfClass takes
  // the base off again. Colour 0 gives class 1000, which reads back as -1.
  const auto classOf = [](int16_t colour) { return static_cast<int16_t>(colour + kColourClassBase); };
  const float shaft = settings.shaftWidth > 0.0f ? settings.shaftWidth : 0.0f;
  // The number goes up by 100 only for pieces that exist, so the sub-sections are numbered without
  // gaps. A framed label with neither fill nor extension gets "R" 100, "A" 200 and "T" 300.
  int16_t number = 100;
  // A status already set on entry means that nothing is placed, and the new pieces are freed below
  // together with the text.
  bool ok = engineStatus().statusCode.isBlank();
  if (ok && fill) {
    ok = addSubsection(workspace, label, "FILL", number, classOf(settings.fillColour), 10, 0.0f, fill);
    number = static_cast<int16_t>(number + 100);
  }
  if (ok && frame) {
    // Frame and extension are plain lines without a width of their own, so a positive shaft width
    // is passed on as the margin of their sub-section. At 0 the margin mode is 0 too.
    ok = addSubsection(workspace, label, "R", number, classOf(settings.colour), shaft > 0.0f ? 7 : 0, shaft, frame);
    number = static_cast<int16_t>(number + 100);
  }
  if (ok && extension) {
    ok = addSubsection(workspace, label, "L", number, classOf(settings.colour), shaft > 0.0f ? 4 : 0, shaft,
                       extension);
    number = static_cast<int16_t>(number + 100);
  }
  if (ok) {
    // The arrow item holds its width itself, so its sub-section needs no margin.
    ok = addSubsection(workspace, label, "A", number, classOf(settings.colour), 0, 0.0f, arrowList);
    number = static_cast<int16_t>(number + 100);
  }
  if (ok) ok = addSubsection(workspace, label, "T", number, classOf(settings.colour), 0, 0.0f, textList);
  // What was not placed is freed: on a status the build stops where it is.
  freeItemList(&fill);
  // A list that was fully placed is null by now, so these calls reach only what is left over.
  freeItemList(&frame);
  freeItemList(&extension);
  freeItemList(&arrowList);
  freeItemList(&textList);
  return ok;
}

// Compares the vector from tip to point, split along the text (m) and along its normal (g), with
// the opposites o and l. The strictly largest of the four decides the side. A tie, or a tip at the
// point itself, ends in the final 3.
int16_t chooseLabelAnchor(Point2D tip, Point2D point, float angle, int16_t longFlag) {
  const Point2D d{std::cos(angle), std::sin(angle)};
  const Point2D n{-d.y, d.x};
  const Point2D v = point - tip;
  const float m = dot(v, d);
  // With the long flag both normal components are 0. Neither can then exceed m and o together, so
  // only the side edges 3 and 5 remain.
  const float g = longFlag == 1 ? 0.0f : dot(v, n);
  const float o = -m;
  const float l = longFlag == 1 ? 0.0f : -g;
  // The normal component of a vector as long as V at the fixed 80 degrees.
  constexpr float kSteep = 1.3962632f;
  const float k = hypotLength(v) * (-std::cos(kSteep) * std::sin(angle) + std::sin(kSteep) * std::cos(angle));
  // At angle 0 with the tip at (0, 0), a point at (1, 10) has length 10.05 and k 9.90; g is 10, so
  // the leader is steep and meets the bottom edge, 7. A point at (3, 10) has k 10.28, more than g,
  // and as m is positive the left edge, 3, is taken.
  if (g > m && g > o && g > l) return g > k ? 7 : (m > 0.0f ? 3 : 5);
  if (o > m && o > g && o > l) return 5;
  if (l > m && l > g && l > o) return l > k ? 1 : (o > 0.0f ? 5 : 3);
  return 3;
}

// The box stays where it is and only the point that describes it changes. Call it whenever a text
// gets another justification, or the text would jump by the distance between the two anchors.
void moveTextAnchor(int16_t newCode, int16_t oldCode, float width, float height, float angle, Point2D& point) {
  if (newCode == oldCode) return;
  const Point2D d{std::cos(angle), std::sin(angle)};
  const Point2D n{-d.y, d.x};
  // The anchor's offset from the box's centre, in units of the half sizes.
  const auto offset = [&](int16_t code, Point2D& out) {
    switch (code) {
      case 1: out = n * (height / 2); return true;
      case 3: out = d * (-width / 2); return true;
      case 5: out = d * (width / 2); return true;
      case 7: out = n * (-height / 2); return true;
      default: return false;
    }
  };
  Point2D from, to;
  // An unknown code on either side has no offset to work with, so the point must stay unchanged
  // rather than move by half of the correction.
  if (!offset(oldCode, from) || !offset(newCode, to)) return;
  // The point less the old offset is the centre, and the new offset leads from there to the new
  // anchor. Width 10, height 4 and angle 0 from anchor 3 to 1 give offsets (-5, 0) and (0, 2), so
  // the point moves by (5, 2).
  point = point + (to - from);
}

// Works on a copy, so the text passed in is not changed and may still belong to a label. The
// returned list belongs to the caller.
Item* previewLeaderLabel(EngineContext* workspace, Point2D tip, Point2D position, const LeaderLabelSettings& settings,
                         const TextItem& text, bool full, int16_t code) {
  if (!full && stringLength(text.text) == 0) return nullptr;
  const float a = text.placement.angle;
  const int16_t anchor = !full ? int16_t(3) : code < 0 ? chooseLabelAnchor(tip, position, a, settings.longFlag) : code;
  auto* copy = static_cast<TextItem*>(copyItem(&text));
  copy->placement.position = position;
  copy->justification = anchor;
  copy->number = 100;
  BoundingBox box;
  // Box, width and height are taken now because the explode below uses the copy up.
  itemBox(copy, &box);
  const float w = copy->placement.width;
  const float h = copy->placement.height;
  Item* pieces = nullptr;
  (void)explodeItem(workspace, nullptr, false, copy, &pieces);  // takes the copy
  // The list pointer owns the pieces from here until they are released to the caller.
  ItemListPtr list(pieces);
  if (!full) return list.release();
  // The leader is drawn as a plain line, not as an arrow item, so head, shaft width and fill
  // settings have no effect on this picture.
  Point2D start = position;
  const float x = settings.extensionLength;
  if (settings.longFlag == 1 && x > 0.0f) {
    start = extensionEnd(position, Point2D{std::cos(a), std::sin(a)}, x, anchor);
    (void)appendItemChain(straightLine(position, start, 1, 200), list.head());
  }
  (void)appendItemChain(straightLine(start, tip, 1, 300), list.head());
  if (settings.border == 1) {
    const Point2D centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    (void)appendItemChain(makeBoxItems(centre, w, h, a, 1), list.head());
  }
  return list.release();
}

// The comparison is exact, so a search for "L" does not find "FILL". When several sub-sections
// share the name, the first one in entry order is returned.
ItemTreeNode* labelSubsection(ItemTreeNode* label, const char* name) {
  ItemTreeNode* found = nullptr;
  if (!label) return nullptr;
  const std::string_view wanted(name);
  forEachEntry(label, [&](const SectionEntry& e) {
    // The walk over the entries is not broken off, so a find must be protected from later ones.
    // Entries without a section record have no name to compare.
    if (found || !e.section || e.section->kind != kSectionNode || !e.section->record) return;
    const auto& field = e.section->record->name;
    std::string_view text(field.data(), field.size());
    // The name ends at the first blank or null character. If the field is filled to its end, both
    // searches give npos and the whole field is kept.
    text = text.substr(0, std::min(text.find(' '), text.find('\0')));
    if (text == wanted) found = e.section;
  });
  return found;
}

namespace {

// The first item of a sub-section of the kind, or null.
template <typename Kind>
const Kind* firstItemOf(ItemTreeNode* section) {
  const Kind* found = nullptr;
  // A null section is accepted so that the result of labelSubsection can be passed straight in,
  // even when the label lacks that piece.
  if (!section) return nullptr;
  forEachEntry(section, [&](const SectionEntry& e) {
    if (!found && e.item && e.item->kind == Kind::kKind) found = static_cast<const Kind*>(e.item);
  });
  return found;
}

// A nested section counts as content just as an item does.
bool hasAnyItem(ItemTreeNode* section) {
  bool any = false;
  if (section) forEachEntry(section, [&](const SectionEntry& e) { any = any || e.item || e.section; });
  return any;
}

int16_t colourOfClass(const ItemTreeNode* section) {
  if (!section || !section->record) return -1;
  // The reverse of classOf in buildLeaderLabel: class 1007 gives 7. Class 1000 or lower gives -1,
  // for no colour.
  const int c = section->record->sectionClass - kColourClassBase;
  return c >= 1 && c <= 32767 ? static_cast<int16_t>(c) : int16_t(-1);
}

}  // namespace

// The text in the result still belongs to the label and is lost once the node is cleared, so
// callers that rebuild must copy it first.
LeaderLabelReading readLeaderLabel(const EngineContext* workspace, ItemTreeNode* label) {
  LeaderLabelReading r;
  r.settings.colour = -1;
  r.settings.fillColour = -1;
  r.settings.headType = 0;
  // The text is read before the arrow because the head's size class is worked out from the text
  // size.
  if (ItemTreeNode* t = labelSubsection(label, "T")) {
    r.text = firstItemOf<TextItem>(t);
    r.settings.colour = colourOfClass(t);
  }
  if (const ArrowItem* arrow = firstItemOf<ArrowItem>(labelSubsection(label, "A"))) {
    r.hasTip = true;
    r.tip = arrow->end;
    r.settings.shaftWidth = arrow->width;
    r.settings.headType = arrow->head;
    // A missing workspace or a factor of 0 or less counts as 1, so the comparison below still has
    // a usable text size.
    const float unit = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
    const float b = r.text ? r.text->placement.size * unit : 0.0f;
    // The head's size is compared with the text size times each factor, and the first match within
    // the tolerance wins, which is why code 5 is tried first. With text size 10 and unit factor 1,
    // an arrow of size 5.8 gives code 2. Without a match the code stays 0.
    constexpr std::pair<int16_t, float> kClasses[] = {{5, 1.0f},  {1, 0.46f}, {2, 0.58f}, {3, 0.71f},
                                                      {4, 0.85f}, {6, 1.15f}, {7, 1.3f}};
    r.settings.headSizeCode = 0;
    for (const auto& [code, factor] : kClasses)
      if (std::fabs(arrow->size - factor * b) <= kPointTolerance) {
        r.settings.headSizeCode = code;
        break;
      }
  }
  if (const LineItem* line = firstItemOf<LineItem>(labelSubsection(label, "L"))) {
    // The build makes "L" only with the long flag and a length above 0, so finding its line is
    // enough to set the flag. The length comes from the line itself.
    r.settings.extensionLength = line->geometry.length;
    r.settings.longFlag = 1;
  }
  if (hasAnyItem(labelSubsection(label, "R"))) r.settings.border = 1;
  if (ItemTreeNode* fill = labelSubsection(label, "FILL"); hasAnyItem(fill)) {
    r.settings.fill = true;
    r.settings.fillColour = colourOfClass(fill);
  }
  return r;
}

bool moveLeaderLabelText(EngineContext* workspace, ItemTreeNode* label, Point2D position) {
  const LeaderLabelReading r = readLeaderLabel(workspace, label);
  if (!r.text || !r.hasTip) return false;
  auto* text = static_cast<TextItem*>(copyItem(r.text));
  if (!text) return false;
  BoundingBox box;
  itemBox(text, &box);
  const Point2D centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  // The centre keeps its distance from the text position. A text at (10, 5) with its centre at
  // (14, 5), moved to (20, 8), has its new centre at (24, 8).
  const Point2D movedCentre = position + (centre - text->placement.position);
  const float a = text->placement.angle;
  const int16_t anchor = chooseLabelAnchor(r.tip, movedCentre, a, r.settings.longFlag);
  // This changes the local position to suit the new anchor, so the box still lands where the
  // caller's position put it.
  moveTextAnchor(anchor, text->justification, text->placement.width, text->placement.height, a, position);
  LeaderLabelSettings settings = r.settings;
  // A colour of -1 means none was read; it must become 0 again, because the build adds the class
  // base and would otherwise make class 999.
  if (settings.colour < 0) settings.colour = 0;
  if (settings.fillColour < 0) settings.fillColour = 0;
  const Point2D tip = r.tip;
  // Clearing comes after the text is copied and the tip taken, since the reading points into the
  // label. From here the old pieces are gone, and a status in the build leaves only what was
  // placed before it.
  clearItemNode(label);
  return buildLeaderLabel(workspace, label, text, position, tip, anchor, settings);
}

bool moveLeaderLabelTip(EngineContext* workspace, ItemTreeNode* label, Point2D tip) {
  const LeaderLabelReading r = readLeaderLabel(workspace, label);
  if (!r.text || !r.hasTip) return false;
  auto* text = static_cast<TextItem*>(copyItem(r.text));
  if (!text) return false;
  LeaderLabelSettings settings = r.settings;
  if (settings.colour < 0) settings.colour = 0;
  if (settings.fillColour < 0) settings.fillColour = 0;
  // The text keeps both its position and its anchor. Unlike a text move, the edge is not chosen
  // again, so the leader may leave from a side that faces away from the new tip.
  const Point2D position = text->placement.position;
  const int16_t anchor = text->justification;
  clearItemNode(label);
  return buildLeaderLabel(workspace, label, text, position, tip, anchor, settings);
}

LabelArrowSettings workspaceLabelArrow(const EngineContext* workspace) {
  LabelArrowSettings arrow;
  if (!workspace) return arrow;
  const PdefLineLabel& label = workspace->drawingDefaults.lineLabel;
  arrow.headSizeCode = static_cast<int16_t>(label.arrowSize);
  arrow.shaftWidth = label.arrowThickness;
  arrow.headType = static_cast<int16_t>(label.arrowType);
  return arrow;
}

bool buildLabel(EngineContext* workspace, ItemTreeNode* label, TextItem* text, Point2D position, Point2D anchorPoint,
                int frameFlags, float offset, int16_t justification, const LabelArrowSettings& arrow,
                int16_t styleCode) {
  // Fill and colour keep their defaults, so a label made this way has no background and its pieces
  // get colour 0.
  LeaderLabelSettings settings;
  const bool framed = (frameFlags & 1) != 0;
  settings.border = framed ? 1 : 0;
  settings.longFlag = framed ? 1 : 0;
  // The offset counts only with the frame bit; without it the leader runs straight from the text
  // position.
  settings.extensionLength = framed ? offset : 0.0f;
  settings.headSizeCode = arrow.headSizeCode;
  settings.shaftWidth = arrow.shaftWidth;
  // A negative style code also replaces the arrow's own type, and buildLeaderLabel then turns it
  // into head 0.
  settings.headType = styleCode != 0 ? styleCode : arrow.headType;
  return buildLeaderLabel(workspace, label, text, position, anchorPoint, justification, settings);
}

namespace {

// Copies of every item of the label, in number order, moved by the vector;
// with tipOnly only the arrows' tips move.
Item* labelItemsMoved(ItemTreeNode* label, Point2D by, bool tipOnly) {
  Item* list = nullptr;
  // An identity transform with its origin shifted is a pure move, without turning or scaling.
  Transform2D shift = identityTransform();
  shift.ox = by.x;
  shift.oy = by.y;
  forEachItemBelow(label, [&](const Item* item) {
    Item* copy = copyItem(item);
    if (!copy) return;
    copy->next = nullptr;
    // With tipOnly, items other than arrows are copied unmoved and an arrow keeps its start, so
    // the leader stretches from the text to the new tip.
    if (!tipOnly) transformItem(shift, copy);
    else if (copy->kind == ItemKind::Arrow) static_cast<ArrowItem*>(copy)->end = static_cast<ArrowItem*>(copy)->end + by;
    appendItem(&list, copy);
  });
  return list;
}

// The list with its texts and arrows as their pieces, so that a preview that
// draws lines and curves shows them.
Item* asPieces(EngineContext* workspace, Item* list) {
  // Uses the incoming list up: each item is unlinked and then either goes into the result or is
  // given to the explode, so the caller must not use the old list again.
  Item* out = nullptr;
  while (list) {
    Item* item = list;
    list = item->next;
    item->next = nullptr;
    if (item->kind != ItemKind::Text && item->kind != ItemKind::Arrow) {
      appendItem(&out, item);
      continue;
    }
    Item* pieces = nullptr;
    (void)explodeItem(workspace, nullptr, false, item, &pieces);
    (void)appendItemChain(pieces, &out);
  }
  return out;
}

bool isLabelNode(const ItemTreeNode* node) {
  constexpr int16_t kLabelClass = 906;
  return node && node->kind == kSectionNode && node->record && node->record->sectionClass == kLabelClass;
}

}  // namespace

int32_t dragLeaderLabels(EngineContext* workspace, ItemTreeNode* section, const Item* selection, Point2D start,
                         Point2D point, float tolerance, Item** preview, Point2D* moved) {
  // Cleared before anything else, so the caller gets a null preview on every path that yields no
  // picture.
  if (preview) *preview = nullptr;
  ItemListPtr list;
  int32_t hold = kLabelDragWhole;
  const Point2D by = point - start;
  for (const Item* entry = selection; entry && section; entry = entry->next) {
    if (entry->kind != ItemKind::Section) continue;
    ItemTreeNode* label = findSectionNode(section, entry->number);
    if (!isLabelNode(label)) continue;
    const LeaderLabelReading r = readLeaderLabel(workspace, label);
    // Reset for each label, so the hold of an earlier label does not carry over to the next.
    hold = kLabelDragWhole;
    BoundingBox textBox;
    resetBox(&textBox);
    if (r.text) itemBox(r.text, &textBox);
    // The text is tested first and wins where its box covers the tip. The tip test uses the
    // tolerance per axis, which makes its catch area a square, not a circle.
    const bool onText = r.text && start.x >= textBox.xmin && start.x <= textBox.xmax && start.y >= textBox.ymin &&
                        start.y <= textBox.ymax;
    const bool onTip = !onText && r.hasTip && std::fabs(r.tip.x - start.x) <= tolerance &&
                       std::fabs(r.tip.y - start.y) <= tolerance;
    Item* pieces = nullptr;
    if (onTip) {
      hold = kLabelDragTip;
      if (moved) *moved = r.tip + by;
      pieces = asPieces(workspace, labelItemsMoved(label, by, true));
    } else if (onText && r.hasTip) {
      hold = kLabelDragText;
      const TextItem& text = *r.text;
      Point2D position = text.placement.position + by;
      // This is the position before the anchor changes. moveLeaderLabelText expects the same one,
      // as it chooses the anchor and shifts the position itself.
      if (moved) *moved = position;
      const Point2D centre{(textBox.xmin + textBox.xmax) / 2 + by.x, (textBox.ymin + textBox.ymax) / 2 + by.y};
      const float a = text.placement.angle;
      const int16_t anchor = chooseLabelAnchor(r.tip, centre, a, r.settings.longFlag);
      moveTextAnchor(anchor, text.justification, text.placement.width, text.placement.height, a, position);
      // The text as it stands, at its own anchor, moved to the new one.
      TextItem shown = text;
      // The copy still points at the text's neighbour in the label, so the link is cut before it
      // is used as a single item.
      shown.next = nullptr;
      shown.justification = anchor;
      pieces = previewLeaderLabel(workspace, r.tip, position, r.settings, shown, true, anchor);
    } else {
      pieces = asPieces(workspace, labelItemsMoved(label, by, false));
    }
    (void)appendItemChain(pieces, list.head());
    if (!engineStatus().statusCode.isBlank()) break;
  }
  if (!engineStatus().statusCode.isBlank()) {
    // A drag picture is only temporary, so its status is cleared here. The list pointer frees what
    // was collected, and the hold found so far is still returned.
    engineStatus().statusCode.clear();
    return hold;
  }
  if (preview) *preview = list.release();
  return hold;
}

}  // namespace engine
