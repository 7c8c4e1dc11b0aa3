#pragma once
// The measurements of the design information dialog: lengths and boxes of
// the lines of chosen line types, the areas of the design's closed loops,
// the length of a selection and the legend of line types with their lengths.
// Lengths are millimetres unless said otherwise; a null workspace measures
// nothing (0, an empty box, no rows).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// The line types of a list text such as "1..9,13,223..224": whole numbers
// and ranges separated by commas; pieces that do not read are skipped.
std::vector<std::pair<int, int>> parseLineTypeList(const std::string& text);

// Total length of the line, arc and curve items of the listed line types.
float engineLineTypeLength(EngineContext* workspace, EngineView* view, const std::string& lineTypes);
// Their bounding box; a zero box when there are none.
void engineLineTypeBox(EngineContext* workspace, EngineView* view, const std::string& lineTypes,
                       BoundingBox& box);
// The number of print items of the workspace (0 without any).
int engineItemTypeCount(EngineContext* workspace);

// The closed loops formed by the design's outline lines (its cutting classes
// and line types), split where they cross and closed within 0.254 mm
// (designLoopAreas, engine/diemaking/loop_areas.h): the gross area of the outer loops and the area less the holes (loops
// inside another loop), in square millimetres. The whole design is measured
// whatever the part; the loops are not kept.
void engineDesignLoopAreas(EngineContext* workspace, EngineView* view, int part, float& grossArea,
                           float& netArea);

// The holes with bridges (a rule of the loop carries bridges) apart from
// those without, as designNetAreas (engine/layouts/design_extents.h) measures
// them: the gross area less the unbridged holes and the area of the
// bridged holes, in square document units (millimetres divided by the unit
// factor). False, both 0, when the design holds more than itemLimit cutting
// lines (0: no limit).
bool engineBridgedHoleAreas(EngineContext* workspace, EngineView* view, int itemLimit, float& areaLessUnbridged,
                            float& bridgedArea);

// Total length of the line, arc and curve items of a selection (the chain of
// selected items a view keeps).
float engineSelectionLength(EngineContext* workspace, const Item* selection);

// One row of the line-type legend: the line type, its display text and its
// total length in document units (millimetres divided by the unit factor).
struct LineTypeLegendRow {
  int lineType = 0;
  std::string name;
  float length = 0.0f;
};
// The line types of the line, arc and curve items of positive length, line
// type 207 left out, sorted by line type. A line type's name is the text of
// "TYPES.TP<n>.NAME$" when defined, else "type <n>". With generalTypes a user
// line type 41..79 counts under its general type "TYPES.TP<n>.GENTP" when
// that is set.
std::vector<LineTypeLegendRow> engineBuildLineTypeLegend(EngineContext* workspace, EngineView* view,
                                                         bool generalTypes);

}  // namespace engine
