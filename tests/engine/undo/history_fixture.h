#pragma once
// The fixture of the history tests: the sample design loaded with an empty
// undo history, steps made of recorded command texts, and the history read
// back one string a step, oldest first.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parser/keywords.h"
#include "engine/undo/history_walk.h"
#include "engine/undo/undo_records.h"
#include "tests/engine/item_commands/item_fixture.h"

namespace engine {

inline uint32_t codeOfText(std::string_view text) {
  std::string word(text.substr(0, text.find(' ')));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return static_cast<uint32_t>(lookupCommandVerb(word));
}

class HistoryTest : public ItemCommandTest {
 protected:
  void SetUp() override {
    ItemCommandTest::SetUp();
    load(sample());
    clearUndoHistory(&workspace);
  }
  // One step holding the commands, oldest first.
  UndoGroup* step(std::initializer_list<const char*> texts) {
    pushUndoGroup(&workspace);
    for (const char* text : texts) newStoredUndoRecord(&workspace, text, codeOfText(text));
    workspace.undo.groupOpen = 0;
    return workspace.undo.undoList;
  }
  // The commands of every step in the order they ran, one string a step.
  std::vector<std::string> history() {
    std::vector<std::string> out;
    linkUndoGroupsBackward(&workspace);
    UndoGroup* g = workspace.undo.undoList;
    while (g && g->next) g = g->next;
    for (; g; g = g->previous) {
      std::vector<std::string> texts;
      for (UndoRecord* r = g->records; r; r = r->next) texts.insert(texts.begin(), r->commandText);
      std::string s;
      for (const std::string& t : texts) s += (s.empty() ? "" : " | ") + t;
      out.push_back(s);
    }
    return out;
  }
  void keepLayer(const char* name, int16_t cls = kKeptLayerClass) { child(name, workspace.root)->record->sectionClass = cls; }
};

}  // namespace engine
