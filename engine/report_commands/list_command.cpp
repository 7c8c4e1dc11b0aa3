// LISt: options, target section, the output file and the report itself.
#include "engine/report_commands/list_command.h"
#include "engine/report_commands/target_section.h"

#include <string>

#include "engine/command_params/command_filter.h"
#include "engine/report_commands/file_channels.h"
#include "engine/report_commands/item_listing.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/scan/item_scan.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionCoord = 50;
constexpr int kOptionSection = 225;
constexpr int16_t kListDefaultLevel = 1;
constexpr int32_t kCriteriaMode = 2;

bool blank(const EngineGlobals& g) { return g.statusCode.isBlank(); }

// Fills in what stays the same for the whole report. Without a workspace the unit factor is 1, and
// neither the file name nor the root cursor is set. The factor has to be known before
// textDecimals, which is derived from it.
void setUpState(EngineGlobals& g, EngineContext* workspace, ListingState& state) {
  state.coordinateForm = optionPresent(g, kOptionCoord);
  state.unitFactor = workspace ? workspace->unitFactor : 1.0f;
  state.textDecimals = listingTextDecimals(state.unitFactor);
  state.hasSectionText = optionPresent(g, kOptionSection);
  if (state.hasSectionText) getTextParamAsString(g, kOptionSection, state.sectionText);
  state.screenWidth = static_cast<int16_t>(textScreen().width);
  if (workspace) {
    state.workspaceFileName = workspace->filePath;
    setSectionCursor(workspace, workspace->root, &state.rootCursor);
  }
}

// Steps 4 and 5: the scan over the target and the rows.
void listTarget(EngineGlobals& g, WorkspacePtr& fileWorkspace, const Transform2D& placement,
                ListingState& state) {
  SectionCursor target;
  // A design named by FILe is loaded into fileWorkspace, which the caller owns, so it outlives the
  // cursor and the scan made from it here.
  if (!getTargetSection(g, fileWorkspace, target)) return;
  createItemScan(target, &commandItemFilter(), true, placement, kCriteriaMode, &state.scan);
  // A status set while the scan was created stops the report before any row. A scan that exists by
  // then is left in the state, and the caller ends it.
  if (!blank(g) || state.scan == nullptr) return;
  writeItemListing(g.output, state);
  endItemScan(&state.scan);
}

// Closing the listing file: its own failure counts only when nothing failed
// before.
void closeReportFile(EngineGlobals& g) {
  // The status is set aside and cleared so that the close can report its own code. An earlier code
  // is then written back over it: a failed listing followed by a failed close reports the
  // listing's code.
  const platform::StatusWord kept = g.statusCode;
  g.statusCode.clear();
  closeListingRedirection(g);
  if (!kept.isBlank()) g.statusCode = kept;
}

}  // namespace

// The option steps run while the status is blank; the closing steps at the end run whatever
// happened before, so a failed report still restores the shared state.
void listItemsReport(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  const float unitScale = workspace ? workspace->variables.store.unitScale : 1.0f;
  ListingState state;
  if (optionPresent(g, kOptionFile)) getTextParamAsString(g, kOptionFile, state.fileText);
  const EngineDisplaySettings savedDisplay = engineDisplaySettings();
  Transform2D placement = identityTransform();
  NumberFormatCode format = 0;
  // The order matters through the short circuit: no placement is read without a filter, and no
  // format is applied unless both succeeded.
  if (buildItemFilterWithLevel(g, workspace, kListDefaultLevel) && getPlacementPoint(g, unitScale, placement))
    (void)applyFormatOption(g, unitScale, format);
  bool redirected = false;
  // Opened after the options were accepted, so a wrong option leaves the output file untouched.
  if (blank(g) && (optionPresent(g, kOptionOutput) || optionPresent(g, kOptionAppend)))
    redirected = openOutputChannel(g, call.command);
  // Declared outside the block because the scan may be ended after it, and the loaded design must
  // still exist then.
  WorkspacePtr fileWorkspace;
  if (blank(g)) {
    setUpState(g, workspace, state);
    writeNewLine(g.output);
    listTarget(g, fileWorkspace, placement, state);
  }
  endItemScan(&state.scan);
  if (redirected) closeReportFile(g);
  // ZZSTOP ends the listing without being a failure. The test follows the close, which restores an
  // earlier code.
  if (g.statusCode == status::ZZSTOP) g.statusCode.clear();
  resetCommandFilterState();
  engineDisplaySettings() = savedDisplay;
}

}  // namespace engine
