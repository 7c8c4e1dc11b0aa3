/*
 * Takes groups of recorded changes off the undo list, reverses them and parks them on the redo
 * list, from which they are played forward again. Going back, undoCommand sends variable records
 * to undoVariableRecord and command records to undoSectionRecord. Going forward, startRedoGroup
 * must run before nextReplayRecord hands out the records. Record lists turn round on the way:
 * newest first on the undo list, oldest first for replay. The touched box and the parts-changed
 * flag are shared state that undoCommand resets at its start.
 */
#include "engine/undo/undo_replay.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/layers/job_visibility.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_stamps.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/statement.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_state.h"
#include "engine/undo/import_brackets.h"
#include "engine/variables/variable_table.h"
#include "platform/file_unit_io.h"

namespace engine {

namespace {

// Raised when an undo restores a "STDR." variable, and by cancelImport through setUndoFlag. Replay
// passes no partChanged pointer and so leaves it alone.
int partsChangedFlag = 0;

// A void box counts as nothing; without the two tests its limits would enter the minimum and
// maximum.
BoundingBox unionBox(const BoundingBox& a, const BoundingBox& b) {
  if (boxIsVoid(b)) return a;
  if (boxIsVoid(a)) return b;
  return {std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin),
          std::max(a.ymax, b.ymax)};
}

bool engineHasStarted() {
  return engineInitialised() != 0;
}

// Resolves a path from the workspace's root; false (status set) when it fails.
bool resolveFromRoot(EngineContext* workspace, const std::string& path, SectionCursor* out) {
  // The status is local so that the engine status is written only on failure. A path that resolves
  // without an error but leads to no section gives false with no status set.
  platform::StatusWord status;
  resolveSectionPathTo(path.data(), static_cast<int>(path.size()), undoBaseCursor(workspace), out, &status);
  if (!status.isBlank()) {
    engineStatus().statusCode = status;
    return false;
  }
  return out->section != nullptr;
}

void noteTouched(EngineContext* workspace, const SectionCursor& cursor) {
  if (cursor.workspace != nullptr && cursor.workspace != workspace) {
    undoChanges().otherWorkspace = cursor;
    undoChanges().otherWorkspaceSet = true;
  }
}

// The dotted text of a saved variable's name.
std::string nameText(const VariableName& name) { return variableNameText(name); }

// The name of a SECTION copy, up to its first blank.
std::string sectionItemName(const SectionItem* item) {
  std::string name(item->name.data(), item->name.size());
  const size_t blank = name.find(' ');
  if (blank != std::string::npos) name.resize(blank);
  return name;
}

}  // namespace

UndoChanges& undoChanges() {
  static UndoChanges changes;
  return changes;
}

void setUndoFlag(int value) {
  partsChangedFlag = value;
}
int undoPartsChangedFlag() {
  return partsChangedFlag;
}

// The part the path lies in (the workspace itself outside parts) takes the
// time of the change.
static void touchPartOfPath(EngineContext* workspace, const std::string& path) {
  touchPartTime(workspace, workspace->partCount > 0 ? partNumberOfPath(path) : 0);
}

// Deletes the items numbered first to last in the referenced section. With first 10, last 20 and
// items 5, 12, 20 and 25, the loop visits 12 and 20 and stops at 25.
void removeRecordedItems(EngineContext* workspace, uint32_t /*commandCode*/, UndoItemRef* reference,
                         bool keepCopies) {
  SectionCursor cursor;
  if (!resolveFromRoot(workspace, reference->sectionPath, &cursor)) return;
  noteTouched(workspace, cursor);
  ItemTreeNode* section = cursor.section;
  // The copies must be taken before the loop deletes the originals; they are what a later redo
  // puts back.
  if (keepCopies) copyItemRangeToRef(section, reference->first, reference->last, true, &reference->copies);
  for (int16_t n = itemNumberAtOrAfter(section, reference->first);
       n != kNoItemNumber && n <= reference->last;) {
    // Read while item n still exists, since the walk goes on from n.
    const int16_t next = nextItemNumber(section, n);
    if (const SectionEntry entry = findEntry(section, n)) {
      undoChanges().box = unionBox(undoChanges().box, entryBox(entry));
      deleteItemByNumber(section, n);
    }
    // A failed delete must not stop the caller, whose loop over the references runs only while the
    // status is blank.
    clearStatus(engineStatus());
    n = next;
  }
  touchPartOfPath(workspace, reference->sectionPath);
}

// Puts the copies back into their section. They form one flat list in which a Section item opens a
// level and an End item closes it: Section A, item 5, End, item 7 puts 5 into A and 7 beside A. If
// the section can be neither found nor made again, the copies stay with the reference.
void restoreOldItems(EngineContext* workspace, UndoItemRef* reference) {
  SectionCursor cursor;
  if (!resolveFromRoot(workspace, reference->sectionPath, &cursor)) {
    // The section went meanwhile: make it again in its parent, when the
    // parent is still there and its number is free.
    clearStatus(engineStatus());
    const std::string& path = reference->sectionPath;
    // For ":A:B" the cut is at 2, giving parent ":A" and name "B"; for ":A" it is at 0 and the
    // parent is the root. A path without a colon is not made again.
    const size_t cut = path.find_last_of(':');
    SectionCursor parent;
    const std::string parentPath = cut == 0 ? std::string(":") : path.substr(0, cut);
    if (cut != std::string::npos && resolveFromRoot(workspace, parentPath, &parent) &&
        !hasEntry(parent.section, reference->sectionNumber)) {
      const std::string name = path.substr(cut + 1);
      SectionItem* item = newNamedSectionItem(name.c_str(), reference->sectionNumber);
      if (item != nullptr) addItemToSection(item, parent.section, nullptr);
      resolveFromRoot(workspace, path, &cursor);
    }
    if (!engineStatus().statusCode.isBlank() || cursor.section == nullptr) {
      clearStatus(engineStatus());
      return;
    }
  }
  noteTouched(workspace, cursor);
  std::vector<ItemTreeNode*> sections{cursor.section};
  Item* copies = reference->copies;
  // Detached first, because from here on the items are handed to the section tree or freed, and
  // the reference must not lead to them any more.
  reference->copies = nullptr;
  while (copies != nullptr) {
    Item* item = copies;
    copies = item->next;
    item->next = nullptr;
    ItemTreeNode* current = sections.back();
    if (item->kind == ItemKind::End) {
      // The bottom entry is not popped, so an End without its Section cannot empty the stack that
      // back() reads.
      if (sections.size() > 1) sections.pop_back();
      freeItem(&item);
      continue;
    }
    ItemTreeNode* node = nullptr;
    if (item->kind == ItemKind::Section) {
      SectionItem* copy = asSection(item);
      ItemTreeNode* existing = sections.size() == 1
                                   ? lookupSection(workspace, current, sectionItemName(copy).c_str())
                                   : findSectionNode(current, item->number);
      if (existing != nullptr && existing->record != nullptr) {
        // A section that is still there keeps its contents and takes just the class code, read
        // before the copy is freed. The items that follow are then merged into it.
        existing->record->sectionClass = copy->typeCode;
        freeItem(&item);
        node = existing;
      } else {
        addItemToSection(item, current, &node);
      }
      // When no node came back the current section is pushed again, so that the End of this
      // section still pops an entry of its own.
      sections.push_back(node != nullptr ? node : current);
      if (node != nullptr) undoChanges().box = unionBox(undoChanges().box, node->box);
    } else {
      if (hasEntry(current, item->number)) deleteItemByNumber(current, item->number);
      addItemToSection(item, current, &node);
      // The item's own box: its leaf may hold others.
      if (node != nullptr) {
        const BoundingBox own = leafCount(node) == 1 ? node->box : entryBox(SectionEntry{item, nullptr});
        undoChanges().box = unionBox(undoChanges().box, own);
      }
    }
    clearStatus(engineStatus());
  }
  touchPartOfPath(workspace, reference->sectionPath);
}

// A part's restored "STDR.P<n>." variable is read again from the store: its
// cached type and deleted flag are dropped.
static void forgetPartCaches(EngineContext* workspace, const std::string& dotted) {
  // "STDR.P12.X" gives part 12, with k at the second dot; "STDR.PX" has no digit and "STDR.P12" no
  // dot after it, and both change nothing. Digits are no longer added once the number is past
  // kMaxPartNumber, so a long row of them cannot overflow.
  if (dotted.rfind("STDR.P", 0) != 0) return;
  int part = 0;
  size_t k = 6;
  for (; k < dotted.size() && dotted[k] >= '0' && dotted[k] <= '9' && part <= kMaxPartNumber; ++k)
    part = part * 10 + (dotted[k] - '0');
  if (k == 6 || k >= dotted.size() || dotted[k] != '.' || part < 1 || part > kMaxPartNumber) return;
  workspace->parts[static_cast<size_t>(part)].typeCache = -1;
  workspace->parts[static_cast<size_t>(part)].deletedCache = -1;
}

// Exchanges the saved value with the current one, so the same call serves undo and redo. With 5
// saved and 8 in the store, undo leaves 5 in the store and 8 in the record, and replay turns them
// round again.
void undoVariableRecord(EngineContext* workspace, UndoGroup* /*group*/, UndoRecord* record,
                        bool* partChanged) {
  VariableStore& store = workspace->variables.store;
  const std::string dotted = nameText(record->name);
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupVariableCell(&store, engineStatus().statusCode, record->name, 0, block, position, cell);
  clearStatus(engineStatus());
  if (cell == 0) {
    createVariablePath(&store, engineStatus().statusCode, record->name);
    clearStatus(engineStatus());
    lookupVariableCell(&store, engineStatus().statusCode, record->name, 0, block, position, cell);
    clearStatus(engineStatus());
  }
  writeUndoTrace((cell != 0 ? "!undo variable " : "!error undo variable ") + dotted);
  VariableCell* value = cell != 0 ? cellAt(store, cell) : nullptr;
  if (value == nullptr) return;
  if (dotted.rfind("TYPES.", 0) == 0) workspace->lineTypes.clear();
  if (record->saved.kind == kTextVariable) {
    std::swap(value->text, record->saved.text);
  } else if (record->saved.kind == kGroupVariable) {
    std::swap(value->members, record->saved.group);
  } else {
    std::swap(value->number, record->saved.number);
  }
  // Replay calls with a null partChanged, and then neither flag is touched.
  if (dotted.rfind("STDR.", 0) == 0 && partChanged != nullptr) {
    *partChanged = true;
    partsChangedFlag = 1;
  }
  forgetPartCaches(workspace, dotted);
  // The part count follows a restored "STDR.NPARTS", the sheet count
  // ("STDR.NSHEET") every restored part variable.
  if (dotted == "STDR.NPARTS") {
    int current = 0;
    // Must be refreshed before the sheet count below, which depends on a part count above 0.
    workspace->partCount = std::max(readPartCount(workspace, current), 0);
  }
  if (dotted.rfind("STDR.", 0) == 0 && workspace->partCount > 0) countLayoutParts(workspace);
  if (const SizeRestoredHook sizeRestored = servicesOf(workspace).sizeRestored;
      sizeRestored != nullptr && (dotted == "DSIZE" || dotted == "TSIZE"))
    sizeRestored(workspace, dotted == "DSIZE");
}


void undoLayerClassRecord(EngineContext* workspace, const UndoRecord* record, const UndoItemRef* oldItems,
                          bool hide) {
  int16_t layerClass = kHiddenLayerClass;
  if (hide) {
    // The search ignores case. In "HIDELAYER 2 CLASS 5" the number is read just behind the five
    // letters of CLASS, giving 5; a missing number reads as 0 and fails the range test.
    const std::string upper = upperCased(record->commandText);
    const size_t at = upper.find("CLASS");
    if (at == std::string::npos) return;
    const int value = std::atoi(upper.c_str() + at + 5);
    if (value < 1 || value > kHiddenLayerClass) return;
    layerClass = static_cast<int16_t>(value);
  }
  if (oldItems == nullptr) return;
  SectionCursor cursor;
  if (!resolveFromRoot(workspace, oldItems->sectionPath, &cursor) || cursor.section->record == nullptr) {
    clearStatus(engineStatus());
    return;
  }
  cursor.section->record->sectionClass = layerClass;
  leaveHiddenCurrentLayer(workspace);
}

// Undoes or re-applies one command record. Records with text are redone by running the text, so
// their item lists are freed here. For records without text the two lists change places and the
// view as it was goes into the record, so that a second call reverses the first.
int undoSectionRecord(EngineContext* workspace, UndoGroup* group, UndoRecord* record, bool forced) {
  EngineView* view = currentView();
  const SectionCursor base = undoBaseCursor(workspace);
  UndoItemRef* oldItems = record->oldItems;
  record->oldItems = nullptr;
  undoChanges().box = unionBox(undoChanges().box, record->box);

  // A record without text is redone from its copies: keep the view state it
  // leaves behind for that.
  std::string capturedPath;
  int16_t capturedNumber = 0;
  int16_t capturedStep = 0;
  Point2D capturedPoint;
  float capturedAngle = 0.0f;
  float capturedLength = 0.0f;
  if (!record->hasText && view != nullptr) {
    relativeSectionPath(view->targetCursor, base, &capturedPath);
    capturedNumber = view->viewItemNumber;
    capturedStep = view->viewNumberStep;
    capturedPoint = view->currentPoint;
    capturedAngle = view->currentAngle;
    capturedLength = view->currentDistance;
  }

  const bool keep = !record->hasText;
  UndoItemRef* newItems = record->newItems;
  record->newItems = nullptr;
  // New items go before old ones come back. If an item 12 was replaced by another item 12,
  // restoring first would put the old one into the range that is then deleted.
  for (UndoItemRef* ref = newItems; ref != nullptr && engineStatus().statusCode.isBlank(); ref = ref->next)
    removeRecordedItems(workspace, record->commandCode, ref, keep);
  // An error from one of the references would otherwise keep the old items from being put back.
  clearStatus(engineStatus());
  if (record->commandCode == kUndoHideLayerCode || record->commandCode == kUndoShowLayerCode)
    undoLayerClassRecord(workspace, record, oldItems, record->commandCode == kUndoHideLayerCode);
  for (UndoItemRef* ref = oldItems; ref != nullptr && engineStatus().statusCode.isBlank(); ref = ref->next)
    restoreOldItems(workspace, ref);
  if (!keep) {
    freeUndoItemRefs(workspace, &newItems);
    freeUndoItemRefs(workspace, &oldItems);
  }

  if (view != nullptr) {
    if (record->hasSectionPath) {
      platform::StatusWord status;
      SectionCursor target;
      resolveSectionPathTo(record->sectionPath.data(), static_cast<int>(record->sectionPath.size()), base,
                           &target, &status);
      if (status.isBlank()) {
        view->targetCursor = target;
        writeUndoTrace("!undo section " + record->sectionPath);
      } else {
        engineStatus().statusCode = status;
        writeUndoTrace("!undo section " + record->sectionPath + "error");
      }
    } else {
      view->targetCursor = base;
      writeUndoTrace("!undo section :");
    }
    if (record->viewNumber >= 1 && record->viewNumber <= kLastItemNumber) {
      view->viewItemNumber = record->viewNumber;
      view->viewNumberStep = record->viewStep;
      view->currentPoint = {record->pointX, record->pointY};
      view->currentAngle = record->angle;
      view->currentDistance = record->length;
    }
  }
  record->hasSectionPath = false;
  record->sectionPath.clear();
  // The kept lists swap roles: what was deleted now holds copies to put back.
  record->oldItems = keep ? newItems : nullptr;
  record->newItems = keep ? oldItems : nullptr;
  // Commands that left item groups marked: the marks go.
  switch (record->commandCode) {
    case kUndoCopyCode:
    case kUndoDuplicateCode:
    case kUndoSideCode:
    case kUndoTransformCode:
    case kUndoTransformPartsCode: clearWorkspaceMarks(workspace); break;
    default: break;
  }
  // Undoing EMPTYPART on a layout part hides its job; the part's box is
  // redrawn.
  if (record->commandCode == kUndoEmptyPartCode && record->hasText) {
    BoundingBox partBox = emptyBox();
    undoEmptyPart(workspace, view, record->commandText, &partBox);
    if (!boxIsVoid(partBox)) undoChanges().box = unionBox(undoChanges().box, partBox);
  }

  if (record->commandCode == kBeginImportCode || record->commandCode == kEndImportCode) {
    // A result above 0 means the import has to go as a whole. The record gets no captured view
    // state then, since undoCommand puts it back on the undo list.
    if (undoImportRecord(workspace, group, record, false, forced) > 0) {
      record->hasSectionPath = false;
      record->sectionPath.clear();
      return 1;
    }
  }

  if (!record->hasText) {
    record->hasSectionPath = !capturedPath.empty();
    record->sectionPath = capturedPath;
    // The captured view replaces the one just restored, so the next call on this record returns to
    // it. With kUndoKeepViewState the record keeps its own values.
    if (record->viewNumber != kUndoKeepViewState) {
      if (view != nullptr) {
        record->viewNumber = capturedNumber;
        record->viewStep = capturedStep;
        record->pointX = capturedPoint.x;
        record->pointY = capturedPoint.y;
        record->angle = capturedAngle;
        record->length = capturedLength;
      } else {
        record->viewNumber = kUndoNoView;
      }
    }
  }
  return 0;
}

int undoCommand(EngineContext* workspace, bool continueStep, bool forced) {
  UndoState& st = workspace->undo;
  if (st.undoList == nullptr) return 0;
  if (!forced && !importUndoAllowed(workspace)) return 0;
  undoChanges() = UndoChanges{};
  partsChangedFlag = 0;
  bool commandStepUndone = false;
  bool partChanged = false;
  int drawingSizeRecords = 0;
  int cancel = 0;
  while (st.undoList != nullptr) {
    UndoGroup* group = st.undoList;
    if (st.undoOn != 0 && group->journalOnly != nullptr) {
      // Journal-only records go to the end of the next older group. They cannot travel with their
      // group to the redo list, because startRedoGroup frees them there. With no older group left
      // they are journalled and freed at once.
      if (UndoGroup* older = group->next) {
        UndoRecord** tail = &older->journalOnly;
        while (*tail != nullptr) tail = &(*tail)->next;
        *tail = group->journalOnly;
      } else {
        journalAndFreeRecords(workspace, &group->journalOnly);
      }
      group->journalOnly = nullptr;
    }
    // The group's records are the ones still to be undone, so that an import
    // record finds the BEGINIMP that opened it among them.
    UndoRecord* kept = nullptr;
    bool anyKept = false;
    while (group->records != nullptr) {
      // Taken from the front and pushed on the front of kept, the records C, B, A end up as A, B,
      // C, the order in which redo has to run them.
      UndoRecord* record = group->records;
      group->records = record->next;
      record->next = nullptr;
      bool isDrawingSize = false;
      if (record->savedVariable != 0) {
        undoVariableRecord(workspace, group, record, &partChanged);
      } else if (record->viewNumber > 0) {
        // An unforced DSIZE is undone but does not by itself count as a step, so the loop may go
        // on to older groups.
        if (!forced && record->commandCode == kUndoDrawingSizeCode) {
          isDrawingSize = true;
          ++drawingSizeRecords;
        } else {
          commandStepUndone = true;
        }
        // In mode 3 the text is dropped before the record is undone, which makes undoSectionRecord
        // keep copies of the items for redo.
        if (workspace->mode == 3 && record->commandCode != kUndoOldVarCode) {
          record->hasText = false;
          record->commandText.clear();
        }
        if (undoSectionRecord(workspace, group, record, forced) > 0) cancel = 1;
      }
      // Freed records are not replayed. A saved variable is kept if its code is kUndoOldVarCode,
      // if the engine has not started, or once a "STDR." variable was restored in this call. Of
      // several unforced DSIZE records in one call the first is kept.
      const bool freeIt = (record->savedVariable != 0 && record->commandCode != kUndoOldVarCode &&
                           engineHasStarted() && !partChanged) ||
                          (isDrawingSize && drawingSizeRecords > 1);
      if (freeIt) {
        freeUndoRecord(workspace, record);
      } else {
        record->next = kept;
        kept = record;
        anyKept = true;
      }
      if (cancel != 0) break;
    }
    if (cancel != 0) {
      // The group stays for cancelImport, which frees it with the import.
      while (kept != nullptr) {
        UndoRecord* record = kept;
        kept = record->next;
        record->next = group->records;
        group->records = record;
      }
      break;
    }
    st.undoList = group->next;
    st.undoCount -= 1;
    if (st.compactionMark == group) st.compactionMark = group->next;
    if (!anyKept && continueStep) {
      freeUndoGroup(group);
    } else {
      group->records = kept;
      group->next = st.redoList;
      group->previous = nullptr;
      st.redoList = group;
      st.redoCount += 1;
    }
    if (commandStepUndone || !continueStep) break;
  }
  // What the undo deleted or put back is redrawn with the view's region.
  if (EngineView* view = currentView(); view != nullptr && view->changeRegion != nullptr && engineHasStarted()) {
    ViewChangeRegion& region = *view->changeRegion;
    if (region.full == 0 && !boxIsVoid(undoChanges().box)) region.boxes.insert(region.boxes.begin(), undoChanges().box);
  }
  clearStatus(engineStatus());
  return cancel;
}

// Moves the records to replayRecords and makes the emptied group the newest on the undo list. It
// has to be there before anything is run, because nextReplayRecord fills the newest group again
// record by record.
bool startRedoGroup(EngineContext* workspace, bool recording) {
  UndoState& st = workspace->undo;
  UndoGroup* group = st.redoList;
  if (group == nullptr) {
    st.redoCount = 0;
    st.replayPending = 0;
    return false;
  }
  st.redoList = group->next;
  st.redoCount -= 1;
  st.replayRecords = group->records;
  group->records = nullptr;
  st.replayPending = st.replayRecords != nullptr ? 1 : 0;
  st.lastOldReference = nullptr;
  st.lastNewReference = nullptr;
  st.lastReferenceSection = nullptr;
  st.lastReferenceKind = 1;
  st.nextExpectedNumber = 0;
  freeUndoRecordList(workspace, &group->journalOnly);
  group->next = st.undoList;
  group->previous = nullptr;
  st.undoList = group;
  st.undoCount += 1;
  st.groupOpen = 1;
  st.recording = recording ? 1 : 0;
  return true;
}

// Applies variable records and records without text on the spot and stops at the first one the
// command reader has to run. For a variable, a textless record and a command, one call deals with
// the first two and returns with run 1 at the third.
void nextReplayRecord(EngineContext* workspace, int* run) {
  UndoState& st = workspace->undo;
  *run = 0;
  while (st.replayRecords != nullptr) {
    UndoRecord* record = st.replayRecords;
    st.replayRecords = record->next;
    const uint8_t remaining = st.replayRecords != nullptr ? 1 : 0;
    st.replayPending = remaining;
    st.groupOpen = remaining;
    UndoGroup* newest = st.undoList;
    if (newest != nullptr) {
      // Pushed on the front, so that A, B, C from the replay list stand newest first in the group
      // again.
      record->next = newest->records;
      newest->records = record;
    } else {
      record->next = nullptr;
    }
    if (record->savedVariable != 0) {
      undoVariableRecord(workspace, nullptr, record, nullptr);
      continue;
    }
    if (record->hasText && (record->viewNumber != 0 || engineHasStarted())) {
      ParserState& p = parserState();
      setCommandLine(record->commandText);
      scanCommandWord(p);
      lookupCommandWord(p, engineStatus().statusCode);
      clearStatus(engineStatus());
      st.lastOldReference = nullptr;
      st.lastNewReference = nullptr;
      st.lastReferenceSection = nullptr;
      st.lastReferenceKind = 1;
      st.recording = 1;
      // Taken before setUndoSection gets the record and written back for import records, whose box
      // endImportCommand worked out from the parts.
      const BoundingBox importBox = record->box;
      setUndoSection(workspace, record);
      record->commandCode = static_cast<uint32_t>(p.commandCode);
      if (record->commandCode == kBeginImportCode || record->commandCode == kEndImportCode) {
        record->box = importBox;
        undoImportRecord(workspace, newest, record, true, false);
      }
      *run = 1;
      return;
    }
    if (!record->hasText) undoSectionRecord(workspace, newest, record, false);
  }
  st.replayPending = 0;
  st.groupOpen = 0;
}

// Marks the newest group complete and frees the item references and section paths of its command
// records. The loop ends before the last record of the list, the oldest: of C, B, A the records C
// and B are stripped. Saved variables keep their values.
void compactUndoGroup(EngineContext* workspace) {
  UndoGroup* group = workspace->undo.undoList;
  if (group == nullptr) return;
  group->complete = 1;
  for (UndoRecord* r = group->records; r != nullptr && r->next != nullptr; r = r->next) {
    if (r->savedVariable != 0) continue;
    freeUndoItemRefs(workspace, &r->newItems);
    freeUndoItemRefs(workspace, &r->oldItems);
    r->hasSectionPath = false;
    r->sectionPath.clear();
  }
}

}  // namespace engine
