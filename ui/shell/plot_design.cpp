// Draws a native design into a PNG file with the engine's own plotter: the
// file is loaded through the engine's load entry, as a document open does,
// and its current section drawn through the front end's plotting entry onto
// an image in memory, which is then written out. The lines take their pens
// from the plotting style the user's defaults name ("Plotting Style" of the
// design defaults), among the styles of their plotting style catalogue, as
// a design view draws them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "defaults/defaults_services.h"
#include "defaults/plotting_style_table.h"
#include "defaults/startup_plotting_style.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/context/view.h"
#include "frontend/plot_entry.h"
#include "frontend/view_style_entries.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_gdi/text_session.h"
#include "platform/strings.h"
#include "ui/shell/design_load.h"
#include "ui/shell/modes.h"

namespace {

constexpr int kPictureWidth = 1600;
constexpr int kPictureHeight = 1200;
constexpr pal::COLORREF kPaper = 0xFFFFFF;

// design.xrq -> design.png beside it.
std::string defaultOutput(const std::string& design) {
  std::filesystem::path out = std::filesystem::path(design).filename();
  out.replace_extension(".png");
  return out.string();
}

// The view the picture is drawn with: the plotting style the defaults name
// (the first listed one when they name one the engine lacks; without a name
// the engine's current style). A defaults file that cannot be read is
// reported; the picture is drawn all the same.
engine::EngineViewPtr styledView(engine::EngineContext& workspace) {
  // Groups built alone find their place in the defaults files once the
  // tree is registered.
  defaults::RegisterDefaultsTree();
  if (!defaults::LoadPlottingStylesIntoEngine({}))
    std::fprintf(stderr, "Zoreza: %s\n", platform::wstringToUtf8(defaults::lastDefaultsErrorText()).c_str());
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  defaults::CStartupDefaultPlottingStyle style(nullptr);
  (void)defaults::LoadStartupPlottingStyle(style);
  (void)engine::engineSetViewPlotStyle(&workspace, view.get(), style.Text(defaults::kPsName));
  return view;
}

int plotToFile(const std::string& design, const std::string& output) {
  shell::LoadedDesign loaded(design);
  if (!loaded.loaded()) return 1;
  const engine::EngineViewPtr view = styledView(loaded.workspace());
  const std::string shown = platform::escapeControlChars(design);
  const pal::TextSession texts;
  pal::RasterDc dc(kPictureWidth, kPictureHeight, kPaper);
  engine::DesignPictureRequest request;
  request.width = kPictureWidth;
  request.height = kPictureHeight;
  request.margin = 24.0f;
  engine::DesignPictureOutcome outcome;
  if (engine::enginePlotDesignPicture(&loaded.workspace(), view.get(), &dc, request, &outcome) == 0) {
    std::fprintf(stderr, "Zoreza: %s: not drawn (status %s)\n", shown.c_str(), shell::lastErrorText().c_str());
    return 1;
  }
  if (!dc.savePng(output)) {
    std::fprintf(stderr, "Zoreza: %s: the picture could not be written\n", platform::escapeControlChars(output).c_str());
    return 1;
  }
  std::printf("%s: %d items drawn, %d x %d picture written to %s\n", shown.c_str(), outcome.itemsVisited,
              kPictureWidth, kPictureHeight, platform::escapeControlChars(output).c_str());
  return loaded.doneCode();
}

}  // namespace

namespace shell {

int plotDesign(const std::vector<std::string>& arguments) {
  if (arguments.size() > 2) {
    std::fprintf(stderr, "Zoreza: --plot takes a design file and a picture file\n");
    return 2;
  }
  const std::string design = arguments.empty() ? std::string(ZOREZA_SAMPLE_FILE) : arguments[0];
  const std::string output = arguments.size() > 1 ? arguments[1] : defaultOutput(design);
  return plotToFile(design, output);
}

}  // namespace shell
