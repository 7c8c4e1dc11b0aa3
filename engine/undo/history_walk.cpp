/*
 * Edits recorded undo commands and hands them out oldest first. prepareHistoryWalk must run before
 * nextHistoryRecord: it prunes, sets the links to newer groups and places the cursor, which
 * nextHistoryRecord then moves on. Pruning picks a scanner by a command's first word; the scanners
 * count removed and kept references, and those counts decide whether the record is dropped. They
 * search an upper-cased copy while blanking the original, so offsets in both must agree until the
 * final squeeze. setLayerClass stores the new class first and then corrects the recorded text.
 */
#include "engine/undo/history_walk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/keywords.h"
#include "engine/parser/parser_state.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"

namespace engine {

namespace {

bool isSavedValueRecord(const UndoRecord* record) { return record->savedVariable != 0; }

// The class of the root-level section the path text (beginning ":") leads
// to, or -1 when it does not resolve.
int rootSectionClass(EngineContext* workspace, std::string_view path) {
  if (workspace->root == nullptr || path.empty()) return -1;
  SectionCursor out;
  platform::StatusWord status;
  resolveSectionPathTo(path.data(), static_cast<int>(path.size()), undoBaseCursor(workspace), &out, &status);
  // Every failure, down to a section without a record, becomes -1, which matches neither kept
  // class.
  if (!status.isBlank() || out.section == nullptr || out.section->record == nullptr) return -1;
  return out.section->record->sectionClass;
}

bool isKeptClass(int sectionClass) {
  return sectionClass == kKeptLayerClass || sectionClass == kKeptLayerClassCanvas;
}

bool hasCanvasParts(EngineContext* workspace) {
  int current = 0;
  return readPartCount(workspace, current) > 0;
}

// Squeezes runs of blanks in text[from, to) to one blank.
// The blanks that follow the part count with it, and blanks left at the end
// of the text go.
void squeezeBlanks(std::string* text, size_t from, size_t to) {
  while (to < text->size() && (*text)[to] == ' ') ++to;
  std::string out = text->substr(0, from);
  // A blank just before from is not seen, so one at from is still written: with from 4, "AREA
  // (2:3)" becomes "AREA (2:3)".
  bool blank = false;
  for (size_t i = from; i < to && i < text->size(); ++i) {
    const char c = (*text)[i];
    if (c == ' ') {
      if (!blank) out.push_back(c);
      blank = true;
    } else {
      out.push_back(c);
      blank = false;
    }
  }
  if (to < text->size()) out.append(*text, to, std::string::npos);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  *text = std::move(out);
}

// The end of the command word after leading blanks.
size_t afterCommandWord(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  while (at < text.size() && text[at] != ' ') ++at;
  return at;
}

// The commands whose references pruneReferenceWords judges, by their full
// keyword; the codes are looked up once.
struct PrunedCommand {
  const char* keyword;
  int kind;  // 0 reference words, 1 MOVEPOINT, 2 FOLlow, 3 MOVELASSO, 4 INTersect
  CommandCode code = kNoCommand;
};

PrunedCommand* prunedCommands(size_t* count) {
  static PrunedCommand table[] = {
      {"ADJUST", 0},    {"ADJUSTARC", 0}, {"ADJUSTBEZ", 0}, {"AREA", 0},      {"BRIDGE", 0},   {"CHANGE", 0},
      {"CHOP", 0},      {"COLOR", 0},     {"COPYC", 0},     {"COPYD", 0},     {"DELETE", 0},   {"DELETEH", 0},
      {"DIMENSION", 0}, {"DL", 0},        {"FOLLOW", 2},    {"HOLES", 0},     {"HOOK", 0},     {"INTERSECT", 4},
      {"KERF", 0},      {"LENGTH", 0},    {"LOOPADD", 0},   {"LOOPHATCH", 0}, {"LOOPSUB", 0},  {"LOOPWIN", 0},
      {"MATE", 0},      {"MOVELASSO", 3}, {"MOVEPOINT", 1}, {"NICK", 0},      {"PARAGRAPH", 0}, {"REBRIDGE", 0},
      {"REPLACE", 0},   {"SIZE", 0},      {"SMOOTH", 0},    {"SPLIT", 0},     {"STRAIGHT", 0}, {"STROKE", 0},
      {"TRANSFORM", 0}, {"TRIMP", 0},     {"UNGROUP", 0},   {"UNGROUPALL", 0}, {"UNGROUPM", 0},
  };
  static bool looked = false;
  // The plain static flag relies on calls coming one at a time, under the engine lock.
  if (!looked) {
    for (PrunedCommand& entry : table) entry.code = lookupCommandVerb(entry.keyword);
    looked = true;
  }
  *count = sizeof(table) / sizeof(table[0]);
  return table;
}

// A keyword or text without a known verb has kNoCommand; excluding it keeps the two from matching
// each other. The result points into the static table.
const PrunedCommand* findPrunedCommand(CommandCode code) {
  size_t count = 0;
  PrunedCommand* table = prunedCommands(&count);
  for (size_t i = 0; i < count; ++i)
    if (table[i].code == code && code != kNoCommand) return &table[i];
  return nullptr;
}

// The command code of a text's first word: a verb, the implied drawing
// command, or none.
CommandCode commandOfText(std::string_view upper) {
  size_t at = 0;
  while (at < upper.size() && upper[at] == ' ') ++at;
  size_t end = at;
  while (end < upper.size() && upper[end] != ' ' && upper[end] != ',' && upper[end] != '(') ++end;
  const std::string word(upper.substr(at, end - at));
  const CommandCode verb = lookupCommandVerb(word);
  if (verb != kNoCommand) return verb;
  if (word.size() >= 2 && word.size() <= 9 && isDrawingStarterOption(lookupOptionText(word.c_str())))
    return kImpliedDrawCommand;
  return kNoCommand;
}

// The reference text of a word holding "(": after the "(" up to the next
// comma or the word's end.
std::string_view referenceOfWord(std::string_view word) {
  // The word must hold "(": "12(:O3,5)" gives ":O3". The view points into the caller's text.
  const size_t open = word.find('(');
  std::string_view rest = word.substr(open + 1);
  const size_t comma = rest.find(',');
  return comma == std::string_view::npos ? rest : rest.substr(0, comma);
}

// Whether any item element of an implied drawing line lies in kept items.
bool drawingLineRefersToKept(EngineContext* workspace, std::string_view upper) {
  size_t at = 0;
  // One kept reference decides for the whole line; nothing is blanked here. Bracketed values not
  // beginning with ":" are passed over.
  while ((at = upper.find('(', at)) != std::string_view::npos) {
    size_t end = at + 1;
    while (end < upper.size() && upper[end] != ',' && upper[end] != ')' && upper[end] != ' ') ++end;
    const std::string_view reference = upper.substr(at + 1, end - at - 1);
    if (!reference.empty() && reference[0] == ':' && refersToPreservedItem(workspace, reference)) return true;
    at = end;
  }
  return false;
}

bool isNumberWord(std::string_view word, double* value) {
  if (word.empty()) return false;
  std::string text(word);
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // The whole word must be read and the value finite, so "12A" and "1e999" both fail.
  return end != text.c_str() && *end == '\0' && std::isfinite(*value);
}

}  // namespace

UndoGroup* linkUndoGroupsBackward(EngineContext* workspace) {
  UndoGroup* newer = nullptr;
  UndoGroup* oldest = nullptr;
  // The list runs from newest to oldest, so the group seen before is the newer neighbour, and the
  // newest gets null.
  for (UndoGroup* group = workspace->undo.undoList; group != nullptr; group = group->next) {
    group->previous = newer;
    newer = group;
    oldest = group;
  }
  return oldest;
}

UndoRecord* oldestRecordOf(const UndoGroup* group) {
  if (group == nullptr) return nullptr;
  UndoRecord* record = group->records;
  while (record != nullptr && record->next != nullptr) record = record->next;
  return record;
}

UndoRecord* olderRecordInGroup(const UndoGroup* /*group*/, const UndoRecord* record) {
  return record == nullptr ? nullptr : record->next;
}

namespace {

// The record recorded just after this one in its group, or null.
UndoRecord* newerRecordInGroup(const UndoGroup* group, const UndoRecord* record) {
  // next leads to the older record, so the newer one is found by searching from the newest.
  for (UndoRecord* r = group->records; r != nullptr; r = r->next)
    if (r->next == record) return r;
  return nullptr;
}

}  // namespace

int prepareHistoryWalk(EngineContext* workspace, HistoryWalk* walk, bool freeEmptyGroups) {
  // Pruning comes first because it can free records and groups that links or a cursor taken
  // earlier would point at.
  pruneUndoHistory(workspace, freeEmptyGroups);
  *walk = HistoryWalk{};
  UndoState& st = workspace->undo;
  UndoGroup* oldest = linkUndoGroupsBackward(workspace);
  walk->newestGroup = st.undoList;
  walk->groupCount = st.undoCount;
  walk->firstRedoGroup = st.redoList;
  walk->firstRedoRecord = st.redoList != nullptr ? st.redoList->records : nullptr;
  const bool redoHolds = walk->firstRedoRecord != nullptr;
  // With steps waiting for redo the answer is 1 although the cursor stays null; nextHistoryRecord
  // then returns null at once.
  if (st.undoList == nullptr) return redoHolds ? 1 : 0;
  if (st.undoList->records == nullptr) return redoHolds ? 1 : 0;
  // The oldest group may have been emptied without freeing: start at the
  // oldest group that holds a record.
  UndoGroup* start = oldest;
  while (start != nullptr && start->records == nullptr) start = start->previous;
  // Not null here: the newest group holds a record, and the previous links lead to it.
  walk->oldestGroup = start;
  walk->startRecord = oldestRecordOf(start);
  walk->group = start;
  walk->record = walk->startRecord;
  return 1;
}

UndoRecord* nextHistoryRecord(HistoryWalk* walk, int* place) {
  UndoRecord* record = walk->record;
  UndoGroup* group = walk->group;
  if (record == nullptr || group == nullptr) return nullptr;
  walk->lastGroup = group;
  walk->lastRecord = record;
  const bool oldest = record->next == nullptr;
  // A group of three records reports 1, 4 and 2 in turn, a group of one reports 3.
  UndoRecord* newer = newerRecordInGroup(group, record);
  const bool newest = newer == nullptr;
  if (place != nullptr) {
    *place = oldest && newest ? kHistoryOnly
             : oldest         ? kHistoryFirstOfSeveral
             : newest         ? kHistoryLastOfSeveral
                              : kHistoryBetween;
  }
  if (!newest) {
    walk->record = newer;
  } else {
    // Groups emptied without being freed are skipped. Past the newest, group and record become
    // null and the next call ends the walk.
    UndoGroup* next = group->previous;
    while (next != nullptr && next->records == nullptr) next = next->previous;
    walk->group = next;
    walk->record = oldestRecordOf(next);
  }
  return record;
}

bool refersToPreservedItem(EngineContext* workspace, std::string_view text) {
  if (workspace == nullptr || text.empty()) return false;
  // The search starts at the second character so that a leading ":" does not end the path: ":O3:5"
  // gives ":O3".
  const size_t colon = text.find(':', 1);
  const std::string_view path = colon == std::string_view::npos ? text : text.substr(0, colon);
  if (isKeptClass(rootSectionClass(workspace, path))) return true;
  if (!hasCanvasParts(workspace)) return false;
  // The part is read from the full reference, cut to 131 characters, not from the shortened path;
  // a number of 0 or less matches nothing.
  const int part = partNumberOfPath(text.substr(0, std::min<size_t>(text.size(), 131)));
  return part > 0 && getPartType(workspace, part) == kKeptPartType;
}

void pruneReferenceWords(EngineContext* workspace, UndoRecord* record, const char* keyword, int* removed,
                         int* kept) {
  std::string& text = record->commandText;
  // This copy stays unchanged while text is blanked; offsets found in it remain right because each
  // word is replaced by as many blanks.
  const std::string upper = upperCased(text);
  size_t start = 0;
  size_t keywordAt = std::string::npos;
  if (keyword != nullptr) {
    keywordAt = upper.find(keyword);
    // An absent keyword changes neither count, so a MOVELASSO without STARTPT is judged by its
    // other references.
    if (keywordAt == std::string::npos) return;
    start = keywordAt + std::strlen(keyword);
  } else {
    start = afterCommandWord(upper);
  }
  // INTersect judges its first two references only, less the one it keeps.
  const bool intersect = commandOfText(upper) == lookupCommandVerb("INTERSECT");
  int keepIndex = 0;
  if (intersect) {
    const size_t at = upper.find("KEEP");
    // "KEEP 2" gives 2, so just the first reference is judged; without KEEP the index is 0 and
    // both are.
    if (at != std::string::npos) keepIndex = std::atoi(upper.c_str() + at + 4);
  }
  int removedHere = 0;
  int keptHere = 0;
  int index = 0;
  size_t at = start;
  size_t scanEnd = start;
  while (true) {
    while (at < upper.size() && static_cast<unsigned char>(upper[at]) < '!') ++at;
    if (at >= upper.size()) break;
    size_t end = at;
    while (end < upper.size() && static_cast<unsigned char>(upper[end]) >= '!') ++end;
    const std::string_view word(upper.data() + at, end - at);
    const char first = word[0];
    // The reference list ends at the first word beginning with something other than "(", "." or a
    // digit, such as the next keyword.
    if (first != '(' && first != '.' && !(first >= '0' && first <= '9')) break;
    ++index;
    scanEnd = end;
    // A word that is not judged still counts as kept below, which keeps the command from being
    // dropped.
    const bool judged = !intersect || (index <= 2 && index != keepIndex);
    if (judged && word.find('(') != std::string_view::npos &&
        refersToPreservedItem(workspace, referenceOfWord(word))) {
      text.replace(at, end - at, end - at, ' ');
      ++removedHere;
    } else {
      ++keptHere;
    }
    at = end;
  }
  *removed += removedHere;
  *kept += keptHere;
  if (removedHere == 0) return;
  size_t squeezeFrom = start;
  // A keyword with no reference left goes too. If just O3 has a kept class, "MOVELASSO (1,2)
  // STARTPT (:O3,5)" ends as "MOVELASSO (1,2)".
  if (keyword != nullptr && keptHere == 0) {
    text.replace(keywordAt, std::strlen(keyword), std::strlen(keyword), ' ');
    squeezeFrom = keywordAt;
  }
  squeezeBlanks(&text, squeezeFrom, scanEnd);
}

void pruneItemReferences(EngineContext* workspace, UndoRecord* record, const char* keyword, int* removed,
                         int* kept) {
  std::string& text = record->commandText;
  const std::string upper = upperCased(text);
  bool layers = false;
  size_t start = upper.find(keyword);
  if (start != std::string::npos) {
    // One more character is skipped: after "ITEM" the blank or the S of "ITEMS", after "ITE" the M
    // of "ITEM". A start past the end of the text means the loop does not run.
    start += std::strlen(keyword) + 1;
  } else {
    start = upper.find("LAYER");
    if (start == std::string::npos) return;
    start += 5;
    layers = true;
  }
  auto delimiter = [](char c) { return c == ' ' || c == ',' || static_cast<unsigned char>(c) < ' '; };
  int removedHere = 0;
  bool lastRemoved = false;
  size_t at = start;
  size_t scanEnd = start;
  while (at < upper.size()) {
    while (at < upper.size() && delimiter(upper[at])) ++at;
    if (at >= upper.size()) break;
    size_t end = at;
    while (end < upper.size() && !delimiter(upper[end])) ++end;
    const std::string_view word(upper.data() + at, end - at);
    scanEnd = end;
    ItemTreeNode* section = nullptr;
    bool looksLikeReference = false;
    if (!layers) {
      double value = 0.0;
      looksLikeReference = word[0] >= '0' && word[0] <= '9';
      if (isNumberWord(word, &value) && value >= 0.009 && value <= 300.002 && workspace->root != nullptr) {
        // The lookup number is in hundredths. Adding 0.1 makes up for binary rounding: 0.29 * 100
        // comes out slightly under 29 and still gives 29. The range test above holds the result to
        // 30000, which fits int16_t.
        const auto number = static_cast<int16_t>(std::floor(value * 100.0 + 0.1));
        if (ItemTreeNode* node = findSectionNode(workspace->root, number)) section = node;
      }
    } else {
      looksLikeReference = word[0] == 'O' || word[0] == 'S';
      if (looksLikeReference && word.size() <= 8) {
        const std::string path = ":" + std::string(word);
        SectionCursor out;
        platform::StatusWord status;
        resolveSectionPathTo(path.c_str(), static_cast<int>(path.size()), undoBaseCursor(workspace), &out,
                             &status);
        if (status.isBlank()) section = out.section;
      }
    }
    if (section != nullptr && section->record != nullptr && isKeptClass(section->record->sectionClass)) {
      text.replace(at, end - at, end - at, ' ');
      ++removedHere;
      lastRemoved = true;
    } else if (section != nullptr) {
      *kept += 1;
      lastRemoved = false;
    } else {
      // The first word that names no section ends the list. Right after a blanked reference it is
      // blanked as well, unless it looks like a reference itself: with section 5 of a kept class,
      // "5 XY" gives removed 2 and kept 0.
      if (lastRemoved && !looksLikeReference) {
        text.replace(at, end - at, end - at, ' ');
        ++removedHere;
      } else {
        *kept += 1;
      }
      break;
    }
    at = end;
  }
  *removed += removedHere;
  // Starting one character back takes in the blank after "ITEM", so it and the blanked words
  // shrink to one blank.
  if (removedHere > 0) squeezeBlanks(&text, start > 0 ? start - 1 : 0, scanEnd);
}

void pruneUndoHistory(EngineContext* workspace, bool freeEmptyGroups) {
  if (workspace == nullptr) return;
  UndoState& st = workspace->undo;
  UndoGroup** groupLink = &st.undoList;
  while (*groupLink != nullptr) {
    UndoGroup* group = *groupLink;
    UndoRecord** link = &group->records;
    while (*link != nullptr) {
      UndoRecord* record = *link;
      bool drop = false;
      if (!isSavedValueRecord(record) && record->hasText && !record->commandText.empty()) {
        const std::string upper = upperCased(record->commandText);
        const size_t itemRef = upper.find("ITEMREF (");
        if (itemRef != std::string::npos) {
          // Skips the 9 characters of "ITEMREF (". This one reference decides for the whole
          // record, and nothing is blanked.
          std::string_view rest(upper.data() + itemRef + 9, upper.size() - itemRef - 9);
          const size_t comma = rest.find(',');
          drop = refersToPreservedItem(workspace, comma == std::string_view::npos ? rest : rest.substr(0, comma));
        } else {
          const CommandCode code = commandOfText(upper);
          int removed = 0;
          int kept = 0;
          if (code == kImpliedDrawCommand) {
            drop = drawingLineRefersToKept(workspace, upper);
          } else if (const PrunedCommand* command = findPrunedCommand(code)) {
            if (command->kind == 1) {
              pruneItemReferences(workspace, record, "ITEM", &removed, &kept);
            } else if (command->kind == 2) {
              pruneItemReferences(workspace, record, "ITE", &removed, &kept);
            } else {
              // Each pass reads the text afresh, so offsets shifted by an earlier squeeze do not
              // matter, and the passes add to the same two counts.
              pruneReferenceWords(workspace, record, nullptr, &removed, &kept);
              if (command->kind == 3) {
                pruneReferenceWords(workspace, record, "STARTPT", &removed, &kept);
                pruneReferenceWords(workspace, record, "ENDPT", &removed, &kept);
              }
            }
            // Removed 2 and kept 0 drops the record; removed 2 and kept 1 leaves it with the
            // shorter text. With nothing removed it stays, even without references.
            drop = removed > 0 && kept == 0;
          }
        }
      }
      // After a drop link stays where it is, since it now leads to the next older record.
      if (drop) {
        *link = record->next;
        freeUndoRecord(workspace, record);
      } else {
        link = &record->next;
      }
    }
    if (freeEmptyGroups && group->records == nullptr) {
      *groupLink = group->next;
      if (group->next != nullptr && group->next->previous == group) group->next->previous = group->previous;
      // compactionMark must not be left on a freed group, so it moves to the next older one or to
      // null.
      if (st.compactionMark == group) st.compactionMark = group->next;
      freeUndoRecordList(workspace, &group->journalOnly);
      freeUndoGroup(group);
      if (st.undoCount > 0) st.undoCount -= 1;
    } else {
      groupLink = &group->next;
    }
  }
}

int setLayerCommandClass(std::string* text, int layerItemNumber, int newClass) {
  const std::string upper = upperCased(*text);
  const size_t item = upper.find("ITEM");
  const size_t cls = upper.find("CLASS");
  if (item == std::string::npos || cls == std::string::npos) return 0;
  size_t afterItem = item + 4;
  while (afterItem < upper.size() && upper[afterItem] != ' ') ++afterItem;  // ITEM or ITEMS
  // atoi gives 0 when no number follows, so such a text matches no layer, as those count from 1.
  if (std::atoi(upper.c_str() + afterItem) != layerItemNumber) return 0;
  const size_t afterClass = cls + 5;
  if (std::atoi(upper.c_str() + afterClass) == newClass) return 0;
  // Blanks and old digits go together because the new number brings its own blanks: for layer 3
  // and class 11, "HIDELAYER ITEM 3 CLASS 5" becomes "HIDELAYER ITEM 3 CLASS 11 ".
  size_t rest = afterClass;
  while (rest < text->size() && ((*text)[rest] == ' ' || ((*text)[rest] >= '0' && (*text)[rest] <= '9'))) ++rest;
  char number[24];
  std::snprintf(number, sizeof number, " %d ", newClass);
  std::string changed = text->substr(0, afterClass) + number + text->substr(rest);
  if (changed.size() > 4095) changed.resize(4095);
  *text = std::move(changed);
  return 1;
}

void renumberLayerClassInHistory(EngineContext* workspace, int layerItemNumber, int newClass) {
  HistoryWalk walk;
  // Preparing the walk prunes and frees, so record and group pointers held from before this call
  // may be dead after it.
  if (prepareHistoryWalk(workspace, &walk, true) == 0) return;
  while (UndoRecord* record = nextHistoryRecord(&walk)) {
    const std::string upper = upperCased(record->commandText);
    if (upper.find("HIDELAYER") == std::string::npos && upper.find("SHOWLAYER") == std::string::npos) continue;
    setLayerCommandClass(&record->commandText, layerItemNumber, newClass);
  }
  engineStatus().statusCode.clear();
}

namespace {
bool isLayerClassCommand(const std::string& text) {
  const std::string upper = upperCased(text);
  return upper.find("HIDELAYER") != std::string::npos || upper.find("SHOWLAYER") != std::string::npos;
}
}  // namespace

bool setLayerClass(EngineContext* workspace, int n, int layerClass) {
  if (workspace == nullptr || n < 1 || n > kMaxLayers) return false;
  ItemTreeNode* section = findLayerSection(workspace, n);
  if (section == nullptr || section->record == nullptr) return false;
  // Stored before the history is walked because the pruning in that walk reads it: with class 11,
  // references to this layer are already blanked or dropped.
  section->record->sectionClass = static_cast<int16_t>(layerClass);
  renumberLayerClassInHistory(workspace, n, layerClass);
  // The command is tested here because setLayerCommandClass looks for ITEM and CLASS alone and
  // would change other commands that hold both.
  for (StoredCommandLine& line : workspace->storedCommands)
    if (isLayerClassCommand(line.text)) setLayerCommandClass(&line.text, n, layerClass);
  return true;
}

}  // namespace engine
