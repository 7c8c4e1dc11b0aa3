#include "frontend/doc_plot_entries.h"

#include <filesystem>

#include "engine/base/engine_lock.h"
#include "engine/files/file_kind.h"
#include "engine/images/picture_import.h"
#include "engine/layers/picture_paste.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "frontend/zip_entry.h"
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

namespace {

constexpr int kZippedModelKind = 60;  // ".zae"
constexpr int kNoThumbnail = 16;

}  // namespace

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

bool isPreviewPicture(const std::string& path) {
  return imageFileKind(path) != kPictureOther || foreign3DFileKind(path.c_str()) == kZippedModelKind;
}

int enginePastePictureIntoPreview(DocPlotWorkspace* preview, const std::string& path) {
  if (preview == nullptr) return kImportUnreadable;
  EngineLockGuard lock(engineLock());
  engineReleaseDocPlotWorkspace(preview);
  preview->failureCode.clear();
  EngineContext* workspace = preview->workspace.get();
  workspace->root = newNamedSectionNode("S");
  std::string picture = path;
  std::string thumbnail;
  if (foreign3DFileKind(path.c_str()) == kZippedModelKind) {
    if (!extractZipEntryToTempFile(path, "thumbnail.jpg", thumbnail) &&
        !extractZipEntryToTempFile(path, "thumbnail.png", thumbnail)) {
      engineReleaseDocPlotWorkspace(preview);
      return kNoThumbnail;
    }
    picture = thumbnail;
  }
  const int result = importPictureFile(workspace, picture, 0.0f, 0.0f, 1.0f, false);
  if (!thumbnail.empty()) {
    std::error_code ignored;
    std::filesystem::remove(thumbnail, ignored);
  }
  ItemTreeNode* entry = result == kImportPlaced ? getPasteEntry(workspace, 0) : nullptr;
  ItemTreeNode* node = entry != nullptr ? detachSectionNode(pasteSection(workspace), entry->firstNumber) : nullptr;
  if (node == nullptr) {
    engineReleaseDocPlotWorkspace(preview);
    return result == kImportPlaced ? kImportUnreadable : result;
  }
  freePasteSection(workspace);
  defineSection(node, "D", kPastedPictureNumber, workspace->root);
  setSectionCursor(workspace, workspace->root, &workspace->currentSection);
  preview->loaded = true;
  return kImportPlaced;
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
