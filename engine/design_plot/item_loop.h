#pragma once
// The loop at the heart of the item plotter: it takes the items an item scan
// yields, in section-tree order (a SECTION item, its contents, its END), and
// decides for each whether it is drawn at once, collected into a fill or
// stroke group drawn when the group closes, used as a clipping outline for
// the images after it, or joined to a counter-plate channel.
//
// Sections that change drawing: clip outlines (class 991, then 992 while the
// clip is in force), colour sections (1000..1999, colour = class - 1000,
// fill mode 10 * f + s: f >= 1 a solid fill of the collected outline, s a
// styled stroke with join (s - 1) mod 3 and end cap (s - 1) div 3; 20 draws
// what the open group has collected so far) and the rubber sections of a die
// ("RUBBER", "RLAYOUT", "RCOVER"). Lines of line types 100..109 are counter
// channels when the display asks for them.
//
// Ownership: the loop consumes every item handed to it; the state owns its
// collected lists, the clip outline and the counter chain until
// releasePlotLoop.
#include <array>
#include <cstdint>

#include "engine/base/item.h"
#include "engine/plot_output/plot_output.h"

namespace engine {

struct DisplaySettings;
struct EngineContext;
struct EngineView;
struct ItemWalk;
struct PlotContext;
struct StyleSet;

inline constexpr int16_t kClipOutlineColour = 991;
inline constexpr int16_t kClipInForceColour = 992;
// Which rubber overlays the plotter drew before the walk.
inline constexpr int16_t kRubberDrawnRubber = 1;
inline constexpr int16_t kRubberDrawnLayout = 2;
inline constexpr int16_t kRubberDrawnCover = 4;

// What the loop draws with; set up by the item plotter, not owned.
struct PlotLoopSetup {
  EngineContext* workspace = nullptr;
  EngineView* view = nullptr;
  PlotContext* plot = nullptr;
  ItemWalk* walk = nullptr;         // the scan's walk: levels, window crossings, skips
  ItemWalk* patternWalk = nullptr;  // holds back the pieces of patterned line types
  DisplaySettings* settings = nullptr;
  StyleSet* plotStyles = nullptr;
  int16_t lineTypeOutputMode = 0;
  Item** collector = nullptr;
  bool drawFillGroups = false;  // colour sections fill and stroke on this output
  bool cutEveryItem = false;    // every item is cut to the clip box
  bool endMark = false;         // remember the end of the last line drawn
  bool ghost = false;           // the view is drawn as a ghost: groups in pen 8, no colours or clips
  int16_t rubberDrawn = 0;      // kRubberDrawn* added together
  // Whether a rubber layer ("RUBBER", "RLAYOUT", "RCOVER") is shown.
  std::array<bool, 3> rubberLayerShown{};
};

// The state of one walk; releasePlotLoop frees what it holds.
struct PlotLoopState {
  PlotLoopState() = default;
  PlotLoopState(const PlotLoopState&) = delete;
  PlotLoopState& operator=(const PlotLoopState&) = delete;
  ~PlotLoopState();
  int16_t groupMode = 0;   // fill mode of the open group; 0 none
  int16_t groupStart = 0;  // walk level just inside the open group; 0 none
  int16_t groupColour = 0;
  int16_t strokeColour = 0;
  float strokeWidth = 0.0f;
  int16_t colourLevel = 0;  // walk level of the colour section in force; 0 none
  int16_t lastFillColour = 0;
  Item* fillList = nullptr;
  Item* strokeList = nullptr;
  ClipRecord clip;
  Item* clipOutline = nullptr;
  int16_t rubberState = 0;  // 1 inside "RUBBER", 2 "RLAYOUT", 3 "RCOVER"
  Item* counterChain = nullptr;
  bool counterWidthsRead = false;
  std::array<float, 10> counterWidths{};  // line types 100..109
  float walkScale = 1.0f;  // of the walk at the first counter line (the walk may end before its chain is drawn)
  bool hasEndMark = false;
  Point2D endPoint;
  float endAngle = 0.0f;
  int32_t visited = 0;
};

// One item from the walk (consumed).
void plotLoopItem(const PlotLoopSetup& setup, PlotLoopState& state, Item* item);
// After the walk: the pieces still held back and the last counter chain.
void finishPlotLoop(const PlotLoopSetup& setup, PlotLoopState& state);
// Frees the collected lists, the clip outline and the counter chain.
void releasePlotLoop(PlotLoopState& state);

// The channel widths of line types 100..109 from the workspace's variables:
// the newer set when "CNTP.MAXCD" exists, else the older one ("TW3", "TW4"
// and "TW5" for 102..104), times the walk scale and the unit factor.
std::array<float, 10> counterChannelWidths(EngineContext* workspace, float walkScale);

}  // namespace engine
