/*
 * Draws a board's cross-section, one repeat wide, as a tree of filled regions stacked from the
 * bottom liner up to the caliper. buildFluteProfile first has completeBoardBuildUp fill gaps in
 * the design's build-up record, then scales the flute heights so that papers and flutes together
 * fill the caliper, and takes the width from chooseRepeatWidth. For each medium, mediumWave makes
 * the centre line, mediumPaper thickens and clips it, and addRegion files the closed outlines
 * under the root. The build-up record is shared state: completed values, default thicknesses and
 * the picture width stay in the design afterwards.
 */
#include "fold/board/flute_profile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/command_params/type_params.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "fold/board/board_profile.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kValidFlute = engine::kPointTolerance;
constexpr float kPitchPerHeight = 2.5f;
constexpr int16_t kPrintLineType = 14;
constexpr int16_t kFilledSetting = 10;
// Regions are numbered 100, 200, 300 and so on in the order they are added.
constexpr int16_t kSectionStep = 100;
constexpr int kMostFlutes = 2000;

bool twoLetterName(const SceneDesign& design) {
  std::string_view name = design.fluteName;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return name.size() == 2;
}

// Both measures must reach the tolerance; a medium with a height but no pitch is not valid.
bool validMedium(const BoardMedium& m) { return m.fluteHeight >= kValidFlute && m.flutePitch >= kValidFlute; }

// A base colour of 0 counts as not set and gives way to the default.
uint32_t boardColour(const SceneDesign& design) {
  return design.outsideMaterial.baseColour ? design.outsideMaterial.baseColour : kDefaultBoardColour;
}

// A paper's thickness as the picture takes it, a thin one made the default
// in the record.
float paperThickness(BoardPaper& paper) {
  if (paper.thickness <= engine::kPointTolerance) paper.thickness = kDefaultPaperThickness;
  return paper.thickness;
}

// The workspace's colour number of a packed colour, its black changed by
// the function given.
template <typename Black>
int16_t colourNumber(engine::EngineContext* workspace, uint32_t colour, Black&& black) {
  // The lowest byte of the packed colour is passed first, then the second and the third; higher
  // bits are ignored.
  engine::InkPercent inks = engine::rgbToCmyk(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                                              static_cast<int>((colour >> 16) & 0xFF));
  inks.black = black(inks.black);
  const int n = engine::findOrAddColour(workspace, static_cast<float>(inks.cyan), static_cast<float>(inks.magenta),
                                        static_cast<float>(inks.yellow), static_cast<float>(inks.black));
  return static_cast<int16_t>(n);
}

engine::Item* straight(engine::Point2D a, engine::Point2D b) {
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = kPrintLineType;
  return line;
}

// The quarter wave from (0, v - a) to (q, v): an arc while the amplitude is
// at most 0.8 of the quarter, else a cubic curve.
engine::Item* quarterWave(float q, float v, float a) {
  const engine::Point2D start{0.0f, v - a};
  const engine::Point2D end{q, v};
  // An arc that leaves the trough horizontally sweeps twice the slope angle of its chord: with a /
  // q = 0.5 the chord rises 26.6 degrees and the arc turns 53.1. At a = q it would already stand
  // upright on the centre line, so steeper waves need the curve below.
  if (a / q <= kArcAmplitudeShare) {
    engine::LineItem* arc = engine::makeLine(start, end);
    engine::segmentFromSweep(start, end, 2.0f * std::atan2(a, q), &arc->geometry);
    arc->typeCode = kPrintLineType;
    return arc;
  }
  auto* curve = engine::newItemOf<engine::BezierItem>();
  curve->start = start;
  // At the same height as the start, which keeps the curve horizontal at the trough, so that
  // neighbouring flutes join without a kink.
  curve->control1 = {0.5423f * q, v - a};
  curve->control2 = {0.877f * q, v - a + 0.3498f * a};
  curve->end = end;
  curve->typeCode = kPrintLineType;
  return curve;
}

// Appends a copy of the list, mapped and, when asked, reversed.
void appendMapped(const engine::Item* list, const engine::Transform2D& t, bool reversed, engine::Item** out) {
  // The copy is complete before anything is appended, so a list may be mapped onto its own end, as
  // mediumWave does with the half wave.
  engine::Item* copy = engine::copyItemList(list);
  engine::transformItemList(t, copy);
  if (reversed) engine::reverseItemList(&copy);
  engine::appendItemChain(copy, out);
}

// One medium's wave across the picture: k flutes of pitch p about the
// centre line v with the amplitude a.
engine::ItemListPtr mediumWave(engine::EngineContext* workspace, int k, float p, float v, float a) {
  // The flute is built from one quarter by symmetry: two quarters make the rising half, two halves
  // the flute. It starts and ends at the trough height v - a, so copies shifted by p meet end to
  // end and k of them span k x p.
  const float q = 0.25f * p;
  engine::ItemListPtr half(quarterWave(q, v, a));
  // Turned half a turn about (q, v) and run backwards: the quarter up to
  // (2q, v + a).
  appendMapped(half.get(), engine::Transform2D{2.0f * q, 2.0f * v, -1.0f, 0.0f, 0.0f, -1.0f}, true, half.head());
  engine::ItemListPtr flute(engine::copyItemList(half.get()));
  // Mirrored about x = p / 2 and run backwards: back down to (p, v - a).
  appendMapped(half.get(), engine::Transform2D{p, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f}, true, flute.head());
  engine::ItemListPtr wave;
  for (int i = 0; i < k; ++i)
    appendMapped(flute.get(), engine::Transform2D{static_cast<float>(i) * p, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}, false,
                 wave.head());
  engine::approximateBeziers(workspace, wave.head());
  // Set on the whole list after the approximation, so that any items it put in carry the line type
  // too.
  for (engine::Item* item = wave.get(); item; item = item->next) item->typeCode = kPrintLineType;
  return wave;
}

// The wave's paper: its two offsets joined at both ends into one closed
// band (empty when either offset fails), clipped to the band region of the
// medium, its largest loop kept.
engine::ItemListPtr mediumPaper(const engine::Item* wave, float paper, float width, float bottom, float top) {
  // Offsetting works on the list it is given, so each side gets its own copy and the centre line
  // stays whole. Half the paper's thickness to either side gives the full thickness.
  engine::ItemListPtr lower(engine::copyItemList(wave));
  engine::ItemListPtr upper(engine::copyItemList(wave));
  if (engine::offsetOpenList(-paper / 2.0f, engine::kOffsetSharpCorners, 0, lower.head()) != engine::kOffsetDone ||
      !lower)
    return {};
  if (engine::offsetOpenList(paper / 2.0f, engine::kOffsetSharpCorners, 0, upper.head()) != engine::kOffsetDone ||
      !upper)
    return {};
  // With one side running backwards the band can be walked round: along the first offset, across
  // the right end, back along the second and across the left end. The four end points are read
  // after this reversal and before the lists are joined, since joining changes which item is last.
  engine::reverseItemList(lower.head());
  const engine::Point2D upperStart = engine::itemStartPointValue(upper.get());
  const engine::Point2D upperEnd = engine::lineEndPointValue(engine::lastItemOf(upper.get()));
  const engine::Point2D lowerStart = engine::itemStartPointValue(lower.get());
  const engine::Point2D lowerEnd = engine::lineEndPointValue(engine::lastItemOf(lower.get()));
  engine::ItemListPtr band(upper.release());
  engine::appendItem(band.head(), straight(upperEnd, lowerStart));
  engine::appendItemChain(lower.release(), band.head());
  engine::appendItem(band.head(), straight(lowerEnd, upperStart));
  engine::arcsToBeziers(band.head());
  for (engine::Item* item = band.get(); item; item = item->next) item->typeCode = kPrintLineType;

  // The part of the band inside the medium's region.
  engine::ItemListPtr region = engine::makeRectangle(0.0f, bottom, width, top);
  engine::Loop* loops = nullptr;
  engine::combineClosedLists(region.get(), band.get(), 0, &loops);
  // Clipping can cut the band into several loops; small scraps are dropped here.
  engine::keepLargestLoop(&loops);
  engine::ItemListPtr kept = engine::collectLoopItems(&loops);
  engine::freeLoopList(&loops);
  return kept;
}

// A filled region section holding the items, of the colour number given.
void addRegion(engine::EngineContext* workspace, engine::ItemTreeNode* root, const std::string& name,
               int16_t colour, engine::ItemListPtr items, int16_t* number) {
  *number = static_cast<int16_t>(*number + kSectionStep);
  engine::ItemTreeNode* node =
      engine::defineSection(engine::newNamedSectionNode(name.c_str()), name.c_str(), *number, root);
  // The colour number is carried in the section class: colour 7 becomes 1007.
  node->record->sectionClass = static_cast<int16_t>(1000 + colour);
  node->record->marginMode = kFilledSetting;
  int16_t item = 100;
  engine::Item* list = items.release();
  // The loop steps on and unlinks the item before inserting it, so that no item takes the rest of
  // the list into the section with it.
  while (list) {
    engine::Item* at = list;
    list = list->next;
    at->next = nullptr;
    at->typeCode = kPrintLineType;
    at->number = item++;
    engine::insertItemInSection(workspace, at, node, nullptr);
  }
}

engine::ItemListPtr rectangle(float x0, float y0, float x1, float y1) {
  return engine::makeRectangle(x0, y0, x1, y1);
}

}  // namespace

void completeBoardBuildUp(SceneDesign* design) {
  if (!design) return;
  BoardBuildUp& b = design->buildUp;
  const bool mediumsValid = !b.mediums.empty() && std::all_of(b.mediums.begin(), b.mediums.end(), validMedium);
  const bool named = !std::string_view(design->fluteName).empty();
  // Valid mediums are enough for a board without a flute name, even with no liners;
  // buildFluteProfile then returns null. A named board also needs liners and a repeat width, or it
  // is rebuilt below.
  if (mediumsValid && (!named || (!b.liners.empty() && b.repeatWidth > kValidFlute))) return;
  if (b.mediums.empty() && !design->fluteLayers.empty()) {
    // The board's flute layers, as the model knows them, are its mediums.
    ensureFluteLayers(design);
    for (const FluteLayer& layer : design->fluteLayers) {
      BoardMedium m;
      m.fluteHeight = layer.height;
      m.flutePitch = layer.period;
      b.mediums.push_back(m);
    }
  }
  const float c = design->caliper;
  if (b.mediums.empty() || !std::all_of(b.mediums.begin(), b.mediums.end(), validMedium)) {
    const bool two = twoLetterName(*design) || b.mediums.size() > 1;
    std::vector<BoardMedium> made(two ? 2 : 1);
    if (two) {
      made[0].fluteHeight = 0.4f * c;
      made[1].fluteHeight = 0.6f * c;
    } else {
      made[0].fluteHeight = c;
    }
    // Only a valid height survives; pitch and paper are set anew below. With caliper 5 and two
    // mediums, the first valid at height 2.5 and the second not, the heights become 2.5 and 0.6 x
    // 5 = 3. Mediums past the second are dropped.
    for (size_t i = 0; i < made.size() && i < b.mediums.size(); ++i)
      if (validMedium(b.mediums[i])) made[i].fluteHeight = b.mediums[i].fluteHeight;
    b.mediums = made;
  }
  const size_t n = b.mediums.size();
  // About 37 percent of the caliper is shared among the n + 1 liners and n medium papers. Caliper
  // 4 with one medium has 3 papers, so a liner is drawn 4 x 0.37 / 3 = 0.493 thick; the division
  // by kPaperDrawScale cancels the multiplication made when drawing.
  const float e = c * 0.37f / static_cast<float>(2 * n + 1) / kPaperDrawScale;
  const float f = e * 1.25f / kPaperDrawScale;
  const uint32_t colour = boardColour(*design);
  // Replaces whatever liners were there, so there is one more liner than mediums from here on.
  b.liners.assign(n + 1, BoardPaper{e, colour});
  for (BoardMedium& m : b.mediums) {
    m.paper = BoardPaper{f, colour};
    m.flutePitch = kPitchPerHeight * m.fluteHeight;
  }
  // With heights split 0.4 to 0.6, three flutes of the first medium are as long as two of the
  // second: caliper 5 gives pitches 5 and 7.5 and a width of 15.
  b.repeatWidth = b.mediums.front().flutePitch * (n == 2 ? 3.0f : 1.0f);
}

// Scores like repeatLengthOf, but steps in multiples of the stored repeat width instead of the
// largest pitch. Width 10 with pitch 4 misses by 0.2 at k = 1 (three flutes make 12) and fits at k
// = 2, so 20 is returned.
float chooseRepeatWidth(const SceneDesign* design) {
  const BoardBuildUp& b = design->buildUp;
  if (!(b.repeatWidth > 0.0f)) return 0.0f;
  std::vector<float> pitches;
  for (const BoardMedium& m : b.mediums) pitches.push_back(m.flutePitch);
  // The multiples of the repeat width the pitches are measured against.
  float best = b.repeatWidth, bestScore = 1e30f;
  for (int k = 1; k <= 10; ++k) {
    const float length = static_cast<float>(k) * b.repeatWidth;
    float worst = 0.0f;
    for (float pitch : pitches) {
      if (!(pitch > 0.0f)) continue;
      const float repeats = std::trunc(length / pitch + 0.5f);
      worst = std::max(worst, std::fabs(repeats * pitch - length) / length);
    }
    const float score = 0.002f * static_cast<float>(k) + worst;
    if (score < bestScore) {
      bestScore = score;
      best = length;
    }
  }
  return best;
}

engine::ItemTreeNode* buildFluteProfile(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design || !(design->caliper > kValidFlute)) return nullptr;
  completeBoardBuildUp(design);
  BoardBuildUp& b = design->buildUp;
  if (b.mediums.empty() || b.liners.empty()) return nullptr;
  const float caliper = design->caliper;
  const int liners = static_cast<int>(b.liners.size());
  const int mediums = static_cast<int>(b.mediums.size());

  float papers = 0.0f, flutes = 0.0f;
  // paperThickness also corrects thin papers in the record, so this sum must come before the loop
  // below, which reads the thicknesses directly.
  for (BoardPaper& liner : b.liners) papers += paperThickness(liner);
  for (BoardMedium& m : b.mediums) {
    papers += paperThickness(m.paper);
    flutes += m.fluteHeight;
  }
  if (b.extraLayerOn) papers += paperThickness(b.extraLayer);
  if (!(flutes > 0.0f)) return nullptr;
  // Papers keep their drawn thickness and the flutes take what is left: caliper 4 with drawn
  // papers of 1 in total and flute heights adding up to 4 gives s = 0.75.
  const float s = (caliper - kPaperDrawScale * papers) / flutes;
  const float width = chooseRepeatWidth(design);
  if (!(width > kValidFlute)) return nullptr;
  b.imageWidth = width;
  b.imageWidthCopy = width;

  // Made only after the last early return, so a refused design leaves no tree to free. The caller
  // receives the root.
  engine::ItemTreeNode* root = engine::newNamedSectionNode("");
  int16_t number = 0;
  float e = 0.0f;
  for (int l = 0; l < mediums; ++l) {
    BoardMedium& m = b.mediums[static_cast<size_t>(l)];
    // With fewer liners than mediums the last liner is used again for the remaining ones.
    const BoardPaper& liner = b.liners[static_cast<size_t>(std::min(l, liners - 1))];
    const BoardPaper& above = b.liners[static_cast<size_t>(l < liners - 1 ? l + 1 : std::min(l, liners - 1))];
    const float f = kPaperDrawScale * liner.thickness;
    const float o = kPaperDrawScale * m.paper.thickness;
    // The extra layer is drawn only under the third medium, between its liner and its wave.
    const float t = (l == 2 && b.extraLayerOn) ? kPaperDrawScale * b.extraLayer.thickness : 0.0f;
    // The crests are meant to overshoot, so that clipping leaves them flat against the liners.
    // With s x height = 3, medium paper 0.6 and liners 0.5, a = 0.165 + 1.5 = 1.665; the paper
    // reaches 1.965 from the centre line, the region only 1.8, and 0.165 is cut off.
    const float a = 0.33f * std::min({f, kPaperDrawScale * above.thickness, o}) + 0.5f * s * m.fluteHeight;
    // A whole number of flutes must fill the width, so the pitch gives way: width 20 and pitch 6
    // give k = 3 and p = 6.667.
    const int k = std::clamp(static_cast<int>(width / m.flutePitch + 0.5f), 1, kMostFlutes);
    const float p = width / static_cast<float>(k);
    const float u = e + f + t;
    const float g = u + s * m.fluteHeight + o;
    const float v = (u + g) / 2.0f;

    engine::ItemListPtr wave = mediumWave(workspace, k, p, v, a);
    engine::ItemListPtr paper = mediumPaper(wave.get(), o, width, u, g);
    const std::string index = std::to_string(l);
    // The backdrop seen between the flutes is the medium's colour darkened: black 0 becomes 70, 20
    // becomes 76 and 100 stays 100. It is added before the wave's paper and has the lower number.
    addRegion(workspace, root, "MR" + index,
              colourNumber(workspace, m.paper.colour, [](double black) { return black * 0.3 + 70.0; }),
              rectangle(0.0f, u, width, g), &number);
    // When offsetting or clipping gave nothing, the medium keeps its backdrop and liner and just
    // lacks the wave.
    if (paper)
      addRegion(workspace, root, "MW" + index, colourNumber(workspace, m.paper.colour, [](double k) { return k; }),
                std::move(paper), &number);
    addRegion(workspace, root, "L" + index, colourNumber(workspace, liner.colour, [](double k) { return k; }),
              rectangle(0.0f, e, width, e + f), &number);
    if (t > 0.0f)
      addRegion(workspace, root, "LA", colourNumber(workspace, b.extraLayer.colour, [](double k) { return k; }),
                rectangle(0.0f, e + f, width, u), &number);
    // The next medium's liner starts where this medium's region ends.
    e = g;
  }
  // The top liner is measured down from the caliper, not up from e, so the picture ends exactly at
  // the caliper whatever rounding the stack gathered.
  if (liners > mediums) {
    const BoardPaper& top = b.liners[static_cast<size_t>(mediums)];
    addRegion(workspace, root, "L" + std::to_string(mediums),
              colourNumber(workspace, top.colour, [](double k) { return k; }),
              rectangle(0.0f, caliper - kPaperDrawScale * top.thickness, width, caliper), &number);
  }
  return root;
}

}  // namespace fold
