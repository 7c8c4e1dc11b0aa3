#include "engine/files/restore_frame.h"

#include <optional>

#include "engine/base/workspace_reading.h"
#include "engine/files/page_cache.h"
#include "platform/status_codes.h"

namespace engine {

void restoreWorkspaceFile(FileLayer& fl, RestoreOptions& options, const RestoreRequest& request,
                          RestoreSteps& steps) {
  const IcodeOutputCursor savedCursor = fl.icodeOut;
  steps.freeLineTypesAndFonts();

  platform::SearchPathEntry found;
  std::unique_ptr<WorkspaceFile> file;
  // No text is measured in the workspace's (freed) fonts until the file is
  // closed; the section boxes are worked out again after that.
  std::optional<WorkspaceReadingScope> reading(std::in_place);
  openWorkspaceFile2D(fl, options.fileName, request.search, request.stream, found, file, request.skipImages);
  steps.startCodePageConverter();

  if (file) {
    auto blank = [&] { return fl.status.isBlank(); };
    steps.takeFileFormat(*file);
    if (blank()) steps.readCodePage(*file);
    if (blank() && !request.embedFolder.empty()) steps.writeEmbeddedFiles(*file, request.embedFolder);
    if (blank()) steps.countBridgeSets(*file);
    if (blank() && request.want3D) steps.read3DPart(*file);
    if (blank() && !steps.readEmbeddedOneUps(*file) && blank()) fl.status.set(status::NEMBED);

    bool texts = false;
    bool hasBridgeTable = false;
    if (blank()) {
      std::string section = request.sectionName;
      if (section.empty() && file->formatLevel > 0 && !request.want3D) section = kFoldedSectionName;
      if (section.empty()) {
        steps.readDesignItems(*file);
      } else {
        steps.readNamedSection(*file, section);
      }
      if (blank()) texts = steps.insertReadItems(*file);
    }
    if (blank()) steps.readVariables(*file);
    if (blank() && request.storedCommands) {
      steps.readStoredCommands(*file);
      if (blank()) steps.readTextFile(*file);
    }
    hasBridgeTable = !file->sections[kEntryBridgeSets].empty();

    closeWorkspaceFile(fl, file);
    reading.reset();
    if (texts && blank()) steps.recomputeSectionBoxes();
    if (blank()) {
      if (!hasBridgeTable) steps.applyUserLineTypes();
      steps.nameUserLineTypes();
    }
  }
  fl.icodeOut = savedCursor;
}

}  // namespace engine
