/*
 * Rebuilds a HatchSpec from the sections and items of a stored hatch group. readHatchSpec starts
 * from the defaults, takes texts, outline and fill, then the hatch directions and finally the
 * stroke. Without a pattern file the directions are measured on the drawn hatch lines; with one
 * they come from the legacy lines and then from text items, which win. Lookups go through child,
 * which accepts a null parent, so they can be chained without checks. It also clears the engine
 * status, so a status standing before the call is lost.
 */
#include "engine/design_plot/hatch_settings.h"

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kSpacingTolerance = kPointTolerance;
constexpr int16_t kHiddenOutlineType = 99;

// The named section directly below the section, or null; a failed lookup
// leaves no status.
ItemTreeNode* child(EngineContext* workspace, ItemTreeNode* section, const char* name) {
  if (!section) return nullptr;
  ItemTreeNode* found = lookupSection(workspace, section, name);
  engineStatus().statusCode.clear();
  return found;
}

// The first item entry of a section (sub-sections passed over), or null.
Item* firstItem(ItemTreeNode* section) {
  Item* first = nullptr;
  forEachEntry(section, [&](const SectionEntry& entry) {
    // The callback answers true to go on to the next entry and false to end the walk.
    if (!entry.item) return true;
    first = entry.item;
    return false;
  });
  return first;
}

Item* lastItem(ItemTreeNode* section) {
  Item* last = nullptr;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) last = entry.item;
  });
  return last;
}

// The text of the first item of the section when it is a text item.
bool firstText(ItemTreeNode* section, std::string& out) {
  const TextItem* text = asText(firstItem(section));
  if (!text) return false;
  out = stringToStd(text->text);
  return true;
}

// The colour code a section record carries (1000 + colour), 0 for none.
int colourCode(const ItemTreeNode* section) {
  const int c = section && section->record ? section->record->sectionClass : 0;
  // 1000 itself is answered although it stands for colour 0, so callers that need ink values test
  // for 1001 or more.
  return c >= 1000 && c <= 1999 ? c : 0;
}

void readColour(EngineContext* workspace, int code, std::array<int32_t, 4>& cmyk) {
  // Components that colourCmyk leaves unset are stored as -1, not as the default 0.
  int c = -1, m = -1, y = -1, k = -1;
  colourCmyk(workspace, code - 1000, c, m, y, k);
  cmyk = {c, m, y, k};
}

// Spacing, angles and cross-hatch from the hatch lines.
void readHatchLines(ItemTreeNode* il, ItemTreeNode* lines, HatchSpec* spec) {
  const LineItem* reference = nullptr;
  float distance = 0.0f;
  bool spaced = false;
  forEachEntry(lines, [&](const SectionEntry& entry) {
    const LineItem* line = asLine(entry.item);
    if (!line) return true;
    if (!reference) {
      reference = line;
      return true;
    }
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(reference->geometry.start, line->geometry, foot, along, offset);
    distance = std::fabs(offset);
    // A line passing through the reference's start gives no spacing and is skipped: offsets of 0,
    // 0 and 2.5 give a spacing of 2.5.
    if (distance < kSpacingTolerance) return true;
    spaced = true;
    return false;
  });
  (void)spaced;
  if (reference) spec->angle = hatchAngleDegrees(segmentStartTangentAngle(reference->geometry));
  spec->spacing = distance;
  // The cross direction is taken from the last item of IL itself, even when the hatch lines were
  // read from HATL.
  if (const LineItem* last = asLine(lastItem(il))) {
    spec->crossAngle = hatchAngleDegrees(segmentStartTangentAngle(last->geometry));
    // Directions 180 apart are the same: 0 and 179.98 are within 0.05 of that and give no
    // cross-hatch, while 45 and 135 differ by 90 and do.
    const float d = std::fabs(spec->angle - spec->crossAngle);
    spec->crossHatch = d < 0.05f || std::fabs(d - 180.0f) < 0.05f ? 0 : 1;
  }
  spec->noHatch = std::fabs(spec->spacing) < kSpacingTolerance ? 1 : 0;
}

}  // namespace

void initHatchSpec(HatchSpec* spec) {
  if (spec) *spec = HatchSpec{};
}

float hatchAngleDegrees(float radians) {
  float degrees = radians / kRadiansPerDegree;
  // -45 becomes 135, but 225 stays 225, since positive angles are not reduced.
  if (degrees < 0.0f) degrees += 180.0f;
  if (std::fabs(degrees) < kPointTolerance) return 0.0f;
  return static_cast<float>(std::round(static_cast<double>(degrees) * 100.0) / 100.0);
}

bool readLegacyHatchAngles(EngineContext* workspace, ItemTreeNode* group, HatchSpec* spec) {
  // Reset first, so that a missing HATA, or one whose first item is not a line, leaves noHatch at
  // 1.
  spec->noHatch = 1;
  spec->crossHatch = 0;
  spec->angle = 0.0f;
  spec->crossAngle = 0.0f;
  ItemTreeNode* il = child(workspace, group, "IL");
  ItemTreeNode* hata = child(workspace, il, "HATA");
  if (!hata) return false;
  if (const LineItem* line = asLine(firstItem(hata))) {
    spec->angle = hatchAngleDegrees(segmentStartTangentAngle(line->geometry));
    spec->noHatch = 0;
    spec->scale = line->geometry.length;
  }
  if (const LineItem* cross = asLine(firstItem(child(workspace, il, "CROSSA")))) {
    spec->crossAngle = hatchAngleDegrees(segmentStartTangentAngle(cross->geometry));
    spec->crossHatch = 1;
  }
  return true;
}

int readHatchSpec(EngineContext* workspace, ItemTreeNode* group, HatchSpec* spec) {
  if (!workspace || !group || !spec) return 0;
  initHatchSpec(spec);
  spec->custom = 0;
  ItemTreeNode* text = child(workspace, group, "TEXT");
  ItemTreeNode* ol = child(workspace, group, "OL");
  ItemTreeNode* il = child(workspace, group, "IL");
  (void)firstText(child(workspace, text, "NAME"), spec->name);
  Item* outline = firstItem(ol);
  // A missing outline, or a first item that is not a path, leaves outlineOn at its default 1.
  if (isPathItem(outline)) spec->outlineOn = outline->typeCode != kHiddenOutlineType ? 1 : 0;
  if (firstText(child(workspace, text, "PFILE"), spec->patternFile) && !spec->patternFile.empty())
    spec->patternOption = 1;
  if (ItemTreeNode* fill = child(workspace, child(workspace, group, "GFX"), "FILL")) {
    spec->fillOption = 1;
    // The fill is on even when its section carries no usable colour; the ink values then stay 0.
    if (colourCode(fill) >= 1001) readColour(workspace, colourCode(fill), spec->fillCmyk);
  }
  ItemTreeNode* hatl = child(workspace, il, "HATL");
  ItemTreeNode* lines = hatl ? hatl : il;
  if (spec->patternOption != 1) {
    readHatchLines(il, lines, spec);
  } else {
    (void)readLegacyHatchAngles(workspace, group, spec);
    if (const TextItem* angle = asText(firstItem(child(workspace, text, "HATANG")))) {
      spec->angle = hatchAngleDegrees(angle->placement.angle);
      spec->noHatch = 0;
      spec->scale = angle->expand;
      // CRSANG is read only together with HATANG; without it a cross angle found in CROSSA stays.
      if (const TextItem* cross = asText(firstItem(child(workspace, text, "CRSANG")))) {
        spec->crossAngle = hatchAngleDegrees(cross->placement.angle);
        spec->crossHatch = 1;
      }
    }
  }
  // IL governs the stroke when it exists, else OL. With neither, the type is still 1 and width,
  // cap, join and colour keep their initial values.
  ItemTreeNode* r = il ? il : ol;
  if (!r || colourCode(r) != 0) {
    spec->strokeType = 1;
    if (r) {
      // A non-zero colour code proves that the record exists, so it is read without a test.
      spec->strokeWidth = r->record->margin;
      if (colourCode(r) >= 1001) readColour(workspace, colourCode(r), spec->strokeCmyk);
      // The last digit less one packs cap and join in base 3: marginMode 16 gives c = 5, so endCap
      // 1 and join 2. A last digit of 0 leaves both at 0.
      const int c = r->record->marginMode % 10 - 1;
      if (c >= 0) {
        spec->endCap = c / 3;
        spec->join = c % 3;
      }
    }
  } else {
    spec->strokeType = 0;
    Item* source = nullptr;
    forEachEntry(lines, [&](const SectionEntry& entry) {
      if (!asLine(entry.item)) return true;
      source = entry.item;
      return false;
    });
    if (!source) source = outline;
    if (source) {
      spec->lineType = source->typeCode == kHiddenOutlineType ? "0" : std::to_string(source->typeCode);
      if (const LineItem* line = asLine(source)) spec->pen = line->pointage;
      // Only the outline can be a Bezier here, since the search above accepts line items alone.
      if (const BezierItem* curve = asBezier(source)) spec->pen = curve->pointage;
      spec->subtype = source->subtype;
    }
  }
  engineStatus().statusCode.clear();
  return 1;
}

}  // namespace engine
