/*
 * Reads the metrics of a stroke font from the variables section of its workspace file.
 * readStrokeFontFile opens the file and finds the section, readVariables walks the records and
 * collects the top-level numbers by name, and texts and group members are read only to move the
 * cursor on. All of it works on the engine's shared file layer, whose status decides success and
 * is handed to the caller at the end.
 */
#include "engine/files/stroke_font_file.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/files/design_variables.h"
#include "engine/files/file_layer.h"
#include "engine/files/stroke_glyph_file.h"
#include "engine/files/workspace_file.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Group records nest; members of a group are not font metrics.
struct OpenGroup {
  // A nested group counts as one member of its parent. For a group of 2 holding a group of 1 and
  // then a number, the inner one closes after its member and the outer one after the number.
  std::int32_t expected = 0;
  std::int32_t count = 0;
};

std::string partName(std::int32_t word) {
  std::array<char, 16> buffer{};
  std::int16_t last = 0;
  unpackNamePart(word, 1, last, buffer.data(), static_cast<int>(buffer.size()));
  // Keeps the reported length within the buffer, whatever the name word holds.
  const int length = std::clamp<int>(last, 0, static_cast<int>(buffer.size()));
  std::string name(buffer.data(), static_cast<size_t>(length));
  // Name words are stored positive, which reads back as a local part.
  if (!name.empty() && name[0] == '&') name.erase(0, 1);
  return name;
}

void readVariables(FileLayer& fl, const WorkspaceFile& file, std::vector<StrokeFontVariable>& out) {
  std::vector<OpenGroup> groups;
  std::int32_t textWord = 0;
  for (std::int32_t word = nextVariableRecord(fl, file); word != 0 && fl.status.isBlank();
       word = nextVariableRecord(fl, file)) {
    const std::int32_t kind = variableKindOfPart(word);
    // The same text word twice in a row is a further piece of one text, not a new variable.
    const bool continuation = kind == kTextVariable && word == textWord;
    // The writer counts a further piece of a text as a member of a top-level group.
    if (!groups.empty() && (!continuation || groups.size() == 1)) ++groups.back().count;
    const bool topLevel = groups.empty();
    textWord = kind == kTextVariable ? word : 0;
    if (kind == kTextVariable) {
      std::string ignored;
      readCursorString(fl, file, ignored);
    } else if (kind == kGroupVariable) {
      // A group without members is never opened, but it may still be the last member that closes
      // its parent.
      const std::int16_t members = readCursorShort(fl);
      if (members > 0) {
        // The 2 stands for the new group's own level and that of its members.
        if (groups.size() + 2 > static_cast<size_t>(kMaxStoredVariableLevels)) {
          fl.status.set(status::NICODW);
          return;
        }
        groups.push_back({members, 0});
        continue;
      }
    } else {
      const float value = readCursorFloat(fl);
      if (fl.status.isBlank() && topLevel) out.push_back({partName(word), value});
    }
    while (!groups.empty() && groups.back().count >= groups.back().expected) groups.pop_back();
  }
}

}  // namespace

// Gives all metrics or none: out is emptied first and again after a failure.
bool readStrokeFontFile(std::string_view fileName, std::vector<StrokeFontVariable>& out,
                        platform::StatusWord& status) {
  out.clear();
  FileLayer& fl = engineFiles();
  std::unique_ptr<WorkspaceFile> file;
  platform::SearchPathEntry found;
  openWorkspaceFile2D(fl, std::string(fileName), true, nullptr, found, file, true);
  if (!file) {
    // Supplies a status when the opening failed without one, so a false result carries a reason.
    if (fl.status.isBlank()) fl.status.set(status::UFANEX);
    handOverStatus(fl.status, status);
    return false;
  }
  // A status set by the search itself is kept; ATABLE only stands in when a missing section left
  // none.
  if (seekVariablesSection(fl, *file, nullptr) == 0 && fl.status.isBlank()) fl.status.set(status::ATABLE);
  if (fl.status.isBlank()) readVariables(fl, *file, out);
  const bool ok = fl.status.isBlank();
  // Closing keeps a status set before it.
  closeWorkspaceFile(fl, file);
  if (!ok) out.clear();
  handOverStatus(fl.status, status);
  return ok;
}

StrokeFontFiles strokeFontFiles() { return StrokeFontFiles{&readStrokeFontFile, &loadStrokeGlyph}; }

}  // namespace engine
