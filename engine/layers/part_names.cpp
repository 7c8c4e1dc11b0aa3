/*
 * Reads a part's name, file name and board from the workspace's variables for callers that show or
 * open parts. Both file name readers first fetch the stored name and then let the manufacturing
 * name replace it, which happens for a named layout part and otherwise leaves the stored name
 * alone. They differ afterwards: one can add a directory and falls back to the workspace's path,
 * the other returns the name as found.
 */
#include "engine/layers/part_names.h"

#include <cctype>
#include <string_view>

#include "engine/base/native_names.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// The file name without ".XCQ" (a canvas) or the design and manufacturing
// extensions, in either case.
std::string withoutNativeExtension(std::string_view name) {
  // The length test comes first because the subtraction would wrap around for a shorter name.
  // "box.xcq" gives "box".
  constexpr std::string_view kCanvas = ".XCQ";
  if (name.size() >= kCanvas.size()) {
    const std::string_view tail = name.substr(name.size() - kCanvas.size());
    bool canvas = true;
    for (size_t i = 0; i < tail.size(); ++i)
      canvas = canvas && std::toupper(static_cast<unsigned char>(tail[i])) == kCanvas[i];
    if (canvas) return std::string(name.substr(0, name.size() - kCanvas.size()));
  }
  return stripNativeExtension(name);
}

}  // namespace

bool mfgFileNameOfPart(EngineContext* workspace, int part, std::string& out) {
  if (workspace == nullptr || part <= 0) return false;
  int current = 0;
  if (readPartCount(workspace, current) <= 0 || getPartType(workspace, part) != kPartTypeLayout) return false;
  std::string name;
  if (!getPartName(workspace, part, name) || name.empty()) return false;
  // The title is preferred to the path when there is one: "box.XCQ" with a part named "Lid" gives
  // "box_Lid.MFG".
  out = withoutNativeExtension(workspace->fileTitle.empty() ? workspace->filePath : workspace->fileTitle) + "_" +
        name + ".MFG";
  return true;
}

bool getPartFileName(EngineContext* workspace, int part, bool resolve, std::string& out) {
  out.clear();
  if (workspace == nullptr) return part <= 0;
  bool found = part <= 0;
  if (part >= 1) {
    found = getStringVariableStd(&workspace->variables.store, engineStatus().statusCode,
                                 "STDR.P" + std::to_string(part) + ".FNAME$", out) != 0;
    if (!found) out.clear();
    (void)mfgFileNameOfPart(workspace, part, out);
  }
  // Index just behind the last separator, 0 without one: "C:\jobs\a.XCQ" gives 8, so the first 8
  // characters are the directory.
  const auto directoryEnd = [](std::string_view name) {
    const size_t at = name.find_last_of("/\\:");
    return at == std::string_view::npos ? size_t(0) : at + 1;
  };
  if (!out.empty() && resolve && directoryEnd(out) == 0)
    out = workspace->filePath.substr(0, directoryEnd(workspace->filePath)) + out;
  if (part <= 0 || out.empty()) out = workspace->filePath;
  // The result tells whether the variable was read, not where the name came from: it can be false
  // with a manufacturing name or the workspace's path in out.
  return found;
}

bool getPartNames(EngineContext* workspace, int part, std::string& name, BoardRecord* board, std::string* file) {
  name.clear();
  // Without a workspace, file and board keep their former contents.
  if (workspace == nullptr) return false;
  const bool named = getPartName(workspace, part, name);
  if (file != nullptr) {
    file->clear();
    getStringVariableStd(&workspace->variables.store, engineStatus().statusCode,
                         "STDR.P" + std::to_string(part) + ".FNAME$", *file);
    (void)mfgFileNameOfPart(workspace, part, *file);
  }
  if (board != nullptr) {
    *board = BoardRecord{};
    (void)getPartBoard(workspace, part, board);
  }
  return named;
}

}  // namespace engine
