#pragma once
// What annotations show in a plot can differ from what is stored. Chains of
// DISTANCE dimensions: when dimensions lie end to end along one axis and
// another dimension spans a run of them, the spanning one shows the sum of
// the parts as they are displayed, so that the printed numbers add up. And a
// standard-design menu's word map ("STDV.M<n>.VMAP$", words KEY:VALUE) can
// replace words in texts and dimension texts. Both are prepared once per
// plot as a list of substitution nodes of the workspace, found again by the
// annotation's anchor (a text's position, a dimension's text position, in
// plot coordinates) when the annotation is exploded for output.
//
// The list lives from the start of a plot to its end: freeWorkspaceScratch
// empties it before and after. It is kept beside the workspace, not in it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct SectionCursor;

// One node: a value node (no text) of a DISTANCE dimension with its shown
// value and its span along its axis (x for horizontal, y for vertical), or a
// text node with the replacement text. position is the item's text position
// in section coordinates; anchor the same under the plot transform.
struct PlotSubstitution {
  float value = 0.0f;
  float low = 0.0f;
  float high = 0.0f;
  Point2D position;
  Point2D anchor;
  bool hasText = false;
  std::string text;
};
using SubstitutionList = std::vector<PlotSubstitution>;

// The two dimension-sum switches of the engine's settings: the first turns
// the value list on for every plot (and shows fractional-inch values without
// a rounding step in twentieths), the second for view plots and for the
// dimensioned size of a design. Both start off; nothing sets them yet.
struct DimensionSumSwitches {
  int16_t plots = 0;
  int16_t viewPlots = 0;
};
DimensionSumSwitches& dimensionSumSwitches();


// The workspace's substitution list (empty when it has none).
SubstitutionList& plotSubstitutions(const EngineContext* workspace);
// Empties the workspace's list and the extension lines its dimensions drew;
// a null workspace does nothing.
void freeWorkspaceScratch(const EngineContext* workspace);

// Whether a DISTANCE dimension takes part: a sixteenths format ("`" or "'")
// with a positive rounding step, or any format of at most 4 decimals.
bool dimensionValueEligible(const DimensionItem& dim);
// The value a DISTANCE dimension shows, snapped as its format shows it: in
// inches (unit code odd, or 0 with a unit factor above 1) to 1/DIMROUND, or
// for the sixteenths formats to twentieths (with the first switch) or
// sixteenths; otherwise to its decimals (up to 4).
float shownDimensionValue(const EngineContext* workspace, const DimensionItem& dim);

// The eligible horizontal and vertical DISTANCE dimensions of the cursor's
// section under the filter (all items when null), newest first. Sections of
// class 905 are passed over with their contents.
void collectAxisDimensionValues(const SectionCursor& cursor, const ItemFilter* filter, SubstitutionList* horizontal,
                                SubstitutionList* vertical);
// Replaces a list of one axis by its spanning nodes: dimensions lying end to
// end (within 0.005) form chains; a dimension spanning a run of a chain gets
// the run's sum and its anchor under the transform.
void reconcileChainedDimensionValues(const Transform2D& transform, SubstitutionList* list);
// Both axes collected and reconciled, horizontal nodes first.
SubstitutionList buildDimensionValueList(const SectionCursor& cursor, const ItemFilter* filter,
                                         const Transform2D& transform);

// The word map of menu n: up to 100 KEY:VALUE pairs of 1 to 6 characters
// each; the first word that is not of that form (or has 2 characters or
// fewer) ends it.
std::vector<std::pair<std::string, std::string>> readMenuWordMap(EngineContext* menuWorkspace, int32_t menu);
// The text with its words (a letter, then letters and digits) of 1 to 6
// characters replaced by the value of the last key equal to them ignoring
// case, while the text stays under 132 characters. False (out untouched)
// when nothing was replaced or the text is not a valid expression text (the
// check of the workspace's services; without one nothing is replaced).
bool substituteMenuWords(const EngineContext* workspace, const std::vector<std::pair<std::string, std::string>>& map, const std::string& text,
                         std::string* out);
// Appends a text node for every TEXT and dimension item of the section whose
// text the menu's word map changes. Nothing without a menu workspace or for
// a menu number below 1.
void collectMenuTextSubstitutions(EngineContext* workspace, EngineContext* menuWorkspace, int32_t menu,
                                  const SectionCursor& cursor, const ItemFilter* filter, const Transform2D& transform);

// A text size of the menu's small steps (1800 size / 0.29 between 1000 and
// 11999) becomes 1.885.
void snapMenuTextSize(Item* item);
// Applies the node whose anchor is the item's (within 0.005) to a TEXT or
// dimension item being output: a value node sets a DISTANCE dimension's
// value, a text node the text (menuText: the view shows menu texts; texts
// are replaced only then). True when the item changed.
bool applyPlotSubstitution(const EngineContext* workspace, bool menuText, Item* item);

// The size of a box as its dimensions show it: without the second switch the
// box's own width and height (false). With it the horizontal and vertical
// dimensions spanning the box (within 0.005) give them, the reconciled ones
// first; values below 0.2 of the box's side are inches and become mm. True
// when a reconciled dimension gave a side.
bool dimensionedBoxSize(const SectionCursor& cursor, const ItemFilter* filter, float xmin, float xmax, float ymin,
                        float ymax, float* width, float* height);

}  // namespace engine
