/*
 * Works out which rubber piece an edit touches, either by cutting a path out of the command text
 * or by comparing the section paths of three item lists. Both ways first empty the path they hand
 * back, fill it once a piece is named, and then look it up from the workspace root. So a null
 * result with a path filled in means that a piece was named but not reached.
 */
#include "engine/diemaking/rubber_edit_target.h"

#include <algorithm>
#include <cstdio>

#include "engine/context/workspace.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"

namespace engine {
namespace {

constexpr std::string_view kRubberPrefix = ":RUBBER:RT";
constexpr size_t kPathLimit = 4095;

ItemTreeNode* pieceAt(EngineContext* workspace, const std::string& path) {
  if (!workspace || !workspace->root || path.empty()) return nullptr;
  return lookupSection(workspace, workspace->root, path.c_str());
}

// The type, piece and group numbers of ":RUBBER:RT%d:R%dN%d" and where
// they end; false when the path does not read so.
bool readPiecePath(const std::string& path, int* type, int* piece, int* group, size_t* end) {
  int consumed = 0;
  // %n is not counted in the result, so 3 means that all the numbers were read. For
  // ":RUBBER:RT2:R5N3A" they are 2, 5 and 3, and end is 16, the index of the "A".
  if (std::sscanf(path.c_str(), ":RUBBER:RT%d:R%dN%d%n", type, piece, group, &consumed) != 3) return false;
  *end = static_cast<size_t>(consumed);
  return true;
}

}  // namespace

ItemTreeNode* commandRubberPiece(EngineContext* workspace, std::string_view commandText, std::string_view word,
                                 std::string* path) {
  path->clear();
  if (commandText.size() > kPathLimit) commandText = commandText.substr(0, kPathLimit);
  const size_t at = commandText.find(std::string(word) + " ");
  if (at == std::string_view::npos) return nullptr;
  const size_t open = commandText.find(std::string("(") + std::string(kRubberPrefix), at + word.size() + 1);
  if (open == std::string_view::npos) return nullptr;
  const size_t comma = commandText.find(',', open + 1);
  if (comma == std::string_view::npos) return nullptr;
  std::string text(commandText.substr(open + 1, comma - open - 1));
  // A piece path has three colons; a fourth starts a level below the piece, and only the last
  // level is taken off.
  if (std::count(text.begin(), text.end(), ':') > 3) text.erase(text.rfind(':'));
  *path = text;
  return pieceAt(workspace, text);
}

ItemTreeNode* lassoRubberPiece(EngineContext* workspace, const ItemListEntry* first, const ItemListEntry* second,
                               const ItemListEntry* third, std::string* path) {
  path->clear();
  bool found = false;
  int type = 0, piece = 0;
  for (const ItemListEntry* list : {first, second, third})
    for (const ItemListEntry* e = list; e != nullptr; e = e->next) {
      std::string text;
      cursorPathText(e->cursor, &text);
      if (text.size() > kPathLimit) text.resize(kPathLimit);
      // Entries outside the rubber are passed over, so a mixed selection can still name a piece.
      if (text.compare(0, kRubberPrefix.size(), kRubberPrefix) != 0) continue;
      int t = 0, g = 0, n = 0;  // type, piece, group
      size_t end = 0;
      if (!readPiecePath(text, &t, &g, &n, &end)) {
        path->clear();
        return nullptr;
      }
      // The first rubber entry settles type, piece and path; later ones may differ in group number
      // or letter without being refused.
      if (!found) {
        found = true;
        type = t;
        piece = g;
        *path = text.substr(0, end);
        if (end < text.size() && text[end] >= 'A' && text[end] <= 'Z') *path += text[end];
      } else if (t != type || g != piece) {
        path->clear();
        return nullptr;
      }
    }
  return found ? pieceAt(workspace, *path) : nullptr;
}

}  // namespace engine
