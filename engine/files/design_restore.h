#pragma once
// Restoring a native design into a workspace: the steps of a workspace
// restore that bring the design's items into the workspace's section tree,
// and its variables, stored commands and text file, run in their order by
// restoreWorkspaceFile, and the upgrade of older settings after it. The 3D
// part is read into the workspace's 3D lists (engine/files/scene_readers.h).
// The workspace's line-type and font tables are freed before the read: they
// are built again from the variables the file brings.
#include <functional>
#include <string>

#include "engine/files/codepage.h"
#include "engine/files/restore_frame.h"
#include "engine/files/section_table.h"
#include "engine/sections/section_tree.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The load problem of a 3D part that cannot be read.
inline constexpr int kSceneLoadProblem = 20;

class DesignRestoreSteps : public RestoreSteps {
 public:
  DesignRestoreSteps(FileLayer& fl, EngineContext* workspace, RestoreOptions& options);
  ~DesignRestoreSteps() override;

  void freeLineTypesAndFonts() override;
  void startCodePageConverter() override;
  void takeFileFormat(const WorkspaceFile& file) override;
  void readCodePage(WorkspaceFile& file) override;
  void writeEmbeddedFiles(WorkspaceFile& file, const std::string& folder) override;
  void countBridgeSets(WorkspaceFile& file) override;
  // The scene designs, then (when they were read) the animations, mates,
  // named states and second mesh vertices. A part that is corrupt leaves
  // "CICODE", one newer than this edition reads "UWSPCE"; both note the
  // load problem kSceneLoadProblem.
  void read3DPart(WorkspaceFile& file) override;
  bool readEmbeddedOneUps(WorkspaceFile& file) override;
  void readNamedSection(WorkspaceFile& file, const std::string& name) override;
  void readDesignItems(WorkspaceFile&) override {}  // insertReadItems reads them
  bool insertReadItems(WorkspaceFile& file) override;
  void readVariables(WorkspaceFile& file) override;
  void readStoredCommands(WorkspaceFile& file) override;
  void readTextFile(WorkspaceFile& file) override;
  void recomputeSectionBoxes() override;
  void applyUserLineTypes() override;
  void nameUserLineTypes() override;

  std::int16_t formatKind = 0;
  std::uint16_t formatVersion = 0;
  // What the readers of the stored command lines and of the text file
  // answered, with the message of the first line each dropped.
  int storedCommandsResult = 0;
  std::string storedCommandsMessage;
  int textFileResult = 0;
  std::string textFileMessage;
  // What the reader of the plain bridge sets answered (-1: the file has no
  // such section, as in files of the oldest format).
  int bridgeSetResult = 0;
  // What the scene reader answered (kSceneMissing until it ran), and the
  // load problem the 3D part left (0: none).
  int sceneResult = -1;
  int sceneLoadProblem = 0;

 private:
  FileLayer& fl_;
  EngineContext* workspace_;
  RestoreOptions& options_;
  CodePageConverter converter_;
  DesignReader reader_;
  Item* images_ = nullptr;  // images read ahead of a named section
};

// Restores the design of a native workspace file into the workspace, whose
// section tree it replaces. The status is the layer's.
void restoreDesign(FileLayer& fl, EngineContext* workspace, RestoreOptions& options,
                   const RestoreRequest& request);

// Visits the entries of a section in item-number order, descending into
// sub-sections (not into external ones): depth 0 for the section itself.
void walkSectionTree(const ItemTreeNode* section,
                     const std::function<void(const SectionEntry& entry, int depth)>& visit);

}  // namespace engine
