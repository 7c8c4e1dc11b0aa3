// Draws a native design into a PNG file with the engine's own plotter: the
// file is loaded through the engine's load entry, as a document open does,
// and its current section drawn through the front end's plotting entry onto
// an image in memory, which is then written out. The picture shows what a
// design view shows: the layers it shows, and the pens of the plotting
// style the user's defaults name ("Plotting Style" of the design defaults)
// among the styles of their plotting style catalogue.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "defaults/defaults_services.h"
#include "defaults/dimension_format_defaults.h"
#include "defaults/plotting_style_table.h"
#include "defaults/startup_plotting_style.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/context/view.h"
#include "frontend/plot_entry.h"
#include "frontend/view_setup.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_gdi/text_session.h"
#include "platform/strings.h"
#include "ui/shell/design_load.h"
#include "ui/shell/modes.h"
#include "ui/views/des_view.h"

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

// The view the picture is drawn with: the design shown as a design view
// shows it (the layers, plotting style, display switches and dimension
// format of the user's defaults; the first listed style when they name one
// the engine lacks). A defaults file that cannot be read is reported; the
// picture is drawn all the same, with the groups' built-in values. Null when
// the engine cannot open a view on the design.
engine::EngineViewPtr preparedView(engine::EngineContext& workspace) {
  // Groups built alone find their place in the defaults files once the
  // tree is registered.
  defaults::RegisterDefaultsTree();
  auto report = [] {
    std::fprintf(stderr, "Zoreza: %s\n", platform::wstringToUtf8(defaults::lastDefaultsErrorText()).c_str());
  };
  if (!defaults::LoadPlottingStylesIntoEngine({})) report();
  defaults::CStartupDefaultPlottingStyle style(nullptr);
  if (!defaults::LoadStartupPlottingStyle(style)) report();
  defaults::CDimensionFormatDefaults format(nullptr);
  if (!defaults::LoadDimensionFormatDefaults(format)) report();
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  (void)engine::engineAttachView(&workspace, view.get());
  if (!views::PrepareDesignDisplay(&workspace, view.get(), views::PlottingStyleFromDefaults(style), format))
    return nullptr;
  return view;
}

int plotToFile(const std::string& design, const std::string& output) {
  shell::LoadedDesign loaded(design);
  if (!loaded.loaded()) return 1;
  const std::string shown = platform::escapeControlChars(design);
  const engine::EngineViewPtr view = preparedView(loaded.workspace());
  if (!view) {
    std::fprintf(stderr, "Zoreza: %s: not drawn (status %s)\n", shown.c_str(), shell::lastErrorText().c_str());
    return 1;
  }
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
