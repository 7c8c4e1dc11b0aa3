/*
 * Reads finished drawing objects back out of the section tree into plain settings structs. The
 * readers find sub-sections by name or by entry number, take values from the first suitable item
 * in them, and leave the remaining fields at whatever they held before. A lookup by name is
 * followed by clearing the shared engine status, so an absent sub-section counts as an ordinary
 * answer and not as an error. readDetail writes into the struct it is given, so initDetailSettings
 * has to run first if defaults are wanted; the panel and picture readers reset theirs themselves.
 */
#include "engine/geometry_commands/object_readers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/drawing/font_table.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

// The walk carries on after the first hit, and the test on `found` keeps later items from
// replacing it. Entries without an item are passed over; null comes back when no entry has one.
const Item* firstItem(ItemTreeNode* section) {
  const Item* found = nullptr;
  forEachEntry(section, [&](const SectionEntry& e) {
    if (!found && e.item) found = e.item;
  });
  return found;
}

bool isSquare(const BoundingBox& b) {
  return std::fabs((b.xmax - b.xmin) - (b.ymax - b.ymin)) <= kPointTolerance;
}

}  // namespace

// Index 0 stands both for "L" and for nothing found, so the returned pointer is what tells the two
// apart.
ItemTreeNode* findLayerGroupSection(EngineContext* workspace, ItemTreeNode* section, int& index) {
  static const char* const kNames[] = {"L", "L1", "L2", "L3", "L4", "L5"};
  index = 0;
  for (int i = 0; i < 6; ++i) {
    ItemTreeNode* found = lookupSection(workspace, section, kNames[i]);
    // Cleared after every try, so a name that is not there leaves no status for the next lookup or
    // the caller. A status set before the call is lost as well.
    engineStatus().statusCode.clear();
    if (found) {
      index = i;
      return found;
    }
  }
  return nullptr;
}

// These are the values that stay when readDetail finds nothing to replace them, for example scale
// 1 when the area has no extent.
void initDetailSettings(DetailSettings& s) {
  s = DetailSettings{};
  for (int16_t& f : s.flags) f = 1;
  s.enabled = 1;
  s.scale = 1.0f;
  s.shape = 3;
  s.frame = 1;
  s.viewOutline = 1;
  s.textSwitch = 1;
}

int readDetail(EngineContext* workspace, ItemTreeNode* detail, DetailSettings& s) {
  ItemTreeNode* c = lookupSection(workspace, detail, "C");
  ItemTreeNode* d = lookupSection(workspace, detail, "D");
  engineStatus().statusCode.clear();
  // Nothing has been written to the settings yet, so a result of 0 leaves them as the caller had
  // them.
  if (!c || !d) return 0;
  ItemTreeNode* t = lookupSection(workspace, detail, "T");
  engineStatus().statusCode.clear();
  s.hasTextSection = t != nullptr;
  // The area and the centre are copied as stored; of the detail's lengths, the text size alone is
  // divided by the unit factor.
  s.area = c->box;
  const BoundingBox& view = d->box;
  s.centre = {(view.xmin + view.xmax) / 2, (view.ymin + view.ymax) / 2};
  const float areaSpan = (s.area.xmax - s.area.xmin) + (s.area.ymax - s.area.ymin);
  // The magnification is the ratio of width plus height: an area of 20 by 10 shown as 60 by 30
  // gives 90 / 30 = 3. The test keeps an empty area from dividing by zero.
  if (areaSpan > 0.0f) s.scale = ((view.xmax - view.xmin) + (view.ymax - view.ymin)) / areaSpan;
  if (const Item* first = firstItem(c)) {
    // The kind of the first frame item separates curved outlines from straight ones, and the box
    // separates equal sides from unequal ones: a Bezier in a 30 by 20 box gives 2, a line in the
    // same box 4.
    if (first->kind == ItemKind::Bezier) s.shape = isSquare(s.area) ? 1 : 2;
    else s.shape = isSquare(s.area) ? 3 : 4;
    // Any other type code leaves the frame setting unchanged.
    if (first->typeCode == 14) s.frame = 0;
    else if (first->typeCode == 0) s.frame = 1;
  }
  const Item* viewFirst = firstItem(d);
  s.viewOutline = viewFirst && viewFirst->typeCode == 99 ? 0 : 1;
  const Item* textItem = nullptr;
  if (t) forEachEntry(t, [&](const SectionEntry& e) {
      if (!textItem && e.item && e.item->kind == ItemKind::Text) textItem = e.item;
    });
  // A detail without text is still a success; the text fields keep their earlier values.
  if (!textItem) return 1;
  const auto* text = static_cast<const TextItem*>(textItem);
  char buffer[4096] = {};
  int16_t length = 0;
  unpackString(text->text, buffer, sizeof buffer, &length);
  // The length is signed, and a negative one turned straight into size_t would become a huge
  // count, so it is taken as 0.
  s.text.assign(buffer, size_t(length > 0 ? length : 0));
  const float unit = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  s.textSize = text->placement.size / unit;
  s.textAngle = text->placement.angle;
  s.font = text->typeCode;
  return 1;
}

namespace {

constexpr float kDegreesPerRadian = 1.0f / 0.01745329f;

// The result is above zero even without a workspace or with an unset factor, so callers can divide
// by it.
float unitOf(const EngineContext* workspace) {
  return workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
}

// The sub-section numbered n of the section, or null.
ItemTreeNode* numberedSection(ItemTreeNode* section, int16_t n) {
  if (!section) return nullptr;
  const SectionEntry entry = findEntry(section, n);
  // The entry under n may be something other than a section. Requiring a record lets callers read
  // the name and class from the result.
  return entry.section && entry.section->kind == kSectionNode && entry.section->record ? entry.section : nullptr;
}

// The first whole number written in the section's name, 0 without one.
int numberInName(const ItemTreeNode* section) {
  if (!section || !section->record) return 0;
  const auto& field = section->record->name;
  // The copy gives strtol a terminated string to work on. A name such as "AB12C3" yields 12, and a
  // minus sign before the digits is ignored.
  const std::string name(field.data(), field.size());
  for (size_t i = 0; i < name.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(name[i])))
      return static_cast<int>(std::strtol(name.c_str() + i, nullptr, 10));
  return 0;
}

// The section's entries that are items, in number order.
std::vector<const Item*> itemsOf(ItemTreeNode* section) {
  std::vector<const Item*> items;
  // A null section gives an empty list, so lookup results can be passed in unchecked.
  if (section) forEachEntry(section, [&](const SectionEntry& e) {
      if (e.item) items.push_back(e.item);
    });
  return items;
}

// Skips over items of other kinds, unlike the callers that test items[0] and accept a text there
// alone.
const TextItem* firstTextOf(ItemTreeNode* section) {
  for (const Item* item : itemsOf(section))
    if (const TextItem* text = asText(item)) return text;
  return nullptr;
}

std::string contentOf(const TextItem& text) {
  char buffer[4096] = {};
  int16_t length = 0;
  unpackString(text.text, buffer, sizeof buffer, &length);
  return std::string(buffer, size_t(length > 0 ? length : 0));
}

CmykColour colourOfClass(EngineContext* workspace, const ItemTreeNode* section) {
  CmykColour c = kNoCmykColour;
  // Class 1012 means colour 12; a class of 1000 or less carries no colour and gives the four -1
  // values.
  if (!section || !section->record || section->record->sectionClass <= 1000) return c;
  colourCmyk(workspace, section->record->sectionClass - 1000, c[0], c[1], c[2], c[3]);
  return c;
}

std::string fontNameOf(EngineContext* workspace, int16_t font) {
  const FontMetrics* metrics = getFontTable(workspace, font);
  // An unknown font therefore ends as an empty name without a status.
  engineStatus().statusCode.clear();
  return metrics ? metrics->name : std::string();
}

int partOfCursor(const SectionCursor& cursor) {
  std::string path;
  cursorPathText(cursor, &path);
  return partNumberOfPath(path);
}

Point2D inDocumentUnits(Point2D p, float unit) { return Point2D{p.x / unit, p.y / unit}; }

// A text's content, font and size (document units).
void readTextFields(const TextItem& from, float unit, std::string& text, int16_t& font, float& size) {
  text = contentOf(from);
  font = from.typeCode;
  size = from.placement.size / unit;
}

}  // namespace

void readPanelLabel(const SectionCursor& cursor, PanelLabelSettings& s) {
  s = PanelLabelSettings{};
  EngineContext* workspace = cursor.workspace;
  ItemTreeNode* area = cursor.section;
  const float unit = unitOf(workspace);
  s.part = partOfCursor(cursor);
  (void)findLayerGroupSection(workspace, area, s.layerIndex);
  s.oddLayerGroup = s.layerIndex % 2 == 1;
  s.upperLayerGroup = s.layerIndex > 3;
  if (ItemTreeNode* label = numberedSection(area, 200)) {
    s.labelNumber = numberInName(label);
    const std::vector<const Item*> items = itemsOf(label);
    // The second item is looked at when the first is a text; otherwise the label's text fields
    // keep their defaults.
    if (const TextItem* first = items.empty() ? nullptr : asText(items[0])) {
      readTextFields(*first, unit, s.firstText, s.firstFont, s.firstSize);
      s.angle = first->placement.angle * kDegreesPerRadian;
      s.position = inDocumentUnits(first->placement.position, unit);
      if (const TextItem* second = items.size() > 1 ? asText(items[1]) : nullptr) {
        readTextFields(*second, unit, s.secondText, s.secondFont, s.secondSize);
        s.twoLines = true;
        // Replaces the position just set from the first text: texts at (100, 40) and (100, 20)
        // give (100, 30) before the division by the unit.
        s.position = inDocumentUnits((first->placement.position + second->placement.position) * 0.5f, unit);
      }
    }
    s.colour = colourOfClass(workspace, label);
  }
  s.firstFontName = fontNameOf(workspace, s.firstFont);
  // With one text the second name repeats the first, although secondFont itself stays 0.
  s.secondFontName = fontNameOf(workspace, s.twoLines ? s.secondFont : s.firstFont);
  ItemTreeNode* arrows = lookupSection(workspace, area, "A");
  engineStatus().statusCode.clear();
  const std::vector<const Item*> arrowItems = itemsOf(arrows);
  if (!arrowItems.empty() && arrowItems[0]->kind == ItemKind::Arrow) {
    const auto* arrow = static_cast<const ArrowItem*>(arrowItems[0]);
    s.arrow = true;
    s.headType = arrow->head;
    s.headSize = arrow->size / unit;
    s.shaftWidth = arrow->width / unit;
  }
  if (s.secondSize == 0.0f) s.secondSize = s.firstSize;
  // Has to come after item 200 is read, because it needs the label number: layer index 1 with
  // label 7 counts as upper, with label 6 it does not.
  if (s.layerIndex < 2 && s.labelNumber > 6) s.upperLayerGroup = true;
}

void readPicturePlacement(const SectionCursor& cursor, PicturePlacementSettings& s) {
  s = PicturePlacementSettings{};
  EngineContext* workspace = cursor.workspace;
  ItemTreeNode* placement = cursor.section;
  const float unit = unitOf(workspace);
  s.part = partOfCursor(cursor);
  ItemTreeNode* picture = numberedSection(placement, 200);
  ItemTreeNode* first = numberedSection(placement, 400);
  ItemTreeNode* second = numberedSection(placement, 500);
  ItemTreeNode* third = numberedSection(placement, 600);
  if (first) {
    s.firstNumber = numberInName(first);
    if (const TextItem* text = firstTextOf(first)) {
      readTextFields(*text, unit, s.firstText, s.firstFont, s.firstSize);
      s.firstPosition = inDocumentUnits(text->placement.position, unit);
    }
  }
  // Section 500, when present, decides the main position and angle. If its first item is not a
  // text, the branch below is not tried and both keep their defaults at this point.
  if (second) {
    s.secondNumber = numberInName(second);
    const std::vector<const Item*> items = itemsOf(second);
    if (const TextItem* text = items.empty() ? nullptr : asText(items[0])) {
      s.angle = text->placement.angle * kDegreesPerRadian;
      readTextFields(*text, unit, s.secondText, s.secondFont, s.secondSize);
      s.hasSecondText = true;
      s.position = inDocumentUnits(text->placement.position, unit);
    }
  } else {
    if (picture) s.position = inDocumentUnits(Point2D{(picture->box.xmin + picture->box.xmax) / 2,
                                                      (picture->box.ymin + picture->box.ymax) / 2},
                                              unit);
    ItemTreeNode* inner = lookupSection(workspace, placement, "I");
    engineStatus().statusCode.clear();
    // The text in "I" supplies angle, font and size but no content, so hasSecondText stays false.
    if (const TextItem* text = firstTextOf(inner)) {
      s.angle = text->placement.angle * kDegreesPerRadian;
      s.secondFont = text->typeCode;
      s.secondSize = text->placement.size / unit;
    }
  }
  s.firstColour = colourOfClass(workspace, first);
  s.secondColour = colourOfClass(workspace, second);
  s.firstFontName = fontNameOf(workspace, s.firstFont);
  s.secondFontName = fontNameOf(workspace, s.secondFont);
  if (third) {
    s.thirdNumber = numberInName(third);
    if (const TextItem* text = firstTextOf(third)) {
      s.thirdText = contentOf(*text);
      // Read last, so the third text's angle overrides the one taken from section 500 or "I".
      s.angle = text->placement.angle * kDegreesPerRadian;
    }
  }
  // Rounded once the angle is final; 89.6 becomes 90, and halves go away from zero.
  s.wholeAngle = static_cast<int>(std::lround(s.angle));
  if (s.secondSize == 0.0f) s.secondSize = s.firstSize;
  s.pictureNumber = numberInName(picture);
}

}  // namespace engine
