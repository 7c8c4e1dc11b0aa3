#pragma once
// The line-type legend: the distinct line types of a design's cutting and
// creasing lines, each with its total length and, for the workspace's own
// line types, the definition's name, rule height and rule cost. One legend
// serves the process; it is rebuilt when asked for another workspace or
// generic mode.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct EngineContext;
struct Item;

struct LegendRow {
  uint8_t named = 0;                   // a user line type shown by its definition's name
  std::string name;                    // NAME$ of the definition (named rows)
  float ruleCost = 0.0f;               // RCOST of the definition, per unit length
  float ruleHeight = 0.0f;             // RULHT of the definition
  EngineContext* workspace = nullptr;  // where the row was taken from; not owned
  int32_t code = 0;
  int32_t pointage = 0;  // 255 stands for 1.5 points
  int32_t subtype = 0;
  uint8_t pointageDiffers = 0;
  uint8_t subtypeDiffers = 0;
  float length = 0.0f;  // internal units
};
using LegendRowRef = std::shared_ptr<LegendRow>;

struct LineTypeLegend {
  EngineContext* workspace = nullptr;  // not owned
  uint8_t genericMode = 0;
  uint8_t subtypeMode = 1;  // 1: subtypes are not told apart
  std::vector<LegendRowRef> rows;
};

// The process-wide legend.
LineTypeLegend& getLineTypeLegend();
// Rebuilds the rows for the workspace and mode unless the legend already
// holds them.
void buildLineTypeLegend(LineTypeLegend& legend, EngineContext* workspace, bool genericMode);
// The row at a 1-based position; none for 0 or beyond the count.
LegendRowRef legendRowsFrom(const LineTypeLegend& legend, int position);
// The row's text: its name, the built-in name of its code or "type %d",
// with the pointage and subtype when another row differs in them.
std::string legendRowText(const LegendRow& row);
// No workspace, generic mode 0, subtype mode 1, no rows.
void clearLineTypeLegend(LineTypeLegend& legend);
// A changed mode clears the legend first.
void setLegendSubtypeMode(LineTypeLegend& legend, uint8_t mode);
// A row for a line or Bezier item of the code (its length, pointage and
// subtype); named rows also take the definition's NAME$, RCOST and RULHT.
LegendRowRef initLegendRow(bool named, int code, const Item& item, EngineContext* workspace);
// Merges the row into one of the same key or appends it.
void addLegendRow(LineTypeLegend& legend, const LegendRowRef& row);

}  // namespace engine
