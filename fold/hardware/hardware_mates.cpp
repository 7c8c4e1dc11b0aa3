/*
 * Builds, finds and lists HWMATE groups, the section trees that record one piece of hardware
 * placed on a 2D design. Placing a fit starts in the paste buffer: an entry with the same hardware
 * file name and side is reused with the turn that carries it onto the new lines, otherwise a new
 * entry is built. Listing walks the layer sections from the workspace root and hands each group
 * with a file name, if it passes the part and lock filters, to a callback. Builder, search and
 * walk share fixed section and item numbers, so a number changed in one must change in the others.
 */
#include "fold/hardware/hardware_mates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/overlay_lists.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_outlines.h"
#include "platform/strings.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

constexpr float kPi = 3.14159265358979f;
constexpr int16_t kMateTextType = 99;
constexpr int16_t kGripLineType = 99;

ItemTreeNode* member(ItemTreeNode* parent, const char* name, int16_t number) {
  return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
}

// Section names sit in a fixed-length field, so the name is cut at the first space or NUL. The
// explicit length 2 of the search set keeps the NUL in it. A null node or one without a record
// gives an empty name, which matches no named section.
std::string sectionName(const ItemTreeNode* node) {
  if (!node || !node->record) return {};
  std::string name(node->record->name.data(), engine::kSectionNameLength);
  const size_t end = name.find_first_of(std::string(" \0", 2));
  if (end != std::string::npos) name.erase(end);
  return name;
}

Point2D midpointOf(const engine::SegmentGeom& s) {
  Point2D p;
  engine::pointAtDistanceOnSegment(s, s.length / 2.0f, p);
  return p;
}

Point2D unitDirection(const engine::SegmentGeom& s) {
  // Uses the chord from start to end; a line shorter than 1e-9 has no usable direction and counts
  // as pointing along +x.
  return engine::normalizedOr(s.end - s.start, 1e-9f, Point2D{1.0f, 0.0f});
}

// A text item numbered 1.00 fitted within the width and height.
void addFittedText(engine::EngineContext* workspace, ItemTreeNode* section, const std::string& value, Point2D at,
                   float angle, int16_t justification, bool inFont, float maxWidth, float maxHeight) {
  auto* text = engine::newItemOf<engine::TextItem>();
  text->number = 100;
  engine::packStdString(value, &text->text);
  text->justification = justification;
  text->placement.position = at;
  text->placement.angle = angle;
  // The wanted height is the starting size; a zero or negative height falls back to 1 so that the
  // text keeps a positive size.
  text->placement.size = maxHeight > 0.0f ? maxHeight : 1.0f;
  text->typeCode = kMateTextType;
  if (inFont) {
    int fontNumber = 0;
    const engine::FontMetrics* font = engine::currentFontMetrics(workspace, fontNumber);
    text->typeCode = int16_t(fontNumber);
    if (font && !value.empty()) {
      engine::measureTextItemBox(font, *text);
      const float w = text->placement.width;
      const float h = text->placement.height;
      // The factor starts at 1, so text is shrunk to fit but never enlarged. A text measured 4 by
      // 1 with limits 2 and 1 gets min(1, 2/4, 1/1) = 0.5, and size, width and height shrink
      // together to keep its proportions.
      float factor = 1.0f;
      if (w > 0.0f && maxWidth > 0.0f) factor = std::min(factor, maxWidth / w);
      if (h > 0.0f && maxHeight > 0.0f) factor = std::min(factor, maxHeight / h);
      if (factor < 1.0f) {
        text->placement.size *= factor;
        text->placement.width *= factor;
        text->placement.height *= factor;
      }
    }
  }
  engine::insertItemInSection(workspace, text, section, nullptr);
}

}  // namespace

// Normalizes a mask: every character but '1' becomes '0', so "1x0" is stored as "100". A mask of
// fewer than two characters, or with nothing but ones such as "111", is stored as an empty text.
// Characters past kMostMaskCharacters are dropped before that test and do not count in it.
std::string storedCopyMask(std::string_view mask) {
  std::string stored;
  bool allSet = true;
  for (char c : mask.substr(0, kMostMaskCharacters)) {
    stored += c == '1' ? '1' : '0';
    if (c != '1') allSet = false;
  }
  if (stored.size() < 2 || allSet) stored.clear();
  return stored;
}

// Takes ownership of mateLines at once, so the chain is also released when the method gives up on
// a null parent or fewer than three lines. The first three lines set the layout: the first the
// direction, the second the text height, the third the text width.
ItemTreeNode* makeHardwareMateSec1(engine::EngineContext* workspace, ItemTreeNode* parent, int16_t number,
                                   const std::string& name1, const std::string& name3, const std::string& proxy,
                                   const std::string& name2, Point2D gripOffset, int side, Item* mateLines,
                                   std::string_view mask) {
  engine::ItemListPtr chain(mateLines);
  std::vector<const engine::SegmentGeom*> lines;
  for (const Item* item = chain.get(); item; item = item->next)
    if (const engine::SegmentGeom* s = lineGeometry(item)) lines.push_back(s);
  if (!parent || lines.size() < 3) return nullptr;
  // The geometries are copied because the items are unlinked and handed to the section further
  // down, while the measures are still needed after that.
  const engine::SegmentGeom first = *lines[0];
  const engine::SegmentGeom second = *lines[1];
  const engine::SegmentGeom third = *lines[2];
  Point2D t1 = startDirection(first);
  float angle = std::atan2(t1.y, t1.x);
  // A chain with negative signed area runs the other way round, so its texts are turned by half a
  // turn. The angle is then brought back to at most pi: 90 degrees becomes 270 and is stored as
  // -90.
  if (engine::listSignedArea(chain.get()) < 0.0) {
    angle += kPi;
    if (angle > kPi) angle -= 2.0f * kPi;
  }
  const float maxWidth = third.length;
  // For a grip box with a third line of 4 and a second line of 1, texts may be 4 wide and 0.5
  // high.
  const float maxHeight = second.length / 2.0f;
  const Point2D m1 = midpointOf(first);

  ItemTreeNode* mate = member(parent, "HWMATE", number);
  // The walk over the mates accepts a group only with both this class and the name HWMATE.
  mate->record->sectionClass = kHardwareMateClass;
  ItemTreeNode* lineSection = member(mate, "L65", 100);
  int16_t itemNumber = 100;
  // Takes the head off until the chain is empty, so the lines keep their order and get the numbers
  // 100, 200, 300 and so on. Number 100 must stay the first line, since a reused entry is aligned
  // by it.
  while (Item* item = chain.get()) {
    engine::unlinkItem(item, chain.head());
    item->number = itemNumber;
    itemNumber = int16_t(itemNumber + 100);
    engine::insertItemInSection(workspace, item, lineSection, nullptr);
  }
  member(mate, "WFFFF", 200);
  addFittedText(workspace, member(mate, "NAME100", 300), name1, midpointOf(third), angle, 1, true, maxWidth,
                maxHeight);
  member(mate, side == 1 ? "SIDE2" : "SIDE1", 400);
  addFittedText(workspace, member(mate, "TEXTA", 500), name3, m1, angle, 7, true, maxWidth, maxHeight);
  ItemTreeNode* names = member(mate, "HWFNAME", 600);
  // The file name goes in before the mask and the grip line, because the search and the walk read
  // it as the first entry of this section.
  addFittedText(workspace, names, name2, m1, angle, 7, false, maxWidth, maxHeight);
  // The mask is the second text of the section, the grip offset line the third.
  auto* maskText = engine::newItemOf<engine::TextItem>();
  maskText->number = 200;
  engine::packStdString(storedCopyMask(mask), &maskText->text);
  maskText->justification = 7;
  maskText->placement.position = m1;
  maskText->placement.angle = angle;
  maskText->placement.size = maxHeight > 0.0f ? maxHeight : 1.0f;
  maskText->typeCode = kMateTextType;
  engine::insertItemInSection(workspace, maskText, names, nullptr);
  const Point2D t2 = unitDirection(second);
  t1 = unitDirection(first);
  // The line spans the grip offset's y along the second mate line and a fifth of its x along the
  // first. With offset (5, 2) and directions (1, 0) and (0, 1) the reach is (1, 2).
  const Point2D reach = gripOffset.y * t2 + (gripOffset.x / 5.0f) * t1;
  // Which end lies on the midpoint tells the sign of y: a positive y starts the line there, zero
  // or a negative y ends it there. For offset (5, -2) the reach is (1, -2), so the line runs from
  // m1 + (-1, 2) to m1.
  engine::LineItem* grip = gripOffset.y > 0.0f ? engine::makeLine(m1, m1 + reach) : engine::makeLine(m1 - reach, m1);
  grip->typeCode = kGripLineType;
  grip->number = 300;
  engine::insertItemInSection(workspace, grip, names, nullptr);
  addFittedText(workspace, member(mate, "HWPROXY", 700), proxy, m1, angle, 7, false, maxWidth, maxHeight);
  return mate;
}

// Only the section's very first entry counts: if that is a sub-section or an item other than text,
// the result is empty even when a text follows.
std::string firstSectionText(ItemTreeNode* section) {
  std::string text;
  bool first = true;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (first && entry.item && entry.item->kind == engine::ItemKind::Text)
      text = engine::stringToStd(static_cast<const engine::TextItem*>(entry.item)->text);
    first = false;
    return false;
  });
  return text;
}

// Returns the paste entry number and takes ownership of mateLines, which are dropped when an entry
// is reused. Only file name (ignoring case) and side decide a match; label, description, proxy and
// grip offset are not compared, so a reused entry keeps those it was built with.
int findOrAddHardwareMate(engine::EngineContext* workspace, const std::string& name1, const std::string& name3,
                          const std::string& proxy, const std::string& name2, Point2D gripOffset, int side,
                          Item* mateLines, engine::Transform2D* transform, float* angle) {
  engine::ItemListPtr chain(mateLines);
  if (transform) *transform = engine::identityTransform();
  if (angle) *angle = 0.0f;
  if (engine::pasteSection(workspace)) {
    for (int16_t n = 1; n < engine::kLastPasteEntry; ++n) {
      ItemTreeNode* entry = engine::getPasteEntry(workspace, n);
      // The search ends at the first missing number, so entries behind a gap are not found.
      if (!entry) break;
      ItemTreeNode* mate = engine::findSectionNode(entry, 100);
      if (sectionName(mate) != "HWMATE") continue;
      ItemTreeNode* names = engine::findSectionNode(mate, 600);
      ItemTreeNode* sideSection = engine::findSectionNode(mate, 400);
      if (sectionName(names) != "HWFNAME" || sectionName(sideSection) != (side == 1 ? "SIDE2" : "SIDE1")) continue;
      if (platform::compareNoCase(firstSectionText(names).c_str(), name2.c_str()) != 0) continue;
      // The stored first mate line carried onto the new chain's first line.
      const Item* stored = engine::findItem(engine::findSectionNode(mate, 100), 100);
      const engine::SegmentGeom* s = lineGeometry(stored);
      const engine::SegmentGeom* fresh = lineGeometry(chain.get());
      if (s && fresh) {
        const Point2D a = startDirection(*s);
        const Point2D b = startDirection(*fresh);
        // For two unit directions the dot and cross products are the cosine and sine of the turn
        // between them, so the matrix needs no angle.
        const float cosine = engine::dot(a, b);
        const float sine = engine::cross(a, b);
        engine::Transform2D turn{0.0f, 0.0f, cosine, -sine, sine, cosine};
        Point2D moved;
        engine::transformPoint(s->start, turn, moved);
        // The offset is taken after the turn so that the start points coincide. Turning (1, 0)
        // onto (0, 1) moves a stored start (2, 0) to (0, 2); with the new start at (5, 5) the
        // offset is (5, 3).
        turn.ox = fresh->start.x - moved.x;
        turn.oy = fresh->start.y - moved.y;
        if (transform) *transform = turn;
        if (angle) *angle = std::atan2(sine, cosine);
      }
      return n;
    }
  }
  const int16_t number = int16_t(engine::pasteBufferTop(workspace) + 1);
  ItemTreeNode* entry = engine::newPasteEntry(workspace, number);
  // The new entry holds the lines where the fit stands, so transform and angle stay at identity
  // and zero. Its mask starts empty; pasteHardwareFit sets the mask of the fit before each paste.
  makeHardwareMateSec1(workspace, entry, 100, name1, name3, proxy, name2, gripOffset, side, chain.release(), "");
  return number;
}

// Locks are looked up per part, so one layer can be locked for one part and open for another. A
// null workspace or a layer outside the table counts as not locked.
bool isMateLayerLocked(engine::EngineContext* workspace, int layer, int part) {
  if (!workspace || layer < 0 || layer >= int(engine::kLayerSlots)) return false;
  std::array<uint8_t, engine::kLayerSlots> flags{};
  engine::getOverlayLocks(workspace, part, flags.data());
  return flags[size_t(layer)] != 0;
}

namespace {

// The part a section named "P<digits>" stands for; 0 for other names.
int partOfSectionName(const std::string& name) {
  // "P12" gives 12, while "P", "P1A" and "Q3" give 0. "P0" also gives 0 and so does not change the
  // part in the walk.
  if (name.size() < 2 || name[0] != 'P') return 0;
  int n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// Searches depth first and passes layer and part down, so a mate belongs to the nearest enclosing
// section with a positive part number. A recognized mate is not searched further, whether it is
// reported or filtered out.
void visitMates(engine::EngineContext* workspace, ItemTreeNode* section, int layer, int part, int wantedPart,
                bool includeLocked, const std::function<void(const HardwareMateVisit&)>& visit) {
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    ItemTreeNode* child = entry.section;
    if (!child || !child->record) return true;
    const std::string name = sectionName(child);
    if (name == "HWMATE" && child->record->sectionClass == kHardwareMateClass) {
      ItemTreeNode* names = engine::findSectionNode(child, 600);
      HardwareMateVisit mate;
      mate.section = child;
      mate.fileName = firstSectionText(names);
      // A group without a file name cannot be matched to hardware and is passed over.
      if (mate.fileName.empty()) return true;
      const Item* mask = engine::findItem(names, 200);
      if (mask && mask->kind == engine::ItemKind::Text)
        mate.mask = engine::stringToStd(static_cast<const engine::TextItem*>(mask)->text);
      mate.name = firstSectionText(engine::findSectionNode(child, 300));
      mate.part = part;
      mate.layer = layer;
      // A wanted part of 0 lets the mates of all parts through, including those outside any part
      // section.
      if (wantedPart > 0 && part != wantedPart) return true;
      if (!includeLocked && isMateLayerLocked(workspace, layer, part)) return true;
      visit(mate);
      return true;
    }
    const int named = partOfSectionName(name);
    visitMates(workspace, child, layer, named > 0 ? named : part, wantedPart, includeLocked, visit);
    return true;
  });
}

}  // namespace

void forEachHardwareMate(engine::EngineContext* workspace, int part, bool includeLocked,
                         const std::function<void(const HardwareMateVisit&)>& visit) {
  if (!workspace || !workspace->root) return;
  engine::forEachEntry(workspace->root, [&](const engine::SectionEntry& entry) {
    ItemTreeNode* top = entry.section;
    if (!top || !top->record) return true;
    int layer = 0;
    // Top sections whose names are not layer names are skipped with everything below them.
    if (!engine::parseLayerSectionName(sectionName(top).c_str(), &layer)) return true;
    visitMates(workspace, top, layer, 0, part, includeLocked, visit);
    return true;
  });
}

// Resolves an item reference to the mate group it names. For "(:A:P1,3)" it walks from the root
// through A and P1 and takes the section numbered 300 there. With that section named G the text
// becomes "MIDPT(:A:P1:G:HWMATE:L65,3)". On failure the text is empty and the point untouched.
bool mateGroupMidpoint(engine::EngineContext* workspace, std::string_view reference, std::string* text,
                       Point2D* point) {
  if (text) text->clear();
  std::string path;
  const int number = parseItemReference(reference, nullptr, &path);
  if (!workspace || !workspace->root || number < 1) return false;
  ItemTreeNode* section = workspace->root;
  std::string walked;
  // The path's sections, one name after another.
  for (size_t begin = 0; begin <= path.size() && section;) {
    // Without a further colon the name runs to the end of the path; begin then lands one past the
    // path's size, which ends the loop.
    const size_t end = std::min(path.find(':', begin), path.size());
    const std::string name = path.substr(begin, end - begin);
    ItemTreeNode* next = nullptr;
    engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
      if (entry.section && sectionName(entry.section) == name) next = entry.section;
      return next == nullptr;
    });
    section = next;
    walked += ":" + name;
    begin = end + 1;
  }
  ItemTreeNode* group = section ? engine::findSectionNode(section, int16_t(number * 100)) : nullptr;
  ItemTreeNode* mate = group ? engine::findSectionNode(group, 100) : nullptr;
  ItemTreeNode* lines = mate ? engine::findSectionNode(mate, 100) : nullptr;
  const engine::SegmentGeom* first = lines ? lineGeometry(engine::findItem(lines, 100)) : nullptr;
  if (!first || sectionName(mate) != "HWMATE" || sectionName(lines) != "L65") return false;
  if (text) *text = "MIDPT(" + walked + ":" + sectionName(group) + ":HWMATE:L65,3)";
  if (point) *point = first->start;
  return true;
}

// Splits "(:A:P1,3)" into path "A:P1" and number 3, and sets position to the index just after the
// last comma. Malformed text gives -1 and leaves both outputs untouched.
int parseItemReference(std::string_view text, size_t* position, std::string* path) {
  if (text.size() < 4 || text.front() != '(' || text.back() != ')') return -1;
  const size_t comma = text.rfind(',');
  if (comma == std::string_view::npos || comma < 1) return -1;
  std::string_view inner = text.substr(1, comma - 1);
  if (!inner.empty() && inner.front() == ':') inner.remove_prefix(1);
  // The checks on the brackets put the comma at least one place before the closing one, so the
  // unsigned subtraction cannot wrap. For "(A,)" it gives an empty number, which is refused below.
  const std::string_view numberText = text.substr(comma + 1, std::min<size_t>(text.size() - comma - 2, 131));
  double value = 0.0;
  // Parsing does not depend on the locale and accepts no leading space or plus sign; characters
  // after the number are ignored.
  const auto [end, error] = std::from_chars(numberText.data(), numberText.data() + numberText.size(), value);
  if (error != std::errc() || end == numberText.data()) return -1;
  if (path) *path = std::string(inner);
  if (position) *position = comma + 1;
  // The small addition keeps a value just below a whole number from dropping to the one before:
  // 2.995 gives 3, while 1.5 gives 1.
  return int(std::floor(value + 0.01));
}

}  // namespace fold
