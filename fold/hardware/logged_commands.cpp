/*
 * Builds a command as text from checked pieces, runs it through the engine's command line, and
 * finds or adds the layer that mates go on. The piece methods of LoggedCommand return the object
 * so that they can be chained. A refused piece clears ok_, which nothing here sets again, and from
 * then on append adds nothing. A caller can therefore chain without checking, as runLoggedCommand
 * refuses a command that is not ok.
 */
#include "fold/hardware/logged_commands.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "engine/command_params/param_report.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/command_line_runner.h"
#include "engine/layers/layer_table.h"
#include "engine/parser/text_literal.h"
#include "engine/session/builtin_names.h"
#include "engine/walks/layer_filters.h"
#include "platform/status_word.h"

namespace fold {

// A single quote would end the literal that LoggedCommand::text puts round a value, and a line
// break would split the command line.
bool isLoggableText(std::string_view text) {
  for (char c : text)
    if (c == '"' || c == '\'' || c == ';' || c == '\r' || c == '\n') return false;
  return true;
}

void LoggedCommand::append(std::string_view piece, bool joined) {
  if (!ok_) return;
  // Pieces are parted by one blank, except after an opening bracket or when joined: "CMD", "(",
  // the number 5 and ")" make "CMD (5)".
  const bool blank = !text_.empty() && !joined && text_.back() != '(';
  // The blank counts towards the limit. A piece that does not fit is left out whole, never cut.
  if (text_.size() + (blank ? 1 : 0) + piece.size() > kLoggedCommandLimit) {
    ok_ = false;
    return;
  }
  if (blank) text_ += ' ';
  text_ += piece;
}

LoggedCommand& LoggedCommand::syntax(std::string_view piece) {
  // An empty piece changes nothing and is no failure, so optional parts can be passed as they are.
  if (piece.empty()) return *this;
  if (!engine::isSpliceableCommandText(piece)) {
    ok_ = false;
    return *this;
  }
  append(piece, piece.front() == ',' || piece.front() == ')');
  return *this;
}

LoggedCommand& LoggedCommand::text(std::string_view value) {
  if (!isLoggableText(value)) {
    ok_ = false;
    return *this;
  }
  // Refuses the remaining control characters, such as a tab. Without the cast, bytes from 0x80 up
  // would be negative where char is signed and would be refused too.
  for (char c : value)
    if (static_cast<unsigned char>(c) < 0x20) {
      ok_ = false;
      return *this;
    }
  append("'" + std::string(value) + "'", false);
  return *this;
}

LoggedCommand& LoggedCommand::reference(std::string_view path, int32_t number) {
  if (path.empty() || !engine::isSafeReferencePath(path) || !isLoggableText(path) || number < 0) {
    ok_ = false;
    return *this;
  }
  std::array<char, 32> digits{};
  // The number is in hundredths: 705 is written ",7.05)".
  std::snprintf(digits.data(), digits.size(), ",%d.%02d)", number / 100, number % 100);
  append("(" + std::string(path) + digits.data(), false);
  return *this;
}

LoggedCommand& LoggedCommand::referenceFrom(std::string_view path, int32_t number) {
  if (path.empty() || !engine::isSafeReferencePath(path) || !isLoggableText(path) || number < 0) {
    ok_ = false;
    return *this;
  }
  // Here the number is written whole, not in hundredths: 7 gives "7..".
  append("(" + std::string(path) + "," + std::to_string(number) + "..)", false);
  return *this;
}

LoggedCommand& LoggedCommand::reference(std::string_view written) {
  // The last comma parts path and number, so the path may hold commas itself. The shortest
  // reference that passes has five characters, like "(a,1)".
  const size_t comma = written.rfind(',');
  bool plain = written.size() >= 5 && written.front() == '(' && written.back() == ')' && comma != std::string_view::npos;
  if (plain) {
    const std::string_view path = written.substr(1, comma - 1);
    const std::string_view number = written.substr(comma + 1, written.size() - comma - 2);
    plain = !path.empty() && !number.empty() && engine::isSafeReferencePath(path) && isLoggableText(path);
    // Digits and dots pass in any arrangement, so both "7.05" and "7.." are accepted.
    for (char c : number)
      if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.')) plain = false;
  }
  if (!plain) {
    ok_ = false;
    return *this;
  }
  append(written, false);
  return *this;
}

LoggedCommand& LoggedCommand::number(int32_t value) {
  append(std::to_string(value), false);
  return *this;
}

LoggedCommand& LoggedCommand::number(double value, const char* format) {
  // The format must take exactly one double; text beyond 63 characters is cut off.
  std::array<char, 64> digits{};
  std::snprintf(digits.data(), digits.size(), format, value);
  append(digits.data(), false);
  return *this;
}

engine::EngineView* findWorkspaceView(const WorkspaceViewList* list, const engine::EngineContext* workspace) {
  if (!list || !workspace) return nullptr;
  for (const auto& entry : *list)
    if (entry && entry->workspace == workspace) return entry->view;
  return nullptr;
}

void markDocumentChanged(WorkspaceViewList* list, const engine::EngineContext* workspace) {
  if (!list) return;
  // Goes on after a match, unlike findWorkspaceView, so every entry of the workspace is marked.
  for (const auto& entry : *list)
    if (entry && entry->workspace == workspace) entry->changed = true;
}

std::string loggedCommandLine(std::string_view command) {
  return "LOGGEOM " + engine::quoteCommandText(command);
}

bool runLoggedCommand(engine::EngineContext* workspace, engine::EngineView* view, const LoggedCommand& command) {
  if (!workspace || !view || !command.ok() || command.command().empty()) return false;
  const std::string line = loggedCommandLine(command.command());
  platform::StatusWord status;
  bool ran = false;
  {
    // The workspace and view are current only for the run; the scope ends before the result is
    // judged.
    engine::CurrentContextScope scope(workspace, view);
    ran = engine::runEngineCommandLine(line, status);
  }
  return ran && status.ok();
}

std::string uniqueLayerName(engine::EngineContext* workspace, const std::string& name) {
  std::string unique = name;
  if (engine::layerNameExists(workspace, unique)) engine::makeUniqueLayerName(workspace, nullptr, unique);
  return unique;
}

// Gives the layer's number when an unlocked one exists. Otherwise -2 means that only a locked one
// was seen, -1 that there is no workspace or no room for another layer, and 0, with checkOnly,
// that a layer could be added. With checkOnly nothing is changed.
int getMateLayer(engine::EngineContext* workspace, engine::EngineView* view, int part, int layerClass,
                 bool checkOnly) {
  if (!workspace) return -1;
  bool sawLocked = false;
  engine::ItemTreeNode* found = engine::findUnlockedLayerOfClass(workspace, part, layerClass, &sawLocked);
  int n = 0;
  if (found) {
    const int layer = engine::layerNumberOfNode(found);
    if (layer > 0) n = layer;
  }
  if (n > 0) {
    if (!checkOnly && view) engine::showSectionInViewFilter(workspace, view, found);
    return n;
  }
  if (sawLocked) return -2;
  if (checkOnly) return engine::layerCount(workspace) >= engine::kMaxLayers ? -1 : 0;
  // The room is tested before a name is made, so a full table is left untouched.
  if (engine::layerCount(workspace) >= engine::kMaxLayers) return -1;
  const char* base = engine::getBuiltinName(kMateLayerNameIndex);
  return engine::addLayer(workspace, view, uniqueLayerName(workspace, base ? base : ""), layerClass, false);
}

}  // namespace fold
