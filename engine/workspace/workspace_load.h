#pragma once
// Loading a file as a design: every open of a design goes through
// loadWorkspaceFile (the document open, REStore, included files of layouts,
// the FILe option). It picks the reader for the file's kind and runs
// restoreWorkspaceByType, which reads a workspace file in a fixed order of
// steps, maps what the file-kind test found to the reader this edition has
// (or to the code that says it has none), sets the unit factors from "UNI$"
// and notes whether stored commands are to be run again.
//
// Loading never runs anything: the stored command lines are read and kept,
// never executed, and the whole load holds a FileTextScope so that no text
// of the file can start a process or change folders.
//
// Errors go to the engine's status word; everything runs under the engine
// lock on the engine's one file layer (engineFiles()).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;
class PageStream;

// The kinds of loadWorkspaceFile.
inline constexpr int kLoadIntoWorkspace = 0;   // the given workspace
inline constexpr int kLoadIntoChain = 1;       // the file's workspace in the given one's chain
inline constexpr int kLoadWithoutCursor = 2;   // the given workspace, cursors left alone

// Result codes a load leaves (0: nothing to report).
inline constexpr int kLoadTextFileRerun = 4;     // the stored text file came from the companion file
inline constexpr int kLoadTextSectionFailed = 5; // a line of the stored text section failed
inline constexpr int kLoadCompanionFailed = 6;   // a line of the companion text file failed
inline constexpr int kLoadIncludesMissing = 8;   // included files could not be read
inline constexpr int kLoadSceneUnreadable = 20;  // the 3D scene could not be read

// The message text stays below this length when names of missing included
// files are appended.
inline constexpr std::size_t kLoadMessageLimit = 131;

// One included file of a layout.
struct IncludeEntry {
  std::string fileName;
  int number = 0;
};
inline constexpr int kMaxIncludes = 100;

// Built by loadWorkspaceFile, filled by the file readers.
struct IncludeRecord {
  std::string fileName;    // the file to read
  std::string secondName;  // empty unless a reader sets it
  int oneUpCount = 0;      // embedded one-up designs read
  std::vector<IncludeEntry> includes;  // at most kMaxIncludes, in layout order
};

// What a caller asks of a load.
struct WorkspaceLoadRequest {
  std::string fileName;
  std::string displayName;
  int kind = kLoadIntoWorkspace;
  std::string sectionName;     // not empty: read only this section
  PageStream* stream = nullptr;  // an open file to read from; null: open by name
  bool runStoredCommands = false;  // read the stored commands and text file
  bool search = false;         // look for a relative name in the workspace folders
  bool skipScene = false;      // leave out the 3D scene
  std::string externalFolder;  // where embedded external files go; empty: nowhere
  bool layoutFlag = false;     // QNLAYOUT of the caller; passed on, it does not change the reading
};

// What a load hands back beside the status.
struct WorkspaceLoadResult {
  int resultCode = 0;
  int outFlag = 0;
  bool hasIncludes = false;  // the given workspace's include list was not empty
  std::string messageText;
  std::string messageCode;   // a code for the caller's message, when one is left
};

// Loads the file into the workspace the kind names and returns it, or null
// when the read failed (a workspace created for kind 1 is then freed).
EngineContext* loadWorkspaceFile(EngineContext* workspace, const WorkspaceLoadRequest& request,
                                 WorkspaceLoadResult& result);

// The ordered steps that turn a workspace file into a live workspace. The
// include record's file name, else the workspace's, names the file.
void restoreWorkspaceByType(EngineContext* workspace, int kind, const WorkspaceLoadRequest& request,
                            IncludeRecord* include, WorkspaceLoadResult& result);

// The workspace of the file in the chain, read with the workspaces chained
// after it; null (and a blank status) after a failure, which frees it.
EngineContext* openRelatedWorkspace(EngineContext* workspace, const std::string& fileName, bool search);

// The line REStore writes for a file kind; empty for kinds without one.
std::string restoredMessage(int fileKind, int oneUpCount);

// The code a failed open leaves, mapped to what the caller is told: a
// workspace the reader refuses becomes "AWSPCE", a kind without a reader in
// this edition "DRISYS"; other codes pass through ("FTYPEC", a drawing of
// the foreign drawing format, is imported by the loader instead).
void mapOpenFailure();

// Whether the name's extension names a foreign 3D format (the kinds of
// foreign3DFileKind, engine/files/file_kind.h).
bool isForeign3DFileName(std::string_view fileName);

// The import of a file of a foreign 3D format into the workspace (mode 1:
// as its design), which a load runs in place of the workspace reader. It
// needs the solid-model readers of the 3D scene, which this edition does not
// have: it answers "UICSYS" and reads nothing.
void importForeign3D(EngineContext* workspace, int mode);

// "UIFEOF" in the status moves to the pending status and the status is blanked.
void moveEndOfFileStatus();

// The check of the line types of files of versions 100.03..100.06 (and, when
// stored commands are run, 96.08..96.11): true with a message when they need
// the user's attention; the load then answers the result code 9 with that
// message. It is the workspace's services' lineTypeCheck
// (engine/context/engine_services.h); without one a load reports nothing.

// A drawing of the foreign drawing format (the detector's "FTYPEC") is read
// by the engine's services' import (DrawingImporter,
// engine/context/engine_services.h), which the drafting commands that own
// the part sections it fills provide; without one such a file is refused
// with "DRISYS".

// The node becomes a section with a new record named by ten blanks, class 0
// and no reference.
void makeUnnamedSection(ItemTreeNode* node);

// Stores 1 and returns the pointer.
int* setIntToOne(int* value);

}  // namespace engine
