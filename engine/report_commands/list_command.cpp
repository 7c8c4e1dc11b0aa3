// LISt: options, target section, the output file and the report itself.
#include "engine/report_commands/list_command.h"

#include <string>

#include "engine/commands/command_filter.h"
#include "engine/commands/file_channels.h"
#include "engine/commands/item_listing.h"
#include "engine/commands/parsed_command.h"
#include "engine/commands/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_names.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionCoord = 50;
constexpr int kOptionSection = 225;
constexpr int16_t kListDefaultLevel = 1;
constexpr int32_t kCriteriaMode = 2;

bool blank(const EngineGlobals& g) { return g.statusCode.isBlank(); }

// The design of FILe, read into a workspace of its own for the command.
WorkspacePtr loadListedDesign(const std::string& fileName) {
  WorkspacePtr workspace(newWorkspace());
  initWorkspace(workspace.get());
  WorkspaceLoadRequest request;
  request.fileName = fileName;
  WorkspaceLoadResult result;
  if (loadWorkspaceFile(workspace.get(), request, result) == nullptr || !workspace->root) {
    if (engineGlobals().statusCode.isBlank()) engineGlobals().statusCode.set(status::UFANEX);
    workspace.reset();
  }
  return workspace;
}

// The section listed: in FILe's design its root (or the SECtion path from
// there); else the SECtion path, or the current section.
bool resolveTarget(EngineGlobals& g, EngineContext* fileWorkspace, SectionCursor& target) {
  std::string sectionText;
  const bool hasSection = optionPresent(g, kOptionSection);
  if (hasSection) getTextParamAsString(g, kOptionSection, sectionText);
  if (fileWorkspace) {
    SectionCursor root;
    setSectionCursor(fileWorkspace, fileWorkspace->root, &root);
    if (!hasSection || sectionText.empty()) {
      target = root;
    } else {
      findSectionFrom(sectionText.data(), static_cast<int>(sectionText.size()), root, &target);
    }
  } else if (hasSection) {
    findSectionByName(sectionText.data(), static_cast<int>(sectionText.size()), &target);
  } else if (EngineView* view = currentView(); view && view->targetCursor.section) {
    target = view->targetCursor;
  } else if (EngineContext* workspace = currentWorkspace()) {
    target = workspace->currentSection;
    if (!target.section) setSectionCursor(workspace, workspace->root, &target);
  }
  if (blank(g) && !target.section) g.statusCode.set(status::UFAINC);
  return blank(g);
}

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
void listTarget(EngineGlobals& g, EngineContext* fileWorkspace, const Transform2D& placement,
                ListingState& state) {
  SectionCursor target;
  if (!resolveTarget(g, fileWorkspace, target)) return;
  createItemScan(target, &commandItemFilter(), true, placement, kCriteriaMode, &state.scan);
  if (!blank(g) || state.scan == nullptr) return;
  writeItemListing(g.output, state);
  endItemScan(&state.scan);
}

// Closing the listing file: its own failure counts only when nothing failed
// before.
void closeReportFile(EngineGlobals& g) {
  const platform::StatusWord kept = g.statusCode;
  g.statusCode.clear();
  closeListingRedirection(g);
  if (!kept.isBlank()) g.statusCode = kept;
}

}  // namespace

void listItemsReport(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  const float unitScale = workspace ? workspace->variables.store.unitScale : 1.0f;
  ListingState state;
  if (optionPresent(g, kOptionFile)) getTextParamAsString(g, kOptionFile, state.fileText);
  const EngineDisplaySettings savedDisplay = engineDisplaySettings();
  Transform2D placement = identityTransform();
  NumberFormatCode format = 0;
  if (buildItemFilterWithLevel(g, workspace, kListDefaultLevel) && getPlacementPoint(g, unitScale, placement))
    (void)applyFormatOption(g, unitScale, format);
  bool redirected = false;
  if (blank(g) && (optionPresent(g, kOptionOutput) || optionPresent(g, kOptionAppend)))
    redirected = openOutputChannel(g, call.command);
  WorkspacePtr fileWorkspace;
  if (blank(g)) {
    setUpState(g, workspace, state);
    writeNewLine(g.output);
    if (!state.fileText.empty()) fileWorkspace = loadListedDesign(state.fileText);
  }
  if (blank(g)) listTarget(g, fileWorkspace.get(), placement, state);
  endItemScan(&state.scan);
  if (redirected) closeReportFile(g);
  if (g.statusCode == status::ZZSTOP) g.statusCode.clear();
  resetCommandFilterState();
  engineDisplaySettings() = savedDisplay;
}

}  // namespace engine
