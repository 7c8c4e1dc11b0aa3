// Reads arbitrary bytes as a canvas file the way the canvas document, its
// parts tree and its view read one: the workspace restored, its parts table
// taken from the file's variables, every part's names, layout, board,
// copies and views, the layouts and the sheet, then the canvas drawn once
// fitted and once showing a small area.
// Seeds: samples/canvas.xcq
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/layers/board_record.h"
#include "frontend/canvas_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/part_entries.h"
#include "frontend/plot_entry.h"
#include "pal/gdi/recording_dc.h"
#include "testkit/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::resetReaderGlobals();
  testkit::ReadOnlyPageStream stream(data, size);
  engine::FileLayer fl;
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  engine::initWorkspace(&workspace);
  engine::RestoreOptions options;
  engine::RestoreRequest request;
  request.stream = &stream;
  engine::restoreDesign(fl, &workspace, options, request);
  if (workspace.root) {
    (void)engine::engineSyncPartsCache(&workspace);
    (void)engine::engineCanvasKind(&workspace);
    (void)engine::engineNeedsPartReferenceUpgrade(&workspace);
    int32_t current = 0;
    const int32_t parts = std::min(engine::engineCountLiveParts(&workspace, &current), 64);
    for (int32_t ordinal = 1; ordinal <= parts; ++ordinal) {
      std::string name, fileName;
      (void)engine::engineGetPartNames(&workspace, ordinal, &name, &fileName);
      (void)engine::engineGetPartLayoutName(&workspace, ordinal, &name);
      std::vector<int32_t> members;
      (void)engine::engineLayoutSheetParts(&workspace, ordinal, &members);
      (void)engine::engineLayoutShown(&workspace, ordinal);
      engine::BoardRecord board;
      (void)engine::engineGetPartBoard(&workspace, ordinal, &board);
      (void)engine::engineGetPartCopyCount(&workspace, ordinal);
      const int32_t part = engine::enginePartNumberOfOrdinal(&workspace, ordinal);
      (void)engine::enginePartIsDeleted(&workspace, part);
      (void)engine::enginePartViewCount(&workspace, part);
    }
    (void)engine::engineLayoutSummary(&workspace);
    engine::BoundingBox sheet;
    (void)engine::engineSheetBox(&workspace, &sheet);
    for (const engine::BoundingBox box :
         {engine::BoundingBox{}, engine::BoundingBox{0.0f, 10.0f, 0.0f, 10.0f}}) {
      pal::RecordingDc dc(320, 240);
      engine::DesignPictureRequest picture;
      picture.width = 320;
      picture.height = 240;
      picture.box = box;
      engine::DesignPictureOutcome outcome;
      engine::enginePlotDesignPicture(&workspace, nullptr, &dc, picture, &outcome);
    }
  }
  engine::releaseWorkspace(&workspace);
  engine::resetReaderGlobals();
  return 0;
}
