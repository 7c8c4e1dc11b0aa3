#include "frontend/engine_start.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/report_commands/vertical_distance_command.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/colour_model.h"
#include "engine/command_params/dimension_options.h"
#include "engine/command_params/option_groups.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/engine_services.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace_globals.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/dimensions/dimension_explode.h"
#include "engine/dimensions/text_fit.h"
#include "engine/dispatch/number_text_evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/drawing/line_types.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/drivers/punch_drivers.h"
#include "engine/drivers/tune_files.h"
#include "engine/expressions/expression_tree.h"
#include "engine/files/compiler_reset.h"
#include "engine/files/interpreter_reset.h"
#include "engine/files/item_stream.h"
#include "engine/files/program_search.h"
#include "engine/files/stroke_font_file.h"
#include "engine/files/stroke_glyph_file.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/congruent_editing.h"
#include "engine/geometry_commands/geometry_commands.h"
#include "engine/geometry_commands/repeated_instances.h"
#include "engine/import/drawing_import.h"
#include "engine/item_commands/item_commands.h"
#include "engine/kernel/chains.h"
#include "engine/parser/parser_state.h"
#include "engine/plot/font_metrics.h"
#include "engine/plot_output/plot_order_buffer.h"
#include "engine/plot_output/style_sets.h"
#include "engine/program_commands/program_commands.h"
#include "engine/report_commands/file_channels.h"
#include "engine/report_commands/report_commands.h"
#include "frontend/front_end_commands.h"
#include "engine/plot/plot_context.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/session/builtin_names.h"
#include "engine/session/engine_defaults.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_state.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "engine/undo/undo_records.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/variables/builtin_variables.h"
#include "engine/walks/item_walk.h"
#include "engine/workspace/composite_line_types.h"
#include "engine/workspace_commands/drawing_size_commands.h"
#include "engine/workspace_commands/restore_command.h"
#include "engine/workspace_commands/system_commands.h"
#include "engine/workspace_commands/tiff_read_command.h"
#include "fold/model/record_lists.h"
#include "fold/operations/fold_operations.h"
#include "fold/scene/scene_services.h"
#include "frontend/command_runner.h"
#include "frontend/drag_command.h"
#include "frontend/input_loop.h"
#include "frontend/text_window_output.h"
#include "frontend/entry_forms.h"
#include "frontend/mate_tool_entries.h"
#include "pal/display.h"
#include "pal/message_box.h"
#include "platform/search_path.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "render/drawing/render_services.h"
#include "render/drawing/scene_drawing.h"
#include "render/drawing/scene_edges_service.h"
#include "view3d/camera/view_camera.h"
#include "view3d/camera/workspace_view.h"

namespace engine {

namespace {

std::string& versionText() {
  static std::string text = "26.07";
  return text;
}

constexpr const char* kNoGuiRoot =
    "The environment variable GUIROOTDIR is not defined.  Define it in the registry under "
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Trevan\\Zoreza.";
constexpr const char* kNoDibMessage =
    "Trevalnix will not work properly\non this system since it does\nnot support DIB's or Pixmaps";
constexpr const char* kFewColoursMessage = "Trevalnix requires the default monitor to support more than 256 colors";

// The console interrupt asks the running command to stop: the next command
// step answers "ZZSTOP". The handler installs itself again, as the signal
// may reset it.
extern "C" void onInterrupt(int) {
  std::signal(SIGINT, onInterrupt);
  workspaceGlobals().interruptRequested = 1;
}

// The two operations of the 3D engine that the engine core calls from its
// own commands and pictures (a plot of a scene, a picture of a view): they
// run under the fold fault's guard here, so that a fault never unwinds
// through the core; the core sees the status ("NICODW") and no picture.
void sceneViewFit(EngineContext* workspace, EngineView* view, int32_t width, int32_t height, float margin) {
  runFoldGuardedVoid([&] { render::fitViewToScene(workspace, view, width, height, margin); }, true);
}

ImageItem* scenePicture(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                        int32_t kind) {
  return runFoldGuarded(
      static_cast<ImageItem*>(nullptr),
      [&] { return render::renderScenePictureEntry(workspace, view, width, height, kind); }, true);
}

// The engine's services: the command handlers and the built-in functions of
// the command language with the I-code machine's services, the built-in
// variable names, the fold library's operations behind the 3D seam,
// the renderer's camera fit as the fit of a 3D view, the renderer's scene
// picture, the text measure of the fonts, the dimension command's options,
// the drafting commands' drawing import and the file layer's stroke-font
// readers and the renderer's work on the fold library's records. Where two
// families serve one
// command, the later one's handler holds.
EngineServices buildEngineServices() {
  EngineServices services;
  addStatementServices(services);
  addBuiltinVariables(services.variables);
  addGeometryCommandHandlers(services.commands);
  addSplitCommandHooks(services.splitCommand);
  addCongruentEditHooks(services.congruentEdit);
  addReportCommandHandlers(services.commands);
  addItemCommandHandlers(services.commands);
  addWorkspaceCommandHandlers(services.commands);
  addLayoutCommandHandlers(services.commands);
  addPictureCommandHandlers(services.commands);
  addUndoCommandHandlers(services.commands);
  addProgramCommandHandlers(services.commands);
  addBandCommandHandlers(services.commands);
  addFrontEndCommandHandlers(services.commands);
  services.userInput.pending = [] { return peekUserInput(engineWindowLayer()); };
  services.userInput.ctrlWithLastKey = [] { return ctrlWithLastKey(engineWindowLayer()); };
  addNumberTextEvaluation(services);
  services.dimensionExploder = &explodeDimension;
  fold::addFoldServices(services);
  services.scene.zoomViewToFit = &sceneViewFit;
  services.scenePicture = &scenePicture;
  services.textMeasure = &measureTextAttributes;
  services.dimensionOptions = &readDimensionOptions;
  services.drawingImport = &importDrawing;
  services.compositeLineType = &defineCompositeFromDesign;
  services.sizeRestored = &restoreDerivedSizes;
  services.sceneLights = &render::readFoldLights;
  services.sceneEdges = &render::drawSceneEdgesForView;
  addOverlapCheckServices(services);
  services.strokeFonts = strokeFontFiles();
  services.foldDisplay = &render::foldDisplayServices();
  return services;
}

}  // namespace

const std::string& engineVersionText() { return versionText(); }

void setEngineVersionText(const char* text) {
  if (text) versionText() = text;
}

int16_t engineVersionNumber() { return engineGlobals().engineVersionNumber; }

std::string displayCapabilitiesMessage() {
  const pal::DisplayCaps caps = pal::displayCaps();
  std::string message;
  constexpr int32_t kBitmapCaps = pal::RC_DI_BITMAP | pal::RC_DIBTODEV;
  if ((caps.rasterCaps & kBitmapCaps) != kBitmapCaps) message = kNoDibMessage;
  if (caps.bitsPerPixel <= 8) message = kFewColoursMessage;
  return message;
}

void initEngine() {
  setEngineInitialised(1);
  EngineGlobals& g = engineGlobals();
  g.engineVersionNumber = programVersionFromText(versionText(), g.engineVersionNumber);
  initLineTypeClasses();
  clearBridgeSetTable();
  initIdentityTransform();
  initBuiltinNames();
  initInkPrimaries();
  buildOptionGroupSets();
  resetReaderGlobals();
  // From here on a design whose item numbers do not climb is read with them
  // renumbered and no deferred status (before the start it is reported).
  itemStreamGlobals().engineStarted = true;
  installEngineServices(buildEngineServices());
  resetUndoPools();
  registerPrinterDriver();
  initPlotOrderBuffer();
}

void resetEngineState() {
  EngineGlobals& g = engineGlobals();
  g.commandCode = kNoCommand;
  g.plot.printOption = 0;
  clearCommandState(g);
  resetCommandFilterState();
}

bool startEngine(std::string& message) {
  message.clear();
  initEngine();
  // The engine's text window, when it exists, shows the interpreter's lines.
  attachTextWindowOutput(engineWindowLayer(), engineTextWindow(), textOutput());
  std::signal(SIGINT, onInterrupt);
  platform::setConfigKey(platform::kProgramKey);
  platform::buildSearchPath("");
  if (platform::configValue("GUIROOTDIR").empty()) {
    message = kNoGuiRoot;
    return false;
  }
  resetInterpreterTables();
  resetCompilerState(engineFiles());
  resetEngineState();
  // The output drivers: the printer first, then the machine drivers.
  registerPrinterDriver();
  registerPunchDrivers();
  message = displayCapabilitiesMessage();
  setCommandLine("EXE INITFILE");
  // Nothing typed at the prompt yet; menus are worked with the mouse.
  ParserState& parser = parserState();
  parser.rawLength = 0;
  parser.rawPosition = 0;
  parser.rawLine[0] = '\0';
  enableMenuGraphicsCursor(textScreen());
  return message.empty();
}

// Releases what the engine holds, in the fixed order of its lists; each
// list goes back through the subsystem that owns it. Only the free lists of
// the pools are emptied: records still in use stay with their owners.
void stopEngine() {
  std::signal(SIGINT, SIG_DFL);
  flushTextOutput(textOutput());
  closeAllChannels(engineGlobals());
  freeStyleSets();
  freeStyleRulePool();
  freeItemCopyPool();
  freeNodePool();
  freeSectionRecordPool();
  freeSectionRefPool();
  freeWalkPool();
  releaseUndoRecordPool();
  releaseUndoGroupPool();
  releaseUndoItemRefPool();
  freeExprNodePool(exprNodePool());
  freeFontRecords(fontRecords());
  freeFontEntryPool();
  fold::purgeCurveRecords();
  fold::purgeFreeLists();
  freeBridgeSetPools();
  purgeChainRecords();
  freePlotOrderBuffer();
}

int engineStart(const char* versionText) {
  setEngineVersionText(versionText);
  std::string message;
  const bool started = startEngine(message);
  if (!message.empty()) showEngineMessage(message);
  return started ? engineRunStartupCommand() : 0;
}

void engineShutdown() {
  detachTextWindowOutput(engineTextWindow(), textOutput());
  closeEngineFiles();
  // The device scalings TUNe kept go with the engine.
  clearDeviceTransforms();
  stopEngine();
}

void showEngineMessage(std::string_view utf8Text) {
  pal::showMessageBox(nullptr, platform::utf8StringToWide(std::string(utf8Text)), u"Trevalnix Message", pal::MB_ICONINFORMATION);
}

std::string formatStringWithName(const char* pattern, const char* text) {
  const int length = std::snprintf(nullptr, 0, pattern, text);
  if (length < 0) return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  std::snprintf(buffer.data(), buffer.size(), pattern, text);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

void showFileNotFound(std::string_view name) {
  if (!hasEngineWindow(textOutput())) return;
  const std::string folders = searchPathFolders(platform::kSearchText);
  const std::string text = formatStringWithName("File not found: %s\n Search List is ", std::string(name).c_str());
  showEngineMessage(text + folders + "\n");
}

}  // namespace engine
