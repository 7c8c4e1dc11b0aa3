#pragma once
// The frame of a workspace restore: the fixed order in which a native
// workspace file is opened and checked, its sections are read by their
// readers, and the file is closed, with the I-code output cursor kept
// across it. The readers of the sections are supplied by the caller as one
// RestoreSteps object, so every step is done by the reader that owns it.
#include <string>

#include "engine/files/file_layer.h"
#include "engine/files/workspace_file.h"

namespace engine {

// What the caller asks of a restore.
struct RestoreRequest {
  bool search = false;          // look for a relative name in the workspace folders
  PageStream* stream = nullptr;  // read through a caller's stream instead of by name
  bool skipImages = false;
  bool want3D = false;           // read the 3D part of the file
  std::string embedFolder;       // where embedded external files go; empty: nowhere
  std::string sectionName;       // read this section instead of the whole design
  bool storedCommands = false;   // read the stored commands and text file
};

// The readers a restore runs, in the order restoreWorkspaceFile calls them.
class RestoreSteps {
 public:
  virtual ~RestoreSteps() = default;
  // Before the open: the workspace's line types and fonts are freed.
  virtual void freeLineTypesAndFonts() = 0;
  // After the open, successful or not.
  virtual void startCodePageConverter() = 0;
  // After a successful open, each while the status stays blank.
  virtual void takeFileFormat(const WorkspaceFile& file) = 0;
  virtual void readCodePage(WorkspaceFile& file) = 0;
  virtual void writeEmbeddedFiles(WorkspaceFile& file, const std::string& folder) = 0;
  virtual void countBridgeSets(WorkspaceFile& file) = 0;
  virtual void read3DPart(WorkspaceFile& file) = 0;
  // Positions the reader on the requested design; false when it is not in
  // the design directory.
  virtual bool readEmbeddedOneUps(WorkspaceFile& file) = 0;
  virtual void readNamedSection(WorkspaceFile& file, const std::string& name) = 0;
  virtual void readDesignItems(WorkspaceFile& file) = 0;
  // Builds the section tree from what was read; true when it holds texts.
  virtual bool insertReadItems(WorkspaceFile& file) = 0;
  virtual void readVariables(WorkspaceFile& file) = 0;
  virtual void readStoredCommands(WorkspaceFile& file) = 0;
  virtual void readTextFile(WorkspaceFile& file) = 0;
  // After the close.
  virtual void recomputeSectionBoxes() = 0;
  virtual void applyUserLineTypes() = 0;
  virtual void nameUserLineTypes() = 0;
};

// The section read in place of the whole design of a file with a 3D part
// that is not wanted now.
inline constexpr const char* kFoldedSectionName = ":FOLDED";

// Restores the workspace file named in the options (or read through the
// request's stream). The first error stands in the layer's status; the file
// is closed in every case once it was opened.
void restoreWorkspaceFile(FileLayer& fl, RestoreOptions& options, const RestoreRequest& request,
                          RestoreSteps& steps);

}  // namespace engine
