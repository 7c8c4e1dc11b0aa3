// Items and sections a command names in its parameters.
#include "engine/command_params/item_params.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_type_patterns.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_parts.h"
#include "engine/layers/part_stamps.h"
#include "engine/parser/keywords.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// These two type codes ask for an offset by themselves: offsetReferencedItem falls back on them
// when the item's line type entry is missing or is not a V-notch with its flag set.
constexpr int16_t kBevelType = 268;
constexpr int16_t kSecondBevelType = 270;
constexpr float kWalkTolerance = kPointTolerance;

// The lookups report failure through this shared status, so the getters test it after a call, and
// a status left over from an earlier attempt has to be cleared before a retry can count as a
// success.
bool blank(const EngineGlobals& g) { return g.statusCode.isBlank(); }

bool fail(EngineGlobals& g, platform::StatusCode code) {
  g.statusCode.set(code);
  return false;
}

// "UWSCUR" without a current workspace or with one that holds no design.
bool requireDesign(EngineGlobals& g) {
  const EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr || workspace->root == nullptr) return fail(g, status::UWSCUR);
  return true;
}

// The cursor the lookups of a reference start from: the current view's
// section, else the current workspace's root; empty with neither.
SectionCursor lookupBase() {
  // The view counts only when its target cursor holds a section; otherwise the workspace's root is
  // the base.
  SectionCursor base;
  if (EngineView* view = currentView(); view != nullptr && view->targetCursor.section != nullptr) {
    copySectionCursor(view->targetCursor, &base);
  } else if (EngineContext* workspace = currentWorkspace()) {
    setSectionCursor(workspace, workspace->root, &base);
  } else {
    setSectionCursor(nullptr, nullptr, &base);
  }
  return base;
}

// A writing command may not change a section reached through a placement
// inside another section.
bool writable(EngineGlobals& g, bool forWriting, const SectionCursor& cursor) {
  // Reading is allowed at any depth; only the combination of writing and a depth above 0 is
  // refused.
  if (forWriting && cursor.depth > 0) return fail(g, status::UISWRT);
  return true;
}

bool isCommand(const EngineGlobals& g, const char* verb) {
  return g.commandCode == lookupCommandVerb(verb);
}

// The section of a reference text from the base cursor; "USNNOT" and the
// lookup's other statuses on failure.
bool referenceSection(EngineGlobals& g, std::string_view sectionText, const SectionCursor& base,
                      SectionCursor& cursor) {
  // The length goes along with the pointer because the text may be a view cut out of a longer
  // string, as before ".VN", and then has no terminator at its end. The lookup can also find
  // nothing and leave the status blank, so the empty section is tested separately.
  findSectionFrom(sectionText.data(), static_cast<int>(sectionText.size()), base, &cursor);
  if (blank(g) && cursor.section == nullptr) g.statusCode.set(status::USNNOT);
  return blank(g);
}

// The item of a reference from the current view's section (with the fallback
// to the nearest lower number); null with the status set.
Item* lookupReferencedItem(EngineGlobals& g, std::string_view sectionText, int16_t number, bool fallback,
                           SectionCursor& cursor) {
  findSectionByName(sectionText.data(), static_cast<int>(sectionText.size()), &cursor);
  if (blank(g) && cursor.section == nullptr) g.statusCode.set(status::USNNOT);
  if (!blank(g)) return nullptr;
  Item* item = nullptr;
  if (getItemByNumber(cursor, number, &item).isBlank()) return item;
  // The fallback replaces a missing item, never a missing section. USNNOT is left standing because
  // resolveItemReference looks for it to decide on a second try from the parent.
  if (!fallback || g.statusCode == status::USNNOT) return nullptr;
  // Without this the status of the failed exact lookup would outlive a successful fallback. With
  // items 2 and 5 in the section, number 4 fails first and then lands on 2.
  g.statusCode.clear();
  const int16_t lower = previousItemNumber(cursor.section, number);
  if (lower <= 0) {
    g.statusCode.set(status::UILNEX);
    return nullptr;
  }
  (void)getItemByNumber(cursor, lower, &item);
  return item;
}

// The section of the path from the workspace's root, dropping its last
// ":"-separated component until a section is found; null when none is left.
ItemTreeNode* nearestSectionOnPath(EngineContext* workspace, std::string path) {
  // ":3:P2:U1" is tried whole, then as ":3:P2", then as ":3"; the next cut leaves an empty text,
  // which stands for the root. "P2:U1" is cut to "P2", has no colon left and ends the loop with
  // text remaining, which gives null.
  while (!path.empty()) {
    if (ItemTreeNode* found = lookupSection(workspace, workspace->root, path.c_str())) return found;
    const size_t colon = path.find_last_of(':');
    if (colon == std::string::npos) break;
    path.erase(colon);
  }
  return path.empty() ? workspace->root : nullptr;
}

// The last straight line or arc of the section (a copy), for a MOVE TO that
// does not echo: a reference left dangling by an earlier step still lands.
Item* lastLineOfSection(EngineContext* workspace, ItemTreeNode* section, SectionCursor* cursor) {
  // The walk is run to its end since only the last match counts. One copy is held at a time, the
  // earlier one being freed before the next is made, and the survivor belongs to the caller.
  ItemWalk* walk = nullptr;
  startItemWalkDefault(workspace, section, nullptr, kWalkTolerance, identityTransform(), &walk);
  Item* last = nullptr;
  while (Item* item = nextWalkItem(&walk)) {
    if (item->kind != ItemKind::Line) continue;
    freeItem(&last);
    last = copyItem(item);
  }
  endItemWalk(&walk);
  // The cursor is moved only when a line was found, so a failed search leaves the caller's cursor
  // as it was.
  if (last != nullptr && cursor != nullptr) setSectionCursor(workspace, section, cursor);
  return last;
}

bool isQuietMoveTo(const EngineGlobals& g) {
  // The command text begins at index 1. A negative length is raised to 0, as it would otherwise
  // turn into a huge size.
  std::string line(&g.commandLine[1], static_cast<size_t>(std::max<int16_t>(g.lineLength, 0)));
  for (char& c : line) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  // The line must begin with "MOVE TO" in just this spacing, in upper or lower case, while NOECHO
  // may stand anywhere later in the line.
  return line.rfind("MOVE TO", 0) == 0 && line.find("NOECHO", 1) != std::string::npos;
}

// The segment of a line, or of a construction item when allowed.
bool segmentOfItem(EngineGlobals& g, const Item* item, bool allowConstruction, SegmentGeom& out,
                   bool& isConstruction) {
  isConstruction = false;
  if (const LineItem* line = asLine(item)) {
    out = line->geometry;
    return true;
  }
  // A construction item that is not allowed falls through to the same UILDAT as any other
  // unsuitable kind.
  if (const ConItem* con = asCon(item); con != nullptr && allowConstruction) {
    conToSegment(*con, &out);
    isConstruction = true;
    return true;
  }
  return fail(g, status::UILDAT);
}

// Replaces the item by its ".VN" offset copy when the line type gives one.
void applyOffsetAsked(EngineContext* workspace, std::string_view text, Item*& item) {
  // The offset copy is made from the item, so the item is freed only afterwards. When there is no
  // offset the original stays in place and no failure is reported; either way the caller owns
  // exactly one item.
  if (Item* offset = offsetReferencedItem(workspace, text, item)) {
    freeItem(&item);
    item = offset;
  }
}

}  // namespace

std::string_view referenceSectionText(std::string_view text, bool& offsetAsked) {
  offsetAsked = false;
  // Starting at 1 keeps a leading ".VN" as plain text, and the bound keeps text[i + 2] in range.
  // ":3:P2.VN" has 8 characters, matches at i = 5 and gives ":3:P2". Anything behind the first
  // match is dropped too.
  for (size_t i = 1; i + 3 <= text.size(); ++i) {
    if (text[i] != '.') continue;
    const char v = text[i + 1], n = text[i + 2];
    if ((v == 'V' || v == 'v') && (n == 'N' || n == 'n')) {
      offsetAsked = true;
      // The result points into the caller's characters, so the string behind text must outlive it.
      return text.substr(0, i);
    }
  }
  return text;
}

namespace {

// The item number of a reference and the section its text names (a ".VN"
// ask noted and cut off), with a design required.
bool referencedSection(EngineGlobals& g, int numberEntry, int textEntry, SectionCursor& cursor, int16_t& number,
                       std::string& text, bool& offsetAsked) {
  // The order of these tests decides which status is reported when several things are wrong: the
  // design first, then the item number, then the section.
  if (!requireDesign(g)) return false;
  if (!getItemNumber(g, numberEntry, number)) return false;
  // The full text is handed back with its ".VN" still on, because the callers pass it on to the
  // offset step, which cuts it again.
  text = repeatedTextAt(g, textEntry);
  const std::string_view sectionText = referenceSectionText(text, offsetAsked);
  return referenceSection(g, sectionText, lookupBase(), cursor);
}

}  // namespace

bool getItemParam(EngineGlobals& g, int numberEntry, int textEntry, bool forWriting, Item*& out,
                  SectionCursor& cursor) {
  out = nullptr;
  if (!requireDesign(g)) return false;
  int16_t number = 0;
  if (!getItemNumber(g, numberEntry, number)) return false;
  findSectionParam(g, textEntry, &cursor);
  if (blank(g) && cursor.section == nullptr) g.statusCode.set(status::USNNOT);
  if (!blank(g)) return false;
  // A blank status alone does not prove that an item came back, so the pointer is tested as well
  // and UILNEX filled in.
  if (!getItemByNumber(cursor, number, &out).isBlank() || out == nullptr) {
    if (blank(g)) g.statusCode.set(status::UILNEX);
    return false;
  }
  return writable(g, forWriting, cursor);
}

bool getLineItemParam(EngineGlobals& g, int numberEntry, int textEntry, bool forWriting, Item*& out,
                      SectionCursor& cursor) {
  if (!getItemParam(g, numberEntry, textEntry, forWriting, out, cursor)) return false;
  if (out->kind != ItemKind::Line) return fail(g, status::UILDAT);
  return true;
}

bool getLineOrConItemCopy(EngineGlobals& g, int numberEntry, int textEntry, bool forWriting, SectionCursor& cursor,
                          Item*& out) {
  out = nullptr;
  int16_t number = 0;
  std::string text;
  bool offsetAsked = false;
  if (!referencedSection(g, numberEntry, textEntry, cursor, number, text, offsetAsked)) return false;
  // Tested before the copy is made, so a refused write leaves out null here, whereas getItemParam
  // tests last and returns false with an item the caller must free.
  if (!writable(g, forWriting, cursor)) return false;
  // This is the section's own item and must not be changed; the offset and the transform below
  // work on the copy.
  const Item* stored = findItem(cursor.section, number);
  if (stored == nullptr) return fail(g, status::UILNEX);
  if (stored->kind != ItemKind::Line && stored->kind != ItemKind::Con) return fail(g, status::UILDAT);
  out = copyItem(stored);
  // The offset comes before the transform, so it is worked out in the section's own coordinates
  // and then carried along with the item.
  if (offsetAsked) applyOffsetAsked(cursor.workspace, text, out);
  if (cursor.hasTransform) transformItem(cursor.transform, out);
  return true;
}

bool getLineOrArcParam(EngineGlobals& g, int numberEntry, int textEntry, bool allowConstruction, SegmentGeom& out,
                       bool& isConstruction, SectionCursor& cursor) {
  isConstruction = false;
  EngineView* view = currentView();
  if (view == nullptr) return fail(g, status::UWSCUR);
  // A current view is demanded here, although lookupBase would make do with the workspace. The
  // cursor starts as the view's section and holds that if the reference fails before its section
  // is looked up.
  copySectionCursor(view->targetCursor, &cursor);
  int16_t number = 0;
  std::string text;
  bool offsetAsked = false;
  if (!referencedSection(g, numberEntry, textEntry, cursor, number, text, offsetAsked)) return false;
  Item* item = nullptr;
  if (!getItemByNumber(cursor, number, &item).isBlank() || item == nullptr) {
    if (blank(g)) g.statusCode.set(status::UILNEX);
    return false;
  }
  if (offsetAsked && item->kind == ItemKind::Line) applyOffsetAsked(cursor.workspace, text, item);
  // The result is kept so that the item is freed on success and failure alike; only the geometry
  // leaves this method. The cursor's transform is not applied to it.
  const bool ok = segmentOfItem(g, item, allowConstruction, out, isConstruction);
  freeItem(&item);
  return ok;
}

bool getItemSegmentParam(EngineGlobals& g, int numberEntry, int textEntry, SegmentGeom& out, bool& isConstruction) {
  isConstruction = false;
  Item* item = nullptr;
  if (!getItemReferenceParam(g, numberEntry, textEntry, item)) return false;
  const bool ok = segmentOfItem(g, item, true, out, isConstruction);
  freeItem(&item);
  return ok;
}

bool getItemReferenceParam(EngineGlobals& g, int numberEntry, int textEntry, Item*& out) {
  out = nullptr;
  int16_t number = 0;
  if (!getItemNumber(g, numberEntry, number)) return false;
  const std::string text(repeatedTextAt(g, textEntry));
  return resolveItemReference(g, text, number, false, out);
}

// The attempts run in a fixed order, each only while nothing has been found: the reference as
// written, the same name from the parent, the last line of the nearest section for a quiet MOVE
// TO, and a new line item for a MATE during a rebuild.
bool resolveItemReference(EngineGlobals& g, std::string_view text, int16_t number, bool fallback, Item*& out,
                          SectionCursor* cursorOut) {
  out = nullptr;
  bool offsetAsked = false;
  const std::string_view sectionText = referenceSectionText(text, offsetAsked);
  SectionCursor cursor;
  EngineContext* workspace = currentWorkspace();
  const bool rebuildingMate = workspace != nullptr && workspace->rebuilding != 0 && isCommand(g, "MATE");
  out = lookupReferencedItem(g, sectionText, number, fallback, cursor);
  if (out == nullptr && rebuildingMate) g.statusCode.clear();
  if (out != nullptr && offsetAsked) applyOffsetAsked(cursor.workspace, text, out);
  // Only a plain name is tried again: "A" becomes "^A". A text beginning with "^" or ":" already
  // says where to start, and an empty one names nothing to look for.
  if (out == nullptr && g.statusCode == status::USNNOT && !sectionText.empty() && sectionText[0] != '^' &&
      sectionText[0] != ':') {
    g.statusCode.clear();
    const std::string fromParent = "^" + std::string(sectionText);
    out = lookupReferencedItem(g, fromParent, number, fallback, cursor);
    if (out != nullptr && offsetAsked) applyOffsetAsked(cursor.workspace, text, out);
  }
  // This applies after any failed lookup, a missing item as well as a missing section, and the
  // path is now read from the workspace's root.
  if (out == nullptr && workspace != nullptr && workspace->root != nullptr && isQuietMoveTo(g)) {
    g.statusCode.clear();
    if (ItemTreeNode* section = nearestSectionOnPath(workspace, std::string(sectionText)))
      out = lastLineOfSection(workspace, section, &cursor);
  } else if (out == nullptr && rebuildingMate) {
    g.statusCode.clear();
    // The new line item lets the rebuild go on although the reference leads nowhere.
    out = newItemOf<LineItem>();
  }
  if (out == nullptr) {
    // The steps above may have cleared the status without finding anything, so a failure is given
    // one here.
    if (blank(g)) g.statusCode.set(status::UILNEX);
    return false;
  }
  if (cursorOut != nullptr) copySectionCursor(cursor, cursorOut);
  return true;
}

Item* offsetReferencedItem(EngineContext* workspace, std::string_view referenceText, const Item* item) {
  if (workspace == nullptr || item == nullptr || !isLineKind(item->kind)) return nullptr;
  bool offsetAsked = false;
  const std::string path(referenceSectionText(referenceText, offsetAsked));
  const LineTypeEntry* type = findLineTypeForPart(workspace, path, item->typeCode);
  float offset = 0.0f;
  // The V-notch entry is tested first, so its width wins even when the item also has one of the
  // bevel codes.
  if (type != nullptr && type->kind == LineTypeKind::VNotch && type->valueEFlag != 0) {
    offset = type->width;
  } else if (item->typeCode == kBevelType || item->typeCode == kSecondBevelType) {
    // Part 0 is used when the workspace has no parts, without reading the path.
    const int part = workspace->partCount > 0 ? partNumberOfPath(path) : 0;
    offset = lineTypeOffset(workspace, boardCaliper(workspace, part), item);
  } else {
    return nullptr;
  }
  Item* copy = copyItem(item);
  // A true result means that the offset left nothing usable, so what remains of the copy is
  // released and the caller keeps the item without an offset.
  if (offsetPath(offset, true, &copy)) {
    freeItemList(&copy);
    return nullptr;
  }
  return copy;
}

ItemListEntry* getItemListParam(EngineGlobals& g, int option, int skip, const SectionCursor& base) {
  const ParameterSlot& slot = parameterSlot(g, option);
  ItemListEntry* list = nullptr;
  ItemListEntry* last = nullptr;
  SectionCursor previous;
  bool havePrevious = false;
  std::array<char, kParameterCharCount> buffer{};
  for (int v = skip; v < slot.textCount && blank(g); ++v) {
    const int textEntry = slot.firstText + v;
    SectionCursor cursor;
    // A "*" in the first value read has nothing to repeat and is looked up as a name like any
    // other text.
    if (v > skip && textAt(g, textEntry) == "*" && havePrevious) {
      copySectionCursor(previous, &cursor);
    } else {
      const int16_t n = getTextValue(g, textEntry, buffer);
      if (blank(g)) findSectionFrom(buffer.data(), n, base, &cursor);
      if (blank(g) && cursor.section == nullptr) g.statusCode.set(status::USNNOT);
    }
    int16_t first = 0, lastNumber = 0;
    // Each value owns one text and two numbers, so value 3 has its numbers at firstNumber + 6 and
    // + 7. Skipped values are counted in as well, since v starts at skip and not at 0.
    const int numberEntry = slot.firstNumber + 2 * v;
    if (!blank(g) || !getItemNumberOrZero(g, numberEntry, first) || !getItemNumberOrZero(g, numberEntry + 1, lastNumber))
      break;
    // The range is created only after every check has passed, so leaving the loop early has no
    // loose range to free.
    NumberRange* range = newNumberRange();
    range->first = first;
    range->last = lastNumber;
    // Only the latest entry is compared, so sections A, A, B, A give three entries and keep the
    // order in which they were written.
    if (last == nullptr || !sameSectionCursor(last->cursor, cursor)) {
      ItemListEntry* entry = newItemListEntry();
      copySectionCursor(cursor, &entry->cursor);
      appendItemListEntry(entry, &list);
      last = entry;
    }
    NumberRange** tail = &last->ranges;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = range;
    copySectionCursor(cursor, &previous);
    havePrevious = true;
  }
  // One bad value gives up the whole list, including the entries already built.
  if (!blank(g)) releaseItemList(&list);
  return list;
}

int getLayerSections(EngineGlobals& g, EngineContext* workspace, std::vector<ItemTreeNode*>& out) {
  out.clear();
  if (workspace == nullptr || workspace->root == nullptr) return 0;
  const int layers = optionKeywordNumber("LAYERs");
  if (!optionPresent(g, layers)) {
    out.push_back(workspace->root);
    return 1;
  }
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  const ParameterSlot& slot = parameterSlot(g, layers);
  for (int i = 0; i < slot.textCount; ++i) {
    const std::string text(textAt(g, slot.firstText + i));
    SectionCursor found;
    resolveSectionPath(text.data(), static_cast<int>(text.size()), root, &found);
    // The status is cleared so that one bad name does not make the names after it fail too. If
    // none resolves the result is 0, without falling back to the root. A section named twice is
    // listed twice.
    if (!blank(g) || found.section == nullptr) {
      g.statusCode.clear();
      continue;
    }
    out.push_back(found.section);
  }
  return static_cast<int>(out.size());
}

// A leading number is an item number: 0 stays 0 (below every item), 1e10
// and above is an open end (30001).

bool leadingReferences(EngineGlobals& g, std::vector<LeadingReference>& out) {
  out.clear();
  if (!optionPresent(g, kLeadingArgument)) return true;
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  const int pairs = slot.numberCount / 2;
  // For item 2 and the range 3..5 there are two pairs, (2, 2) and (3, 5), and three texts, so one
  // text is extra. Item 2 takes the first text; the range takes the second as its path and steps
  // over the third.
  int extraTexts = slot.textCount - pairs;  // ranges carry one text more
  int text = slot.firstText;
  for (int i = 0; i < pairs; ++i) {
    LeadingReference ref;
    ref.pathText = text;
    const int entry = slot.firstNumber + 2 * i;
    // On a bad number out keeps the references read before it, so it is complete only when the
    // result is true.
    if (!getItemNumberOrZero(g, entry, ref.first) || !getItemNumberOrZero(g, entry + 1, ref.last)) return false;
    ++text;
    // Equal numbers mean a single item, and an open upper end brings no second text, so neither
    // steps over one.
    const bool range = ref.first != ref.last && ref.last != kNoItemNumber;
    if (range && extraTexts > 0) {
      ++text;
      --extraTexts;
    }
    out.push_back(ref);
  }
  return true;
}

bool leadingItemList(EngineGlobals& g, const SectionCursor& base, ItemListEntry** out) {
  *out = nullptr;
  std::vector<LeadingReference> refs;
  if (!leadingReferences(g, refs)) return false;
  for (const LeadingReference& ref : refs) {
    SectionCursor cursor;
    const std::string path(textAt(g, ref.pathText));
    if (path.empty()) {
      copySectionCursor(base, &cursor);
    } else {
      resolveSectionPath(path.data(), static_cast<int>(path.size()), base, &cursor);
      if (!g.statusCode.isBlank()) {
        // The entries built so far are released, so a failure leaves the caller nothing to free.
        releaseItemList(out);
        return false;
      }
    }
    // The whole list is searched, unlike in getItemListParam: sections A, B, A give two entries,
    // and A holds two ranges in the order written.
    ItemListEntry* entry = *out;
    while (entry && !sameSectionCursor(entry->cursor, cursor)) entry = entry->next;
    NumberRange* range = newNumberRange();
    range->first = ref.first;
    range->last = ref.last;
    if (!entry) {
      entry = newItemListEntry();
      copySectionCursor(cursor, &entry->cursor);
      appendItemListEntry(entry, out);
    }
    NumberRange** tail = &entry->ranges;
    while (*tail) tail = &(*tail)->next;
    *tail = range;
  }
  return true;
}


int referencedPartNumber(const std::string& text, std::string* layer) {
  if (text.size() < 2 || text[0] != ':') return 0;
  std::string head;
  // The ":S" layer is two components long, so its head is fixed as ":S:U" and compared below. Any
  // other layer is the colon, one character and the digits after it: ":12:P3" has the head ":12"
  // and then part 3.
  if (text[1] == 'S') {
    head = ":S:U";
  } else {
    size_t k = 2;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    head = text.substr(0, k);
  }
  if (text.compare(0, head.size(), head) != 0) return 0;
  // The layer is handed out before the part is looked for, so it can be set although the result is
  // 0.
  if (layer) *layer = head;
  const size_t at = head.size();
  if (at + 1 >= text.size() || text[at] != ':' || text[at + 1] != 'P') return 0;
  int part = 0;
  size_t k = at + 2;
  // The bound stops the number at six digits, well within an int. With a seventh digit the loop
  // ends on that digit, and the test below then answers 0.
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9' && part < 100000; ++k) part = part * 10 + (text[k] - '0');
  // The number must end the text or be followed by ":" or ",", so "P2x" names no part.
  if (k < text.size() && text[k] != ':' && text[k] != ',') return 0;
  return part;
}

int partNumberParam() {
  EngineGlobals& g = engineGlobals();
  // The keyword number is looked up on the first call and kept for later ones.
  static const int itemRef = optionKeywordNumber("ITEMREF");
  if (!optionPresent(g, itemRef)) return 0;
  std::string text(textAt(g, parameterSlot(g, itemRef).firstText));
  // The opening bracket has to go because referencedPartNumber wants ":" as the first character:
  // "(:3:P2,4)" becomes ":3:P2,4)" and gives part 2, the comma ending the number.
  if (!text.empty() && text.front() == '(') text.erase(0, 1);
  return referencedPartNumber(text, nullptr);
}

}  // namespace engine
