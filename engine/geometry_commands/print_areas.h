#pragma once
// Print areas: the artwork areas of the panels of a packaging design, each a
// panel's face shrunk from its cut edges and folds and labelled with the side
// of the package it shows, a second text and an arrow to the top of the
// print. These are the pieces the panel and print-area update commands share:
// the choice of the label texts from the "PDEF.PAREA." variables, the up
// arrow, the stacking of the two texts, the closed loops of a selection, the
// names of a print area's layer group, and the recovery of the distances an
// outline keeps from its panel's edges.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

// Section classes and line types of print areas.
inline constexpr int16_t kPrintAreaClass = 908;
inline constexpr int16_t kCopyAreaType = 262;
inline constexpr int16_t kCopyFreeType = 263;
inline constexpr int16_t kUpArrowType = 20;

// The text variable of a side code: 0 front, 1 right, 2 back, 3 left, 4 top,
// 5 and above bottom, negative other.
const char* sideTextVariable(int side);
// The variable of a second-text marker: 1 the principal display panel,
// 2 copy free, 3 ink free; null for others.
const char* markerTextVariable(int marker);
// The flag byte of a print area's outline items by panel kind (1..5) and
// side code; -1 for a kind that makes no print area.
int flagCodeOfKind(int kind, int side);
// The line type of a print area's outline by its flag code.
inline int16_t printAreaLineType(int flagCode) {
  return flagCode > 6 ? kCopyFreeType : kCopyAreaType;
}

// The label texts of one print area.
struct PrintAreaTexts {
  std::string first;
  std::string second;
  bool hasSecond = false;
  int marker = 0;  // second-text marker, 0 none
};
// The switches read from "PDEF.PAREA.T1.SIDEL", "PDEF.PAREA.T2.USE" and
// "PDEF.PAREA.T2.SIDEL" (each on above 0).
struct PrintAreaSwitches {
  bool firstIsFixed = false;
  bool secondTexts = false;
  bool secondIsFixed = false;
};
PrintAreaSwitches readPrintAreaSwitches(EngineContext* workspace);
// The texts of a panel of the kind and side, principal when it is the
// principal display panel; the second text is dropped when it reads the
// same as the first.
PrintAreaTexts choosePrintAreaTexts(EngineContext* workspace, const PrintAreaSwitches& switches, int kind,
                                    int side, bool principal);

// The two texts moved apart along the upward normal (-sin, cos) of their
// angle by (first height + second height) x 0.23, the first up and the
// second down.
void stackTexts(TextItem& first, TextItem& second);

// The arrow that points to the top of the print: from half the text height
// above the text's position along its upward normal, 2 x the head size long,
// of line type 20.
ArrowItem* makeUpArrow(const TextItem& text, float headSize, int16_t headType, float thickness);

// The closed loops formed by a selection's lines, arcs and curves: curves
// replaced by arcs, line type and layer reset, chains built (0.005), each
// chain that closes on itself a loop, reversed when it runs clockwise.
// Section items and section ends are passed over; any other kind gives no
// loops at all. The items are only read; the loops are the caller's.
int collectClosedSelectionLoops(EngineContext* workspace, const std::vector<const Item*>& items,
                                std::vector<Item*>* loops);

// The name of a print area's layer group by index (0 "L", 1 "L1" .. 5 "L5"),
// blank-padded to ten characters.
std::array<char, 10> layerGroupName(int index);
// The layer group's index for the marker and horizontal flag of a print
// area with the flag code: the marker when the horizontal flag equals
// (flag code above 6 ? 1 : 0), else marker + 2 x horizontal + 2, kept to
// 0..5.
int layerGroupIndex(int marker, int horizontal, int flagCode);

// Distances weighted by the lengths that keep them: up to 30 bins, a bin
// holding the distances within 0.005 of its value. When the 30th bin is in
// use the bins are sorted heaviest first and the last one is taken over by
// the next new distance.
class DistanceHistogram {
 public:
  struct Bin {
    float distance = 0.0f;
    float weight = 0.0f;
  };
  static constexpr int kBins = 30;
  void add(float distance, float weight);
  // Heaviest first.
  void sort();
  const std::vector<Bin>& bins() const { return bins_; }
  // One bin, or the heaviest more than twice the next (after sort).
  bool decisive() const;

 private:
  std::vector<Bin> bins_;
};
// The cut-edge and other-edge distances the histograms decide: the cut
// one's heaviest bin when it is decisive (the other's when that one is
// decisive too, else the cut distance again); otherwise the other's heaviest
// for both when it is decisive. False when neither decides.
bool decidePrintAreaOffsets(DistanceHistogram& cut, DistanceHistogram& other, float* cutDistance,
                            float* otherDistance);

// Among the loop's lines and arcs, the one across from the point of the item
// (its nearest point's offset along the item below 5 % of its component
// along the item's normal, plus 0.005) with the smallest normal distance;
// failing that, the nearest item. *distance gets its distance. Null for an
// empty loop.
const Item* nearestCrossItem(const LineItem& item, Point2D point, const Item* loop, float* distance);

// The point reference "DIV((path,number),fraction)" of a place on an item:
// the number in hundredths as typed, the fraction "%7.5f" without trailing
// zeros and point (at least two characters remain).
std::string pointReferenceText(const std::string& path, int16_t number, float fraction);

}  // namespace engine
