/*
 * Gives the front end plain functions over workspaces, files and engine settings. Most settings
 * are stored directly in one of two shared records, the application switches in the engine globals
 * or the engine defaults, so a value set here holds for all workspaces. Calls that change or read
 * a workspace's variables through the engine first set up an entry frame and then run inside a
 * guard. Most functions that take a workspace, view or record accept null and then do nothing or
 * return 0 or false.
 */
#include "frontend/workspace_file_entries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/tolerances.h"
#include "engine/context/drawing_defaults.h"
#include "engine/context/hint_record.h"
#include "engine/context/workspace_services.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/printer_driver.h"
#include "engine/session/engine_globals.h"
#include "engine/workspace/layout_files.h"
#include "frontend/doc_plot_entries.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/file_kind.h"
#include "engine/files/file_layer.h"
#include "engine/files/program_search.h"
#include "engine/plot_output/view_marks.h"
#include "engine/session/engine_defaults.h"
#include "engine/standard_designs/design_rebuild.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/design_queries.h"
#include "engine/base/engine_status.h"
#include "engine/variables/variable_table.h"
#include "frontend/drawing_defaults_vars.h"
#include "frontend/entry_forms.h"
#include "frontend/file_services.h"
#include "platform/search_path.h"

namespace engine {

EngineContext* copyWorkspaceFields(EngineContext* target, EngineContext* source) {
  // The test for the same workspace has to come before the release, which would otherwise destroy
  // the source before it is copied.
  if (target == nullptr || source == nullptr || target == source) return target;
  releaseWorkspaceData(target);
  // The released target is brought back to its start state before the copy, so whatever the copy
  // leaves out has a defined value and not a remnant.
  initWorkspace(target);
  copyWorkspaceInto(source, target, false);
  return target;
}

void engineGetDesignSettingsTable(const EngineContext* workspace, DesignSettingsTable& table) {
  // Without a workspace the caller's table keeps its contents, so it should be filled beforehand
  // if it is read afterwards.
  if (workspace != nullptr) table = workspace->designSettings;
}

void engineSetDesignSettingsTable(EngineContext* workspace, const DesignSettingsTable& table) {
  if (workspace != nullptr) workspace->designSettings = table;
}

// Reads the items pointer before resetting it, so the record must already hold either null or a
// list it owns; raw uninitialised memory must not be passed.
void initPlotHintRecord(HintRecord* record) {
  if (record == nullptr) return;
  // The holder takes over the list and frees it on return, by which time the record no longer
  // points to it.
  ItemListPtr held(record->items);
  record->items = nullptr;
  record->fullRedraw = 0;
  record->ownerOnly = 0;
  record->boxes.clear();
  record->maskPass = 0;
  record->mode = 2;
  record->kind9Pass = 0;
  record->kind11Pass = 0;
  record->boxMargin = 0;
  record->highlight = 0;
}

void engineSetPrintJob(pal::PrintDocument* document, const std::string& outputFile) {
  setPrintJob(document, outputFile);
}

namespace {
// One pointer for the whole process, null until it is first set. It is only stored and handed
// back; nothing here uses or frees what it points to.
void*& graphicPointer() {
  static void* pointer = nullptr;
  return pointer;
}
// Starts false, and nothing here lowers it again once it is raised.
bool& startedFlag() {
  static bool started = false;
  return started;
}
ApplicationSettingSwitches& applicationSwitches() { return engineGlobals().applicationSwitches; }
}  // namespace

void* engineSetGraphicPointer(void* pointer) { return graphicPointer() = pointer; }
void* engineGraphicPointer() { return graphicPointer(); }
void engineNoOperation() {}

std::uint8_t engineGetStartupSwitchA() { return applicationSwitches().startupSwitchA; }
std::uint8_t engineGetStartupSwitchB() { return applicationSwitches().startupSwitchB; }
void engineSetStartupSwitchB(std::uint8_t value) { applicationSwitches().startupSwitchB = value; }
void engineSetEngineSwitch(std::uint8_t value) { applicationSwitches().engineSwitch = value; }
std::uint8_t engineGetEngineFlag() { return applicationSwitches().engineFlag; }
void engineSetPartsOptions(const std::array<std::int32_t, 7>& options) { applicationSwitches().partsOptions = options; }
// The four values and their switch are set together, so a caller that only wants to change the
// switch must pass the values again.
void engineSetUserDefaultsBlock(const std::array<float, 4>& values, std::uint8_t on) {
  applicationSwitches().userDefaults = values;
  applicationSwitches().userDefaultsSwitch = on;
}
void engineSetLayoutOption(std::int32_t option) { applicationSwitches().layoutOption = option; }
void engineSetGlobalsFlag() { engineRequestStop(); }
void engineSetEngineStarted() { startedFlag() = true; }
bool engineStartedFlag() { return startedFlag(); }

DrawingDefaultsBlock* copyDrawingDefaults(DrawingDefaultsBlock* target, const DrawingDefaultsBlock* source) {
  // Either pointer being null, or both being the same block, leaves everything as it was. The
  // target is returned in each case, so the result can be null.
  if (target != nullptr && source != nullptr && target != source) *target = *source;
  return target;
}

bool engineWorkspaceNearlyFull(const EngineContext* workspace) {
  return workspace != nullptr && workspaceNearlyFull(&workspace->variables.store, 0, 0);
}

void engineClearWorkspaceHistory(EngineContext* workspace) {
  if (workspace == nullptr) return;
  // The frame is declared outside the guarded call and lasts until the function returns, so the
  // workspace stays current through all three deletions.
  EntryFrame frame(kContext, workspace, nullptr);
  runFoldGuardedVoid([&] {
    removeRebuildSections(workspace);
    clearUndoHistory(workspace);
    // Only a result of 0 clears the status code, so that a missing group does not look like an
    // error to the next reader; after any other result the code is left as it stands.
    if (deleteVariable(&workspace->variables.store, engineStatus().statusCode, "CFN.") == 0)
      engineStatus().statusCode.clear();  // a workspace without the group
  });
}

int engineCounterType(EngineContext* workspace) { return counterPlateType(workspace); }

// Without a workspace the result is 0 and the record is not written, so the caller should look at
// the result before using the settings.
int engineGetBridgingDefaults(EngineContext* workspace, BridgeSettings& record) {
  if (workspace == nullptr) return 0;
  EntryFrame frame(kContext, workspace, nullptr);
  return runFoldGuarded(0, [&] { return getBridgingDefaults(workspace, record); });
}

void engineSetBridgingDefaults(EngineContext* workspace, const BridgeSettings& record) {
  if (workspace == nullptr) return;
  EntryFrame frame(kContext, workspace, nullptr);
  runFoldGuardedVoid([&] { setBridgingDefaults(workspace, record); });
}

int engineFileKind(const std::uint8_t* bytes, std::size_t size, bool dwgReader) {
  // The detector is given a full page whatever the size of the buffer, so it needs no length. A
  // 10-byte file is followed by zeros, a longer one is cut at the page, and a null buffer reads as
  // all zeros whatever size says.
  std::array<std::uint8_t, kFileKindBytes> page{};
  if (bytes != nullptr) std::memcpy(page.data(), bytes, std::min<std::size_t>(size, page.size()));
  return detectFileKind(page.data(), dwgReader);
}

int engineForeign3DFileKind(const std::string& path) { return foreign3DFileKind(path.c_str()); }

int engineFindFileOnPath(const std::string& name, std::string& out) {
  return findFileOnPath(name, platform::kSearchText, out);
}

int engineFindFileOnPathAlt(const std::string& name, std::string& out) {
  return findFileOnPath(name, platform::kSearchWorkspace, out);
}

bool engineAddSearchPathEntry(const std::string& folder, std::int32_t kind) {
  return addSearchPathEntryOnce(engineFiles(), folder, std::string(), kind, false);
}

bool engineRemoveSearchPathEntry(const std::string& folder, std::int32_t kind) {
  return removeSearchPathEntry(engineFiles(), folder, kind);
}

float engineSymbolSizeOfView(const EngineView* view) {
  if (view == nullptr || view->plot == nullptr) return 0.0f;
  // A plot symbol size of 5 gives 8. The view and its plot context are both tested first, since a
  // view may have none.
  return 1.6f * plotSymbolSize(*view->plot);
}

std::int16_t engineGetAppDataValue() { return engineDefaults().appDataValue; }
void engineSetAppDataValue(std::int16_t value) { engineDefaults().appDataValue = value; }
std::int16_t engineGetDimensionFormatFlags() { return engineDefaults().dimensionFormatFlags; }
void engineSetDimensionFormatFlags(std::int16_t flags) { engineDefaults().dimensionFormatFlags = flags; }

// The factor only chooses which of the two formats is written and is not stored: 1.0 changes the
// inch format, 25.4 the metric one, and the other keeps its values. The code is narrowed to a
// single character, so 68 is stored as the letter D.
void engineSetUnitFormat(float factor, std::int32_t code, std::int16_t decimals) {
  NumberFormatDefault& format =
      std::fabs(factor - 1.0f) <= kPointTolerance ? engineDefaults().inchFormat : engineDefaults().metricFormat;
  format.letter = static_cast<char>(code);
  format.decimals = decimals;
}

void engineSetUnitsValue(std::int32_t value) { engineDefaults().unitsValue = value; }
void engineSetUnitsSwitch(std::int16_t value) { engineDefaults().unitsSwitch = value; }

void engineSetPdfStartupOptions(bool honourRotation, bool outlineMissingChars, bool exportRgb) {
  // All three options are written on every call, as 1 or 0; there is no way to leave one
  // unchanged.
  EngineDefaults& d = engineDefaults();
  d.pdfHonourRotation = honourRotation ? 1 : 0;
  d.pdfOutlineMissingChars = outlineMissingChars ? 1 : 0;
  d.pdfExportRgb = exportRgb ? 1 : 0;
}

void engineSetDxfOption(std::int32_t option) { engineDefaults().dxfOption = option; }

namespace {

template <std::size_t N>
void copyName(std::array<char, N>& target, const std::string& name) {
  // Clearing the whole array first removes the rest of a longer earlier name and provides the
  // closing zero, since at most N - 1 bytes are copied. A 60-byte name in an array of 50 keeps its
  // first 49 bytes; the cut counts bytes, not characters.
  target.fill('\0');
  std::memcpy(target.data(), name.data(), std::min(name.size(), N - 1));
}

}  // namespace

void engineSetOutputNames(const std::string& first, const std::string& second) {
  copyName(engineDefaults().outputName1, first);
  copyName(engineDefaults().outputName2, second);
}

}  // namespace engine
