#pragma once
// Stroke fonts read from disk: a stroke font ("HELVET.FT" and the like) is a
// native workspace file whose stored variables hold its metrics (FSIZE, EM,
// W<c>, X<c>, Y<c>, K<pair>). This reader gives the font-metrics code its
// number variables; installStrokeFontReader hands it over at engine start.
#include <string_view>
#include <vector>

#include "engine/plot/font_metrics.h"

namespace engine {

// Reads the top-level number variables of a stroke-font file, in file order
// (texts, groups and the members of groups are skipped). The file is looked
// for on the workspace folders of the search path when its name is relative.
// False with the reader's status ("UFANEX", "UIFWSP", "NICODW"...) in the
// engine's status word when it cannot be read; nothing is kept then.
[[nodiscard]] bool readStrokeFontFile(std::string_view fileName, std::vector<StrokeFontVariable>& out);

// Makes readStrokeFontFile the reader of stroke fonts not yet cached.
void installStrokeFontReader();

}  // namespace engine
