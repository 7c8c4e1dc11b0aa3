/*
 * Keeps a design file in a private workspace and paints it on request into a device context of the
 * caller. Restoring replaces the workspace when a design is already loaded, then loads the file,
 * and the loaded flag it sets decides whether drawing goes beyond the background. Background and
 * style are kept on the record apart from the workspace, so they outlive a release.
 */
#include "engine/frontend/doc_plot_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "platform/status_codes.h"
#include "engine/frontend/load_entry.h"
#include "engine/frontend/plot_entry.h"
#include "engine/workspace/workspace_load.h"
#include "pal/gdi/dc.h"
#include "pal/gdi/gdi_objects.h"

namespace engine {

std::unique_ptr<DocPlotWorkspace> constructDocPlotWorkspace() {
  auto preview = std::make_unique<DocPlotWorkspace>();
  preview->workspace = makeWorkspace();
  return preview;
}

void engineReleaseDocPlotWorkspace(DocPlotWorkspace* preview) {
  if (preview == nullptr) return;
  // A fresh workspace stands in for the released one: nothing of the old
  // design (items, variables, include lists) survives into the next load.
  EngineLockGuard lock(engineLock());
  preview->workspace = makeWorkspace();
  preview->loaded = false;
}

// A null record or empty path fails with UFAOPN before the loaded design is touched. Once the load
// starts, the former design is gone, even if the new file then fails.
int engineRestorePreviewFile(DocPlotWorkspace* preview, const std::string& path, const std::string& section) {
  if (preview == nullptr || path.empty()) return failPlotEntry(status::UFAOPN);
  if (preview->loaded) engineReleaseDocPlotWorkspace(preview);
  WorkspaceLoadRequest request;
  // The section name stays unset for an empty name or ":", which leaves the request at its
  // default.
  if (!section.empty() && section != ":") request.sectionName = section;
  LoadEntryOutcome outcome;
  const int result = engineLoadWorkspaceFile(1, path, "", preview->workspace.get(), request, outcome);
  // A load that reports success but leaves no item tree still counts as failed, so drawing can
  // rely on the flag alone.
  preview->loaded = result != 0 && preview->workspace->root != nullptr;
  return preview->loaded ? 1 : 0;
}

void engineSetPreviewBackground(DocPlotWorkspace* preview, uint32_t colour) {
  if (preview != nullptr) preview->backgroundColour = colour;
}

void engineSetPreviewPlotStyle(DocPlotWorkspace* preview, const std::string& name) {
  if (preview != nullptr) preview->plotStyleName = name;
}

// The background is painted before the loaded test, so an empty record still clears the area
// although the answer is 0. A null record or context, or a size below 1, paints nothing.
int engineDrawPreview(DocPlotWorkspace* preview, pal::Dc* dc, int32_t width, int32_t height, int option) {
  (void)option;
  if (preview == nullptr || dc == nullptr || width <= 0 || height <= 0) return 0;
  const pal::RECT all{0, 0, width, height};
  dc->FillRect(all, pal::CreateSolidBrush(preview->backgroundColour));
  if (!preview->loaded) return 0;
  DesignPictureRequest request;
  request.width = width;
  request.height = height;
  request.margin = 4.0f;
  DesignPictureOutcome outcome;
  return enginePlotDesignPicture(preview->workspace.get(), nullptr, dc, request, &outcome);
}

}  // namespace engine
