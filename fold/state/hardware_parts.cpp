/*
 * Lists hardware designs as parts of a canvas and keeps their copy counts in step with the mates
 * that use them. A file is first opened to prove it is hardware, then an existing part is reused
 * or a new one is filled through the workspace's "STDR.P<n>." variables. The file name stored
 * there links the two halves: counting reads it back and compares it with the file name of each
 * mate. A count request below 1 falls back on that counting, and a part with no pieces left is
 * deleted.
 */
#include "fold/state/hardware_parts.h"

#include <array>
#include <string>

#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/layers/part_stamps.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/empty_parts.h"
#include "fold/hardware/hardware_mates.h"
#include "fold/hardware/logged_commands.h"
#include "fold/state/hardware_loader.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;

// The refusal code kHardwarePartsFull is 251, one above this limit and positive, so callers must
// test for it apart from a real part number.
constexpr int kMostParts = 250;

// For part 3 and "FNAME$" this gives "STDR.P3.FNAME$".
std::string partVariable(int n, const char* suffix) { return "STDR.P" + std::to_string(n) + "." + suffix; }

void setNumber(EngineContext* workspace, const std::string& name, float value) {
  platform::StatusWord status;
  (void)engine::setNumberVariable(&workspace->variables.store, status, name, value);
}

void setText(EngineContext* workspace, const std::string& name, const std::string& value) {
  platform::StatusWord status;
  (void)engine::setStringVariable(&workspace->variables.store, status, name, value);
}

// The status and return code are dropped, so callers judge by the text alone; countHardwarePieces
// takes an empty one as a part without a file.
std::string textOf(EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  std::string value;
  (void)engine::getStringVariableStd(&workspace->variables.store, status, name, value);
  return value;
}

// Whether the file opens as a hardware workspace (it is released at once).
bool isHardwareFile(EngineContext* workspace, const std::string& fileName) {
  EngineContext* opened = nullptr;
  engine::Point3D a;
  engine::Point3D b;
  const int result = openHardwareWorkspace(*workspace->services, fileName.c_str(), &opened, &a, &b);
  // The pointer is tested, not the result, so a workspace handed out is released whatever the code
  // says.
  if (opened) {
    engine::releaseWorkspace(opened);
    delete opened;
  }
  // A plain truth test would not do: kNoHardwareDesign is 2 and would let in files without a
  // hardware type.
  return result == kHardwareLoaded;
}

// Whether the section holds a sub-section of that name directly.
bool hasChildSection(engine::ItemTreeNode* section, const std::string& name) {
  bool found = false;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (!entry.section || !entry.section->record) return true;
    std::string own(entry.section->record->name.data(), engine::kSectionNameLength);
    // The record's name has a fixed length, so trailing blanks and NULs are cut before comparing.
    // The explicit length 2 keeps the NUL in the set, and a name of padding only becomes empty
    // because npos + 1 is 0.
    own.erase(own.find_last_not_of(std::string(" \0", 2)) + 1);
    found = own == name;
    return !found;
  });
  return found;
}

}  // namespace

int addHardwarePart(EngineContext* workspace, engine::EngineView* view, const std::string& name,
                    const std::string& fileName, const std::string& description, const std::string& proxy,
                    int copies, bool* added) {
  if (added) *added = false;
  if (!workspace || !view || name.empty() || fileName.empty() || workspace->partCount <= 0) return -1;
  if (!isHardwareFile(workspace, fileName)) return -1;
  int part = engine::findPartByFileName(workspace, fileName, name, 0, nullptr);
  if (part < 1) {
    if (workspace->partCount >= kMostParts) return kHardwarePartsFull;
    const int current = engine::getCurrentPart(workspace);
    engine::PartFileNamePattern pattern;
    pattern.useName = true;
    part = engine::addEmptyPart(workspace, view, false, 0, engine::kPartTypeHardware, pattern, 0, false);
    // A part that could not be made is reported with the same code as a full canvas.
    if (part < 1) return kHardwarePartsFull;
    // The number was read before addEmptyPart, so the user's current part stands again even if
    // making the part moved it.
    if (current > 0) (void)engine::setCurrentPartNumber(workspace, current);
    (void)engine::setPartName(workspace, part, name);
    setText(workspace, partVariable(part, "FNAME$"), fileName);
    setNumber(workspace, partVariable(part, "DOCREF"), 1.0f);
    setNumber(workspace, partVariable(part, "PARIMP"), 0.0f);
    (void)engine::setPartReadOnly(workspace, part, true);
    (void)engine::setPartHardwareDescription(workspace, part, description);
    if (!proxy.empty())
      (void)engine::setPartHardwareProxy(workspace, part, proxy, -1);
    else
      setNumber(workspace, partVariable(part, "HPDN"), -1.0f);
    engine::touchPartTime(workspace, part);
    if (added) *added = true;
    if (copies < 1) copies = 1;
  }
  // An existing part reached with copies 0 keeps its count. syncHardwareParts relies on this and
  // writes the counted pieces itself.
  if (copies > 0) engine::setPartCopyCount(workspace, part, copies);
  return part;
}

bool setHardwareCopies(EngineContext* workspace, engine::EngineView* view, int part, int count) {
  if (!workspace || part < 1) return false;
  if (count > 0 && count == engine::getPartCopyCount(workspace, part)) return false;
  // The counted pieces are not compared with the old count again: a part with 4 copies and 4
  // pieces, called with 0, is written again and the result is true.
  if (count < 1) {
    const int pieces = countHardwarePieces(workspace, part);
    if (pieces >= 1) count = pieces;
  }
  if (count < 1) {
    // The part's own section in the last layer that has one.
    std::string path;
    const std::string own = "P" + std::to_string(part);
    // The loop does not stop at a hit, so a higher layer replaces the path of a lower one. For
    // part 7 the path is the layer's name followed by ":P7".
    for (int layer = 0; layer <= engine::layerCount(workspace); ++layer) {
      engine::ItemTreeNode* section = engine::findLayerWorkSection(workspace, layer);
      if (!section) continue;
      std::array<char, 16> name{};
      engine::layerPathName(layer, name.data());
      if (hasChildSection(section, own)) path = std::string(name.data()) + ":" + own;
    }
    engine::setPartDeleted(workspace, part, true);
    if (!path.empty()) {
      LoggedCommand remove;
      remove.syntax("DELETE").referenceFrom(path, 1).syntax("GROUP");
      (void)runLoggedCommand(workspace, view, remove);
    }
    return true;
  }
  // This must run before the new count is set, or the number kept for undo would be the new one.
  LoggedCommand keep;
  keep.syntax("OLDVAR").syntax(partVariable(part, "NCOPY"));
  (void)runLoggedCommand(workspace, view, keep);
  engine::setPartCopyCount(workspace, part, count);
  if (view) engine::addPartRedrawBox(workspace, view, part);
  return true;
}

int countHardwarePieces(EngineContext* workspace, int part) {
  if (!workspace || part < 1 || engine::getPartType(workspace, part) != engine::kPartTypeHardware) return 0;
  const std::string fileName = textOf(workspace, partVariable(part, "FNAME$"));
  if (fileName.empty()) return 0;
  int pieces = 0;
  forEachHardwareMate(workspace, 0, true, [&](const HardwareMateVisit& mate) {
    if (mate.fileName != fileName) return;
    // A mask "1011" adds 3 pieces; an empty mask on a part with 5 copies adds 5.
    if (mate.mask.empty()) {
      pieces += engine::getPartCopyCount(workspace, mate.part);
      return;
    }
    for (char c : mate.mask) pieces += c == '1' ? 1 : 0;
  });
  return pieces;
}

}  // namespace fold
