/*
 * Checks the command's options one by one, then loads the named file, and only then stores one
 * external section item per grid cell. The helpers report trouble through the shared status code
 * and a false return, so the command can stop at the first failure, and a file that cannot be read
 * leaves no item behind. The grid is read before the base name because the number of index digits
 * limits how long that name may be. While the cells are stored, a status set by one of them ends
 * both loops.
 */
#include "engine/workspace_commands/include_command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Sections may nest this deep below the root.
constexpr int kDeepestIncludeLevel = 53;
// The widest or tallest grid.
constexpr double kLargestGridSpan = 1000000.0;
// The base name and the index digits of a name made from the file name.
constexpr int kDerivedNameLength = 9;
// The characters a name's last character is changed through.
constexpr char kVariedCharacters[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Gives the width to which an index is padded with zeros: 12 columns give 2, so column 3 is
// written "03". A width of 0 tells itemName to leave the index out.
int indexDigits(int count) { return count <= 1 ? 0 : count < 10 ? 1 : count < 100 ? 2 : 3; }

// Sets the code and returns false, so that a failed check can be left in one statement.
bool fail(EngineGlobals& g, const platform::StatusCode& code) {
  g.statusCode.set(code);
  return false;
}

// The defaults stand for a single item without offset, which is what remains when neither TIMes
// nor STEp is given.
struct Grid {
  int16_t columns = 1;
  int16_t rows = 1;
  float stepX = 0.0f;
  float stepY = 0.0f;
};

// Fills the grid from TIMes and STEp. A second count that is left out keeps its 1, so TIMes with
// the single number 4 gives one row of four columns.
bool readGrid(EngineGlobals& g, float unitScale, Grid& grid) {
  const int times = optionKeywordNumber("TIMes");
  if (optionPresent(g, times)) {
    if (!getCountParam(g, times, grid.columns)) return false;
    if (parameterSlot(g, times).numberCount > 1 && !getSecondCountParam(g, times, grid.rows)) return false;
  }
  const int step = optionKeywordNumber("STEp");
  const bool grid2 = grid.columns > 1 || grid.rows > 1;
  // Without steps the items of a larger grid would all lie on one point, so only a grid of one
  // item may go without STEp.
  if (!optionPresent(g, step)) return !grid2 || fail(g, status::UIISTP);
  const ParameterSlot& slot = parameterSlot(g, step);
  if (!getLengthValue(g, slot.firstNumber, unitScale, grid.stepX)) return false;
  // One step is enough when one of the counts is 1: in a 5 x 1 grid the copied stepY is multiplied
  // by row 0 and has no effect. For 5 x 3 a single number would leave the row step open, so that
  // is refused.
  if (slot.numberCount > 1) {
    if (!getLengthValue(g, slot.firstNumber + 1, unitScale, grid.stepY)) return false;
  } else if (grid.columns <= 1 || grid.rows <= 1) {
    grid.stepY = grid.stepX;
  } else {
    return fail(g, status::UIISTP);
  }
  // The absolute value lets steps run in the negative direction. The product takes the full count,
  // not count - 1, so 1001 columns at a step of 1000 are refused although the last one would start
  // at exactly 1,000,000.
  if (std::fabs(double(grid.columns) * grid.stepX) > kLargestGridSpan ||
      std::fabs(double(grid.rows) * grid.stepY) > kLargestGridSpan)
    return fail(g, status::UILSIZ);
  return true;
}

// The base name: SECtion's, which must leave room for the digits, else the
// one made from the file name.
bool readBaseName(EngineGlobals& g, const std::string& fileName, int digits, std::string& out) {
  const int section = optionKeywordNumber("SECtion");
  if (!optionPresent(g, section)) {
    out = includeBaseName(fileName, digits, g.statusCode);
    return g.statusCode.isBlank();
  }
  std::string name;
  getTextParamAsString(g, section, name);
  // Raised to capitals before the character test below, so lower-case input is accepted.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.empty()) return fail(g, status::UISNAM);
  // The name and its digits together may take kSectionNameLength characters at most.
  if (name.size() + static_cast<size_t>(digits) >= kSectionNameLength + 1) return fail(g, status::USNLNG);
  for (char c : name)
    if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
      return fail(g, status::UISNAM);
  out = name;
  return true;
}

// The name of the item at a column and row, made unique in the section.
bool itemName(EngineGlobals& g, const SectionCursor& cursor, const std::string& base, int column, int columnDigits,
              int row, int rowDigits, SectionName& out) {
  // The column comes before the row: base "A" in a grid of 12 x 3 gives "A032" for column 3, row
  // 2.
  std::string text = base;
  char digits[16];
  if (columnDigits > 0) {
    std::snprintf(digits, sizeof digits, "%0*d", columnDigits, column);
    text += digits;
  }
  if (rowDigits > 0) {
    std::snprintf(digits, sizeof digits, "%0*d", rowDigits, row);
    text += digits;
  }
  // Section names have a fixed width and are padded with blanks, so the whole array is blanked
  // before the text goes in.
  out.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), out.size()), out.begin());
  // The lookup gets a status word of its own, so what it reports does not reach the command's
  // status. Without a target section the name counts as free.
  const auto taken = [&](const SectionName& name) {
    SectionCursor found;
    platform::StatusWord ignored;
    return cursor.section && findChildSection(cursor.section, name, &found, &ignored);
  };
  if (!taken(out)) return true;
  // Points at the last character of the text, not at the padding. The subtraction cannot wrap,
  // because readBaseName lets no empty base through. A taken "PART" is tried as "PAR1", "PAR2" and
  // so on, 35 variants at most.
  const size_t last = std::min(text.size(), out.size()) - 1;
  for (const char* c = kVariedCharacters; *c; ++c) {
    out[last] = *c;
    if (!taken(out)) return true;
  }
  return fail(g, status::USNDEF);
}

}  // namespace

std::string includeBaseName(std::string_view fileName, int digits, platform::StatusWord& status) {
  // Walks back from the end until a character does not fit. With 4 digits, "jobs/2PT.A1" gives the
  // run "2PT.A1", then "2PTA1" without its dot, "S2PTA1" with the prefix, and "S2PTA" after the
  // cut to 9 - 4 characters.
  size_t start = fileName.size();
  while (start > 0) {
    const char c = fileName[start - 1];
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '.'))
      break;
    --start;
  }
  std::string name(fileName.substr(start));
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot, 1);
  // Tested after the dot is removed, since a run of just "." becomes empty there.
  if (name.empty()) {
    status.set(status::UFANAM);
    return name;
  }
  // The "S" goes in before the cut, so it counts towards the length.
  if (std::isdigit(static_cast<unsigned char>(name[0]))) name.insert(name.begin(), 'S');
  name.resize(std::min<size_t>(name.size(), static_cast<size_t>(std::max(1, kDerivedNameLength - digits))));
  return name;
}

void includeCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  int16_t sectionClass = 0;
  const int classOption = optionKeywordNumber("CLAss");
  if (optionPresent(g, classOption) && !getSignedIntParam(g, classOption, 1.0f, sectionClass)) return;
  if (!checkCurrentItemNumber()) return;
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (sectionLevel(view->targetCursor) > kDeepestIncludeLevel) return (void)g.statusCode.set(status::UWSLEV);

  // A factor of zero or below cannot scale lengths, so 1 is used for it.
  const float unitScale = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Grid grid;
  if (!readGrid(g, unitScale, grid)) return;
  const int columnDigits = indexDigits(grid.columns);
  const int rowDigits = indexDigits(grid.rows);
  Transform2D placement = identityTransform();
  if (!getPlacementPoint(g, unitScale, placement)) return;
  std::string fileName;
  getTextParamAsString(g, kLeadingArgument, fileName);
  if (fileName.empty()) return (void)g.statusCode.set(status::UIFMIS);
  if (fileName.size() >= static_cast<size_t>(kSectionFileNameLength)) return (void)g.statusCode.set(status::UIFLNG);
  std::string base;
  if (!readBaseName(g, fileName, columnDigits + rowDigits, base)) return;
  const int count = grid.columns * grid.rows;
  // Nothing to place: the command ends here without a status, before the file is read.
  if (count < 1) return;

  // The file is read once, as a workspace of the chain that every item shares.
  WorkspaceLoadRequest request;
  request.fileName = fileName;
  request.kind = kLoadIntoChain;
  WorkspaceLoadResult loaded;
  if (!loadWorkspaceFile(workspace, request, loaded)) {
    // Makes sure a failed load is reported even when the loader left the status blank.
    if (g.statusCode.isBlank()) g.statusCode.set(status::UFANEX);
    return;
  }
  // One numbering step is chosen for the whole grid, from the view's item number, the next number
  // in use after it and the count of items. It goes into the view only when the choice left no
  // status, so a failure keeps the old step.
  if (optionPresent(g, optionKeywordNumber("TIMes"))) {
    const int next = view->viewItemNumber;
    const int16_t step = chooseItemNumberStep(next, viewItemNumberAtOrAfter(next + 1), count, view->viewNumberStep);
    if (!g.statusCode.isBlank()) return;
    view->viewNumberStep = step;
  }
  for (int row = 1; row <= grid.rows && g.statusCode.isBlank(); ++row) {
    for (int column = 1; column <= grid.columns && g.statusCode.isBlank(); ++column) {
      SectionName name;
      // The name is settled before the item is made, so a failure here leaves no unused item.
      if (!itemName(g, view->targetCursor, base, column, columnDigits, row, rowDigits, name)) return;
      SectionItem* item = newSectionItem();
      item->name = name;
      item->external = 1;
      item->typeCode = sectionClass;
      std::snprintf(item->fileName.data(), item->fileName.size(), "%s", fileName.c_str());
      item->placement = placement;
      // The steps are added to the finished placement, so a turned placement turns the items but
      // not the grid. With a stepX of 20, column 3 lies 40 to the right of column 1.
      item->placement.ox = placement.ox + static_cast<float>(column - 1) * grid.stepX;
      item->placement.oy = placement.oy + static_cast<float>(row - 1) * grid.stepY;
      storeNewItem(nullptr, true, item, 0, false);
    }
  }
}

void saveCommand(const CommandCall&) { engineGlobals().statusCode.set(status::UICSYS); }

void addIncludeCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("INClude")), &includeCommand);
  table.set(handlerSlot(commandCodeOf("SAVe")), &saveCommand);
  table.set(handlerSlot(commandCodeOf("PUNch")), &saveCommand);
}

}  // namespace engine
