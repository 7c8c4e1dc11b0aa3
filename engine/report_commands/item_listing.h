#pragma once
// The item listing report of LISt: one row per item on the engine's text
// output, grouped under a heading line per item kind and a "Contents of "
// line per section, in the short layout (type codes, sizes, angles) or the
// coordinate layout (points). Every number goes through the output line's
// number writers: D(w,d) is writeNumber, L(w) a length divided by the unit
// factor in the display format of that factor, P(w) two of those with a blank
// between.
//
// The caller builds the item scan (its filter, placement and target section)
// and owns it; the report walks it to its end, or to the first status.
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/text_output.h"

namespace engine {

struct ItemScan;

struct ListingState {
  int16_t depth = 0;          // nesting of the current item, at most 7
  int16_t textDecimals = 2;   // decimals of the size of TEXT rows
  bool coordinateForm = false;  // COOrd: the coordinate layout
  SectionCursor lastHeadedSection;  // the section of the last "Contents of " line
  bool headedAny = false;           // lastHeadedSection names a section
  ItemScan* scan = nullptr;         // not owned
  int32_t lastHeadingKind = 0;      // 0: no kind heading yet
  float unitFactor = 1.0f;
  std::string fileText;         // FILe's design file name, empty without it
  bool hasSectionText = false;  // SECtion was given (used with FILe)
  std::string sectionText;
  std::string workspaceFileName;  // the current workspace's, for sections without one
  SectionCursor rootCursor;       // the root of the current workspace
  int16_t screenWidth = 80;       // columns of the text screen
};

// textDecimals for a unit factor: below 10 the decimals of the metric display
// format; else those of the inch format when its letter is 'D', otherwise 3.
int16_t listingTextDecimals(float unitFactor);

// The heading line of an item kind (dimensions share one); empty for END.
std::string kindHeading(ItemKind kind, bool coordinateForm, int16_t screenWidth);

// The "Contents of " line, when the scan's section differs from the last one
// headed.
void writeContentsHeader(TextOutput& out, ListingState& state);

// One item's row, ending the line; END items write nothing.
void writeItemRow(TextOutput& out, const ListingState& state, const Item& item);

// The direction mark of the way from a to b: "^", "V", ">", "<", "/" or "\"
// (directionArrow of engine/layers/command_numbers).
char directionMark(Point2D a, Point2D b);

// Walks the scan to its end (or the first status) writing the report: per
// item its contents line, kind heading, indentation and row (the leading
// empty line is the caller's). Each item is freed after its row.
void writeItemListing(TextOutput& out, ListingState& state);

}  // namespace engine
