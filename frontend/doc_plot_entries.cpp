#include "frontend/doc_plot_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "platform/status_codes.h"
#include "frontend/load_entry.h"
#include "frontend/plot_entry.h"
#include "engine/context/workspace_globals.h"
#include "frontend/command_runner.h"
#include "engine/sections/section_names.h"
#include "engine/workspace/layout_files.h"
#include "engine/workspace/workspace_load.h"
#include "pal/gdi/dc.h"
#include "pal/gdi/gdi_objects.h"

namespace engine {

std::unique_ptr<DocPlotWorkspace> constructDocPlotWorkspace() {
  auto preview = std::make_unique<DocPlotWorkspace>();
  preview->workspace = makeWorkspace(engine::engineServices());
  return preview;
}

void engineReleaseDocPlotWorkspace(DocPlotWorkspace* preview) {
  if (preview == nullptr) return;
  // A fresh workspace stands in for the released one: nothing of the old
  // design (items, variables, include lists) survives into the next load.
  EngineLockGuard lock(engineLock());
  preview->workspace = makeWorkspace(engine::engineServices());
  preview->loaded = false;
}

namespace {

// The failure of a preview restore: the code in the last-error buffer and in
// the record. Answers 0.
int failPreview(DocPlotWorkspace* preview, const platform::StatusCode* code) {
  if (code != nullptr) failPlotEntry(*code);
  if (preview != nullptr) {
    const StatusBuffer& last = engineLastErrorCode();
    preview->failureCode = last[0] == ' ' || last[0] == '\0' ? std::string() : std::string(last.data(), last.size());
    preview->loaded = false;
  }
  return 0;
}

}  // namespace

int engineRestorePreviewFile(DocPlotWorkspace* preview, const std::string& path, const std::string& section) {
  EngineLockGuard lock(engineLock());
  if (preview == nullptr || path.empty()) return failPreview(preview, &status::UFAOPN);
  workspaceGlobals().interruptRequested = 0;
  preview->failureCode.clear();
  if (preview->loaded) engineReleaseDocPlotWorkspace(preview);
  WorkspaceLoadRequest request;
  if (!section.empty() && section != ":") request.sectionName = section;
  LoadEntryOutcome outcome;
  const int result = engineLoadWorkspaceFile(1, path, "", preview->workspace.get(), request, outcome);
  preview->loaded = result != 0 && preview->workspace->root != nullptr;
  return preview->loaded ? 1 : failPreview(preview, nullptr);
}

int engineRestorePreviewFromWorkspace(EngineContext* source, const std::string& section, DocPlotWorkspace* preview) {
  if (preview == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  workspaceGlobals().interruptRequested = 0;
  preview->failureCode.clear();
  engineReleaseDocPlotWorkspace(preview);
  if (source == nullptr || source->root == nullptr) return failPreview(preview, &status::UFAOPN);
  EngineContext* copy = preview->workspace.get();
  copyWorkspaceInto(source, copy, false);
  if (!section.empty() && section != ":") {
    SectionCursor shown;
    if (!resolveFromWorkspace(copy, section.c_str(), &shown) || shown.section == nullptr) {
      engineReleaseDocPlotWorkspace(preview);
      return failPreview(preview, &status::USNNOT);
    }
    copy->currentSection = shown;
  }
  preview->loaded = copy->root != nullptr;
  return preview->loaded ? 1 : failPreview(preview, &status::UFAOPN);
}

void engineRequestStop() {
  EngineLockGuard lock(engineLock());
  workspaceGlobals().interruptRequested = 1;
}

void engineClearStopRequest() {
  EngineLockGuard lock(engineLock());
  workspaceGlobals().interruptRequested = 0;
}

void engineSetPreviewBackground(DocPlotWorkspace* preview, uint32_t colour) {
  if (preview != nullptr) preview->backgroundColour = colour;
}

void engineSetPreviewPlotStyle(DocPlotWorkspace* preview, const std::string& name) {
  if (preview != nullptr) preview->plotStyleName = name;
}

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
