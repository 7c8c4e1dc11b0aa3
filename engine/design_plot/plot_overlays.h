#pragma once
// Overlays the item plotter draws around its walk that are not items of the
// plotted section: the die board's waste margin and the hand-hole clearance
// discs of a die, the numbers of the blanking grid and the view's temporary
// dimensions. Each draws nothing when its section or variable is missing
// and leaves no status behind.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "pal/win_types.h"

namespace engine {

struct DisplaySettings;
struct EngineContext;
struct EngineView;
struct Item;
struct LineItem;
struct ItemListEntry;
struct PlotContext;
struct SectionCursor;

// Colour of the hand-hole clearance discs (0x00BBGGRR).
inline constexpr pal::COLORREF kHoleClearanceColour = 0xC0DCFF;
// The waste margin when "DPRS.WASEFR" is missing or below 0.1.
inline constexpr float kDefaultWasteMargin = 152.4f;

// The die board's waste margin: "DPRS.WASEFR" times the unit factor, or
// 152.4 when that is missing or below 0.1.
float dieWasteMargin(EngineContext* workspace);

// The plot context's view box for the die overlay: with an item list, its
// intersection with the box of the listed items under the placement (END and
// SECTION items add nothing); without one, widened on every side by the
// waste margin (section lengths, brought through the placement's scale).
void widenViewBoxForDie(EngineContext* workspace, PlotContext* plot, const SectionCursor& cursor,
                        const ItemListEntry* itemList, const Transform2D& placement);

// Discs of diameter twice the waste margin round every closed chain of the
// hand-hole section "DIE:RHOLE" (its lines of line types other than 0 and
// 18), cut to the box of "DIE:FIXED" under the placement and to the clip box,
// filled in kHoleClearanceColour; nothing while "DIE:FIXED" is empty.
// Answers the count of discs drawn.
int drawHoleClearances(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement);

// The numbers of the blanking grid: every sub-section "N<n>" of
// ":BLKFRAME:GRID" gets its number written at the centre of its box under
// the placement, at the settings' grid number size.
int drawGridNumbers(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                    const DisplaySettings& settings);

// The items of the root section "TEMPDIMS" that lie in the plot's view box,
// drawn as copies under the placement with pen 4. Without the section the
// view stops showing temporary dimensions.
int drawTemporaryDimensions(EngineContext* workspace, EngineView* view, PlotContext* plot,
                            const Transform2D& placement);

// Colours of the rule-path markers (0x00BBGGRR).
inline constexpr pal::COLORREF kRulePathStartColour = 0x00BF00;
inline constexpr pal::COLORREF kRulePathEndColour = 0x0000FF;

// The rule paths of the root section "RULEPATH:RULE" whose boxes meet the
// plot's view box: each path (a sub-section, or a single item) gets the start
// marker at the start of its first line along its start tangent and the end
// marker at the end of its last line along its end tangent, lines shorter
// than 0.005 left out. Answers the count of paths marked.
int drawRulePaths(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement);

// A full circle (a LINE item) about the centre, counter-clockwise from its
// rightmost point, in the line type.
LineItem* makeCircleItem(Point2D centre, float radius, int16_t lineType);

// Fills the closed outlines of the list in the colour on the screen surface
// (other devices draw nothing); the list is not consumed.
void fillOutlinesInColour(EngineView* view, PlotContext* plot, const Item* list, pal::COLORREF colour);

}  // namespace engine
