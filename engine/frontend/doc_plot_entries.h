#pragma once
// The front end's preview record: a design file loaded into a private
// workspace of its own, never a document's, and drawn on request into a
// device context the caller owns (a preview window, an image in memory).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/context/workspace.h"

namespace pal {
class Dc;
}

namespace engine {

struct DocPlotWorkspace {
  WorkspacePtr workspace;          // the private workspace; made by construction
  uint32_t backgroundColour = 0xFFFFFF;
  bool loaded = false;             // a design was restored into the workspace
  int loadMode = 0;                // 1: included sub-files load with the design
  std::string plotStyleName;       // the plotting style asked for; empty: the engine's own
};

// A preview record with an empty workspace and a white background.
std::unique_ptr<DocPlotWorkspace> constructDocPlotWorkspace();

// Under the engine lock releases what the record's workspace holds and
// forgets the loaded design; the record stays usable for the next restore.
void engineReleaseDocPlotWorkspace(DocPlotWorkspace* preview);

// Restores a design file into the record: 1 when it loaded, else 0 with the
// six-letter code in the last-error buffer. A section other than ":" or
// empty reads only that section.
int engineRestorePreviewFile(DocPlotWorkspace* preview, const std::string& path, const std::string& section);

void engineSetPreviewBackground(DocPlotWorkspace* preview, uint32_t colour);
void engineSetPreviewPlotStyle(DocPlotWorkspace* preview, const std::string& name);

// Fills width x height pixels with the record's background and draws the
// loaded design fitted into them. 1 when drawn, 0 when there is nothing
// loaded or the plot failed.
int engineDrawPreview(DocPlotWorkspace* preview, pal::Dc* dc, int32_t width, int32_t height, int option);

}  // namespace engine
