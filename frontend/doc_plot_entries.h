#pragma once
// The document plot record: what a preview control (the file prompts'
// preview pane and its worker thread, the document preview control) holds
// to show a design without a document or view of its own. A private
// workspace into which a file is loaded (or a picture pasted), the section
// of it to show, an item filter, the box to fit, the placement and a few
// display switches; drawn into a window or picture in one or two passes
// through a temporary view and plot context.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/item_filter.h"
#include "engine/base/transform2d.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/context/cursor.h"

namespace pal {
class Dc;
}

namespace engine {


struct DocPlotRecord {
  // The private workspace holds the services; constructDocPlotRecord makes
  // the record usable.
  explicit DocPlotRecord(const EngineServices& services) : privateWorkspace(services) {}
  explicit DocPlotRecord(const EngineServices&& services) = delete;
  DocPlotRecord(const DocPlotRecord&) = delete;
  DocPlotRecord& operator=(const DocPlotRecord&) = delete;
  // Releases what the record still shows and the private workspace.
  ~DocPlotRecord();

  int32_t hasContent = 0;      // 1 once a file or section is loaded and ready to draw
  SectionCursor cursor{};      // the section shown
  ItemFilter filter;           // which items are drawn
  EngineContext privateWorkspace;  // files are loaded into it
  // The private workspace, or a document's when one of its sections is
  // shown (borrowed: never released through the record).
  EngineContext* shownWorkspace = nullptr;
  BoundingBox box{};           // of the shown items (xmin, xmax, ymin, ymax)
  int32_t plotKind = 0;        // as the caller gave it; 1 a picture, 4 a counter layout
  uint8_t flag = 0;
  uint8_t drawSwitch = 0;
  int32_t backgroundColour = 0xFFFFFF;
  int32_t mirrored = 0;        // the transform mirrors
  int32_t degenerate = 0;      // the transform flattens the picture to a line
  float scaleFactor = 1.0f;
  Transform2D transform = identityTransform();
  int32_t page = 0;
  std::array<int16_t, 2> flagPair{1, 0};
  std::array<uint8_t, 15> reservedA{};
  std::array<uint8_t, 41> reservedB{};
  ItemListPtr itemList;        // released with the record
  int32_t partNumber = -1;     // -1: every part

  // What the drawing reads besides.
  float fitMargin = 4.0f;      // pixels kept free round the fitted box
  int32_t fixedTransform = 0;  // draw with `transform` as it is, no fitting
  int32_t hasPlotStyle = 0;
  std::string plotStyleName;   // the plotting style asked for (hasPlotStyle)
  float pageValue = 0.0f;      // handed to the view with the page
  int32_t pageInteger = 0;
  int32_t mode = 0;            // 4: drawn as for print
  std::string secondName;      // a highlighted part's items by name
  ItemListPtr secondItems;     // a highlighted part's items, drawn in a second pass
  int32_t drawn = 0;           // a pass has run
};

// The record's start state (as the fields above), the private workspace
// constructed and initialised.
void constructDocPlotRecord(DocPlotRecord* record);
// A constructed record on the heap.
std::unique_ptr<DocPlotRecord> makeDocPlotRecord(const EngineServices& services);
// The same with the engine's own services (the preview controls').
std::unique_ptr<DocPlotRecord> makeDocPlotRecord();
// When the record has content: releases the private workspace's data (a
// borrowed workspace is only forgotten) and clears the content flag; resets
// the filter, frees the item list and blanks the engine's status words.
void releaseDocPlotRecord(DocPlotRecord* record);

// Loads a file (or, without a path, a section of the current workspace)
// into the record. True when ready to draw; false with the six-letter code
// in outStatus ("FFAOPN" for a file that gave no root section), the record
// then without content. outFlag gets the loader's out flag. section or
// sectionPath choose the section of the current workspace to show;
// partNumber -1 shows every part, else the part of that live index.
struct DocPlotLoad {
  int32_t plotKind = 0;
  std::string path;
  int32_t loaderOption = 0;    // 1: included sub-files load with the design
  const SectionCursor* section = nullptr;
  const char* sectionPath = nullptr;
  std::string styleFile;
  int32_t drawOption = 0;
  int32_t drawArgument = 0;
  int32_t partNumber = -1;
  const BoundingBox* box = nullptr;
  int32_t loaderMode = 1;
};
bool loadFileIntoWorkspace(const DocPlotLoad& load, int32_t& outFlag, DocPlotRecord* record,
                           std::string& outStatus);

// Pastes a picture file into the record's private workspace as section "D"
// numbered 100 of a fresh root (a ".zae" archive: its "thumbnail.jpg", else
// "thumbnail.png", taken out into a temporary file removed again). 1 on
// success, else the picture loader's code: 3 unreadable, 14 not a picture,
// 16 an archive without a thumbnail.
int pasteFileIntoDocument(DocPlotRecord* record, const std::string& path);
// Whether the preview takes the file as a picture (a picture extension or
// ".zae", without regard to case) rather than as a design.
bool isPreviewPicture(const std::string& path);

// The entries: each under the engine lock. The load for a preview keeps the
// record's workspace and the caller's switch; the load into a workspace runs
// with the workspace current. Both leave the code of a failed load in the
// last-error buffer as well as in outStatus.
bool engineLoadFileForPreview(const DocPlotLoad& load, DocPlotRecord* record, int32_t& outFlag,
                              std::string& outStatus);
bool engineLoadFileIntoWorkspace(EngineContext* workspace, const DocPlotLoad& load, DocPlotRecord* record,
                                 std::string& outStatus);
int enginePasteFile(DocPlotRecord* record, const std::string& path);
void engineReleaseDocPlotWorkspace(DocPlotRecord* record);

// Draws the record into width x height pixels of the device: the first
// pass clears to the background and draws the shown section (or the
// record's part), a second pass over it draws the record's second name or
// item list highlighted. Every engine register a pass borrows (current view,
// plot-in-progress, print) is as before afterwards, the interrupt flag clear. 1 when drawn,
// 0 without content or when the plot failed.
int drawDocPlot(DocPlotRecord* record, int32_t page, pal::Dc* dc, int32_t width, int32_t height, int option);
int drawDocPlotPass(DocPlotRecord* record, const std::string* name, pal::Dc* dc, int32_t width, int32_t height,
                    const Item* items, int option);
// drawDocPlot under the engine lock.
int engineDocPlotPage(DocPlotRecord* record, int32_t page, pal::Dc* dc, int32_t width, int32_t height, int option);
void engineSetDocPlotPage(DocPlotRecord* record, int32_t page);
// The plotting style of that name for the record's drawing (false, with
// the record unchanged, when there is none).
bool setDocPlotName(const std::string& name, DocPlotRecord* record);
inline bool engineSetDocPlotName(const std::string& name, DocPlotRecord* record) {
  return setDocPlotName(name, record);
}

// Under the engine lock asks the running engine work to stop: its next item
// walk answers "ZZSTOP". engineClearStopRequest takes the request back (a
// stop that came after the work ended must not stop the next command).
void engineRequestStop();
void engineClearStopRequest();

}  // namespace engine
