/*
 * Writes one fixed tray design through DesignWriter and wraps it, with a few variables, as a
 * workspace. Sections nest by open and close: CUT and CREASE are siblings inside U, which lies
 * inside S, so each open needs its close in reverse order.
 */
#include "testkit/gusset_tray.h"

#include <array>

#include "testkit/design_writer.h"

namespace testkit {

namespace {
constexpr int kCutLineType = 1;
constexpr int kCreaseLineType = 2;
constexpr int kLineTypeRecord = 209;
}  // namespace

std::vector<std::uint8_t> writeGussetTrayDesign() {
  DesignWriter d("TRAY");
  d.open("S", 200, {-30, 130, -30, 90});
  d.open("U", 200, {-30, 130, -30, 90});
  d.open("CUT", 200, {-30, 130, -30, 90});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  // The first corner is repeated at the end, since the outline is closed only by drawing back to
  // it.
  d.items().moveTo(-30, -30).lineTo(130, -30).lineTo(130, 90).lineTo(-30, 90).lineTo(-30, -30);
  d.close();
  d.open("CREASE", 300, {-30, 130, -30, 90});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCreaseLineType);
  // The bottom's edges, the walls' edges to the gussets and the diagonals.
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 60).lineTo(0, 60).lineTo(0, 0);
  // Each row is x1, y1, x2, y2. The first eight carry the bottom's edges out across the walls; the
  // last four are the gusset diagonals.
  const std::array<std::array<float, 4>, 12> lines{{{0, 0, 0, -30},
                                                    {0, 60, 0, 90},
                                                    {100, 0, 100, -30},
                                                    {100, 60, 100, 90},
                                                    {0, 0, -30, 0},
                                                    {100, 0, 130, 0},
                                                    {0, 60, -30, 60},
                                                    {100, 60, 130, 60},
                                                    {0, 0, -30, -30},
                                                    {100, 0, 130, -30},
                                                    {100, 60, 130, 90},
                                                    {0, 60, -30, 90}}};
  for (const auto& l : lines) d.items().moveTo(l[0], l[1]).lineTo(l[2], l[3]);
  // Closes CREASE, then U, then S.
  d.close();
  d.close();
  d.close();
  return writeDesignWorkspace(
      d, {variablesSection(
             {numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f), textVariable("UNI$", "M")})});
}

}  // namespace testkit
