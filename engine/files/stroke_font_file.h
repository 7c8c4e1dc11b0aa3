#pragma once
// Stroke fonts read from disk: a stroke font ("HELVET.FT" and the like) is a
// native workspace file whose stored variables hold its metrics (FSIZE, EM,
// W<c>, X<c>, Y<c>, K<pair>). This reader gives the font-metrics code its
// number variables; the engine start hands it over in the engine's services
// (strokeFontFiles).
#include <string_view>
#include <vector>

#include "engine/plot/font_metrics.h"

namespace engine {

// Reads the top-level number variables of a stroke-font file, in file order
// (texts, groups and the members of groups are skipped). The file is looked
// for on the workspace folders of the search path when its name is relative.
// False with the reader's status ("UFANEX", "UIFWSP", "NICODW"...) in
// `status` when it cannot be read; nothing is kept then. The file layer's
// own word hands its code on and is left blank.
[[nodiscard]] bool readStrokeFontFile(std::string_view fileName, std::vector<StrokeFontVariable>& out,
                                      platform::StatusWord& status);

// The stroke-font readers of this layer for the engine's services:
// readStrokeFontFile for the metrics, loadStrokeGlyph (stroke_glyph_file.h)
// for the glyphs.
[[nodiscard]] StrokeFontFiles strokeFontFiles();

}  // namespace engine
