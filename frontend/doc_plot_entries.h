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
  std::string failureCode;         // the six-letter code of the last failed restore; empty after success
};

// A preview record with an empty workspace and a white background.
std::unique_ptr<DocPlotWorkspace> constructDocPlotWorkspace();

// Under the engine lock releases what the record's workspace holds and
// forgets the loaded design; the record stays usable for the next restore.
void engineReleaseDocPlotWorkspace(DocPlotWorkspace* preview);

// Restores a design file into the record: 1 when it loaded, else 0 with the
// six-letter code in the last-error buffer and in the record (a caller on
// another thread reads the record's). A section other than ":" or empty reads
// only that section. A stop request made before it starts is cleared.
int engineRestorePreviewFile(DocPlotWorkspace* preview, const std::string& path, const std::string& section);

// Builds the record from a workspace that is already open (a document's): a
// copy of its whole design, showing the section the path names (from the
// copy's current section; empty or ":" keeps that one). 1 when built, else 0
// with the code in the last-error buffer and in the record: "UFAOPN" without
// a source or a design in it, "USNNOT" for a section that is not there.
int engineRestorePreviewFromWorkspace(EngineContext* source, const std::string& section, DocPlotWorkspace* preview);

// Under the engine lock loads a picture file into the record: a fresh
// workspace gets a root and the picture, imported at the origin, as its
// section "D" numbered 100. A zipped model archive (".zae") shows its
// "thumbnail.jpg", else its "thumbnail.png", taken out into a temporary
// file that is removed again. 1 when loaded, else the picture loader's code
// (3 unreadable, 14 not a picture, 16 an archive without a thumbnail); the
// record is then without content.
int enginePastePictureIntoPreview(DocPlotWorkspace* preview, const std::string& path);
// Whether the preview takes the file as a picture (a picture extension or
// ".zae", without regard to case) rather than as a design.
bool isPreviewPicture(const std::string& path);

// Under the engine lock asks the running engine work to stop: its next item
// walk answers "ZZSTOP". engineClearStopRequest takes the request back (a
// stop that came after the work ended must not stop the next command).
void engineRequestStop();
void engineClearStopRequest();

void engineSetPreviewBackground(DocPlotWorkspace* preview, uint32_t colour);
void engineSetPreviewPlotStyle(DocPlotWorkspace* preview, const std::string& name);

// Fills width x height pixels with the record's background and draws the
// loaded design fitted into them. 1 when drawn, 0 when there is nothing
// loaded or the plot failed.
int engineDrawPreview(DocPlotWorkspace* preview, pal::Dc* dc, int32_t width, int32_t height, int option);

}  // namespace engine
