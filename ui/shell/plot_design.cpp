// Draws a native design into a PNG file with the engine's own plotter: the
// file is loaded through the engine's load entry, as a document open does,
// and its current section drawn through the front end's plotting entry onto
// an image in memory, which is then written out.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/plot_entry.h"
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

int plotToFile(const std::string& design, const std::string& output) {
  shell::LoadedDesign loaded(design);
  if (!loaded.loaded()) return 1;
  const std::string shown = platform::escapeControlChars(design);
  const pal::TextSession texts;
  pal::RasterDc dc(kPictureWidth, kPictureHeight, kPaper);
  engine::DesignPictureRequest request;
  request.width = kPictureWidth;
  request.height = kPictureHeight;
  request.margin = 24.0f;
  engine::DesignPictureOutcome outcome;
  if (engine::enginePlotDesignPicture(&loaded.workspace(), nullptr, &dc, request, &outcome) == 0) {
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
