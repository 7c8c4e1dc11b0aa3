/*
 * Keeps colours as named variables in the workspace's store and moves them between there and plain
 * MergeColourEntry values. Reading and writing share colourGroup, kInkMembers and inkField, and
 * the last two must keep the same ink order. A colour counts as present when its four percentages
 * can be read, which is also how readColourEntries finds the end of the table.
 */
#include "engine/drawing/colour_table.h"

#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr const char* kInkMembers[4] = {"CYAN", "MAGNTA", "YELLOW", "BLACK"};

std::string colourGroup(int n) { return "TYPES.C" + std::to_string(n) + "."; }

double* inkField(InkPercent& inks, int i) {
  double* fields[4] = {&inks.cyan, &inks.magenta, &inks.yellow, &inks.black};
  return fields[i];
}

}  // namespace

bool getCmykColour(EngineContext* workspace, int n, InkPercent& inks, platform::StatusWord& status,
                   std::string* name) {
  if (!workspace) return false;
  VariableWorkspace* vars = &workspace->variables.store;
  const std::string group = colourGroup(n);
  bool complete = true;
  // The loop stops at the first missing percentage, so on failure inks can be partly overwritten.
  for (int i = 0; i < 4 && complete; ++i) {
    float v = 0.0f;
    complete = getNumberVariable(vars, status, group + kInkMembers[i], v) == 1;
    *inkField(inks, i) = v;
  }
  if (complete && name) {
    name->clear();
    getStringVariableStd(vars, status, group + "NAME$", *name);
    if (name->size() > size_t(kColourNameLength - 1)) name->resize(kColourNameLength - 1);
  }
  // The failed read that ends a table would otherwise leave a code that makes later reads with
  // this status word fail.
  status.clear();
  return complete;
}

int readColourEntries(EngineContext* workspace, std::vector<MergeColourEntry>& entries, platform::StatusWord& status,
                      int limit) {
  int read = 0;
  // The limit includes entries already in the vector, while numbering starts at 1 each time. With
  // colours 1, 2 and 4 stored, two are read.
  for (int n = 1; int(entries.size()) < limit; ++n) {
    MergeColourEntry entry;
    if (!getCmykColour(workspace, n, entry.inks, status, &entry.name)) break;
    entries.push_back(std::move(entry));
    ++read;
  }
  return read;
}

void storeColourVariables(EngineContext* workspace, int n, const MergeColourEntry& entry,
                          platform::StatusWord& status) {
  if (!workspace) return;
  ensureTypesGroup(workspace, status);
  VariableWorkspace* vars = &workspace->variables.store;
  const std::string group = colourGroup(n);
  defineVariable(vars, status, group);
  InkPercent inks = entry.inks;
  for (int i = 0; i < 4; ++i) {
    defineVariable(vars, status, group + kInkMembers[i]);
    setNumberVariable(vars, status, group + kInkMembers[i], float(*inkField(inks, i)));
  }
  const std::string& name = entry.name;
  if (name.empty() || name[0] == '\0' || name[0] == ' ') {
    deleteVariable(vars, status, group + "NAME$");
  } else {
    std::string text = name.substr(0, kColourNameLength);
    // Only a name that fills or exceeds 20 characters loses trailing blanks here; a shorter one
    // keeps them.
    if (text.size() == size_t(kColourNameLength)) text.erase(text.find_last_not_of(' ') + 1);
    defineVariable(vars, status, group + "NAME$");
    setStringVariable(vars, status, group + "NAME$", text);
  }
}

}  // namespace engine
