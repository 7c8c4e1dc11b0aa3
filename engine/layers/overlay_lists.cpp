/*
 * Converts between lists of numbers kept as text in workspace variables and the numbers or flags
 * the engine works with. Reading joins the base variable with its continuations and drops numbers
 * above the root's last item; writing cuts a long list into pieces and deletes the continuations
 * it did not fill. Item-type lists and the workspace's lock list pass through this pair, so a
 * change to the splitting needs the same change in the joining. The lock setters compare flags
 * first and write text and stamp times only after a change. In their input arrays a 2 means keep.
 */
#include "engine/base/engine_status.h"
#include "engine/layers/overlay_lists.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/layers/item_types.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_stamps.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/numbering.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr size_t kJoinedListLimit = 1200;

// The separator of a list: its first blank or comma from the second
// character on; a blank when there is none.
char listSeparator(const std::string& text) {
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == ' ' || text[i] == ',') return text[i];
  return ' ';
}

std::vector<std::string> listTokens(const std::string& text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != ',') ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// The whole token has to be a number, so "12a" and "L1" fail. A sign is accepted, so "-3" passes
// and callers must test the range themselves. The value is overwritten even on failure and means
// something only after true.
bool wholeNumber(const std::string& token, long* value) {
  char* end = nullptr;
  *value = std::strtol(token.c_str(), &end, 10);
  return end != token.c_str() && *end == '\0';
}

int splitCount(EngineContext* workspace, const char* first, const char* second) {
  if (!workspace) return 0;
  float value = 0.0f;
  platform::StatusWord read;  // a count that cannot be read is 0
  // The second name wins whenever it can be read; the first is tried only after that fails. The
  // cast below cuts off a fraction, so 101.9 counts as 101.
  if (!getNumberVariable(&workspace->variables.store, read, second, value))
    getNumberVariable(&workspace->variables.store, read, first, value);
  return static_cast<int>(value);
}

}  // namespace

void dropInvalidOverlayEntries(EngineContext* workspace, std::string& text) {
  const int last = workspace && workspace->root ? itemNumberAtOrBefore(workspace->root, 28900) : 0;
  // Item numbers are in hundredths: a last item of 1250 gives a top of 12, so entry 12 is valid
  // and 13 is not. Without a workspace or root the top is 0 and only entry 0 is valid.
  const long top = last > 0 && last <= 28900 ? last / 100 : 0;
  const std::vector<std::string> tokens = listTokens(text);
  bool invalid = false;
  long value = 0;
  for (const std::string& token : tokens)
    if (wholeNumber(token, &value) && (value < 0 || value > top)) invalid = true;
  // A word that is no number does not cause a rebuild but is lost in one: with a top of 12, "3 x"
  // stays as it is while "3 x 15" becomes "3".
  if (!invalid) return;
  const char separator = listSeparator(text);
  std::string rebuilt;
  for (const std::string& token : tokens) {
    if (!wholeNumber(token, &value) || value < 0 || value > top) continue;
    if (!rebuilt.empty()) rebuilt += separator;
    rebuilt += std::to_string(value);
  }
  text = rebuilt;
}

bool readOverlayList(EngineContext* workspace, const std::string& name, std::string& text) {
  text.clear();
  if (!workspace || name.size() < 2) return false;
  VariableStore* variables = &workspace->variables.store;
  platform::StatusWord read;  // a list that cannot be read is missing
  if (!getStringVariableStd(variables, read, name, text)) {
    text.clear();
    return false;
  }
  // Chosen from the base text alone, before anything is joined. A base of "7" or an empty one
  // holds no separator and gives a blank.
  const char separator = listSeparator(text);
  for (char digit = '2'; digit <= '5'; ++digit) {
    std::string continuation = name;
    // "TYPES.I3.OV$" becomes "TYPES.I3.O2$", then "TYPES.I3.O3$" and so on. The size check at the
    // start ensures that this position exists.
    continuation[continuation.size() - 2] = digit;
    std::string piece;
    // The first gap ends the joining, so pieces must be stored under consecutive digits. A piece
    // that would bring the text to 1200 characters or more is left out whole, together with those
    // after it, so no number is cut in two.
    if (!getStringVariableStd(variables, read, continuation, piece)) break;
    if (text.size() + 1 + piece.size() >= kJoinedListLimit) break;
    text += separator;
    text += piece;
  }
  dropInvalidOverlayEntries(workspace, text);
  return true;
}

namespace {

constexpr long kLargestListNumber = 251;
constexpr size_t kMaxTokenLength = 7;
constexpr size_t kWholeListLimit = 255;
constexpr size_t kFirstPieceLimit = 79;  // index of the first number above 99
constexpr size_t kPieceNumbers = 83;
constexpr size_t kPieceText = 249;
constexpr int kMaxPieces = 5;  // the base variable and digits 2..5

std::string continuationName(const std::string& name, int piece) {
  std::string out = name;
  // Piece 1 gives the digit 2 and piece 4 the digit 5. Piece 0 is the base variable and must not
  // come here: it would give the digit 1, which the reader does not look for.
  out[out.size() - 2] = char('0' + piece + 1);
  return out;
}

}  // namespace

bool writeOverlayList(EngineContext* workspace, const std::string& name, const std::string& text) {
  if (!workspace || name.size() < 2) return false;
  VariableStore* variables = &workspace->variables.store;
  // The separator: the last blank or comma that comes before a token.
  char separator = ' ';
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if ((text[i] == ' ' || text[i] == ',') && text[i + 1] != ' ' && text[i + 1] != ',') separator = text[i];
  std::vector<long> kept;
  size_t firstLarge = std::string::npos;
  long value = 0;
  for (const std::string& token : listTokens(text)) {
    if (token.size() > kMaxTokenLength || !wholeNumber(token, &value) || value > kLargestListNumber) continue;
    if (value > 99 && firstLarge == std::string::npos) firstLarge = kept.size();
    kept.push_back(value);
  }
  // A short list without large numbers is stored exactly as it came, without the filtering above.
  // Its continuations must go, or the reader would join the numbers of an earlier, longer list to
  // it.
  if (firstLarge == std::string::npos && text.size() < kWholeListLimit) {
    bool written = setStringVariable(variables, engineStatus().statusCode, name, text) == 1;
    for (int piece = 1; piece < kMaxPieces; ++piece)
      deleteVariable(variables, engineStatus().statusCode, continuationName(name, piece));
    return written;
  }
  bool written = false;
  size_t next = 0;
  int piece = 0;
  for (; piece < kMaxPieces && (piece == 0 || next < kept.size()); ++piece) {
    size_t limit = kPieceNumbers;
    // The base ends before the first number above 99: "5 20 150 7" puts "5 20" in the base and
    // "150 7" under the digit 2. A list beginning with 150 gets an empty base, which is still
    // written because the reader gives up when the base is missing.
    if (piece == 0 && firstLarge != std::string::npos && firstLarge <= kFirstPieceLimit) limit = firstLarge;
    std::string part;
    // The length is tested before a number is added, so a piece can run past 249 by one number:
    // three-digit numbers stop at 63 of them, or 251 characters. Numbers left over after the fifth
    // piece are not stored.
    for (size_t taken = 0; taken < limit && next < kept.size() && part.size() <= kPieceText; ++taken, ++next) {
      if (!part.empty()) part += separator;
      part += std::to_string(kept[next]);
    }
    written = setStringVariable(variables, engineStatus().statusCode,
                                piece == 0 ? name : continuationName(name, piece), part) == 1;
  }
  for (; piece < kMaxPieces; ++piece)
    deleteVariable(variables, engineStatus().statusCode, continuationName(name, piece));
  return written;
}

void remapOverlayLists(EngineContext* workspace, const int* map) {
  const int types = itemTypeCount(workspace);
  for (int i = 1; i <= types; ++i) {
    std::string text;
    // Reading drops numbers above the root's present last item before the map is consulted, so it
    // matters whether the root is renumbered before or after this call. A type without a list is
    // skipped and does not gain one.
    if (!itemTypeOverlay(workspace, i, text)) continue;
    std::string mapped;
    long value = 0;
    for (const std::string& token : listTokens(text)) {
      if (!wholeNumber(token, &value) || value < 0 || value > kLargestListNumber) continue;
      const int to = map[value];
      if (to == 32767) continue;
      // The old order is kept, and two numbers with the same target both stay, so the new list can
      // hold duplicates.
      if (!mapped.empty()) mapped += ' ';
      mapped += std::to_string(to);
    }
    setItemTypeOverlay(workspace, i, mapped);
  }
}

int itemTypeCount(EngineContext* workspace) { return splitCount(workspace, "TYPES.NITEMS", "TYPES.NITEM2"); }

int currentItemType(EngineContext* workspace) { return splitCount(workspace, "TYPES.CITEM", "TYPES.CITEM2"); }

bool itemTypeOverlay(EngineContext* workspace, int n, std::string& text) {
  return readOverlayList(workspace, "TYPES.I" + std::to_string(n) + ".OV$", text);
}

bool setItemTypeOverlay(EngineContext* workspace, int n, const std::string& text) {
  return writeOverlayList(workspace, "TYPES.I" + std::to_string(n) + ".OV$", text);
}

void normaliseLayerCounts(EngineContext* workspace) {
  if (!workspace) return;
  float stored = 0.0f;
  platform::StatusWord read;
  if (!getNumberVariable(&workspace->variables.store, read, "ZNOL2", stored))
    getNumberVariable(&workspace->variables.store, read, "ZNOL", stored);
  const int layers = static_cast<int>(stored);
  if (layers > 100) setLayerCount(workspace, layers > kMaxLayers ? kMaxLayers : layers);
  int types = itemTypeCount(workspace);
  if (types > 100) {
    setItemTypeCount(workspace, types);
    setCurrentItemType(workspace, currentItemType(workspace));
    types = 100;
  }
  for (int i = 1; i < types; ++i) {
    std::string text;
    // Reading joins the pieces and writing splits them again by the current rules. Entries the
    // reader finds invalid disappear from the stored list on the way.
    if (itemTypeOverlay(workspace, i, text)) setItemTypeOverlay(workspace, i, text);
  }
}

int readOverlayFlags(EngineContext* workspace, bool layoutSlots, const std::string& name, uint8_t* flags) {
  const int slots = layoutSlots ? kLayoutLockSlots : kLayerSlots;
  // Clearing comes before every return, so a null workspace or a missing variable still leaves the
  // caller a fully zeroed array. The buffer must have room for the slots of the chosen kind.
  std::fill(flags, flags + slots, uint8_t(0));
  if (!workspace) return 0;
  std::string text;
  if (name.rfind("STATE.", 0) == 0) {
    if (!readOverlayList(workspace, name, text)) return 0;
  } else {
    platform::StatusWord read;
    if (!getStringVariableStd(&workspace->variables.store, read, name, text)) return 0;
  }
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) < '!') ++i;
    const size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= '!') ++i;
    if (i == start) break;
    const std::string token = text.substr(start, i - start);
    long slot = -1;
    if (layoutSlots) {
      for (int k = 0; k < kLayoutLayerCount; ++k)
        if (token == layoutLayerName(k)) slot = k;
      long value = 0;
      if (slot < 0 && wholeNumber(token, &value) && value >= 1 && value <= 100) slot = value + 22;
    } else {
      slot = std::strtol(token.c_str(), nullptr, 10);
    }
    // Numbers from a layer list are not range-checked before this point; a 300 or a -1 is ignored
    // here instead of being written outside the array.
    if (slot >= 0 && slot < slots) flags[slot] = 1;
  }
  return 1;
}

void loadOverlayLocks(EngineContext* workspace, bool layoutSlots) {
  if (!workspace) return;
  (void)readOverlayFlags(workspace, layoutSlots, "STATE.OVSLK$", workspace->overlayLocks.data());
}

int flagsToNumberList(const uint8_t* flags, int n, std::string& text) {
  text.clear();
  int count = 0;
  for (int i = 0; i <= n; ++i) {
    if (!flags[i]) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(i);
    ++count;
  }
  return count;
}

void storeOverlayLocks(EngineContext* workspace, const int32_t* values) {
  if (!workspace) return;
  const int n = std::min(layerCount(workspace), kMaxLayers);
  bool changed = false;
  for (int i = 0; i <= n; ++i) {
    // A 2 is passed over before the comparison, so it neither alters the flag nor counts as a
    // change. An array of nothing but 2s therefore writes no variable and stamps no times.
    if (values[i] == 2) continue;
    const uint8_t flag = values[i] == 1 ? 1 : 0;
    changed = changed || workspace->overlayLocks[size_t(i)] != flag;
    workspace->overlayLocks[size_t(i)] = flag;
  }
  if (!changed) return;
  std::string text;
  (void)flagsToNumberList(workspace->overlayLocks.data(), n, text);
  defineVariable(&workspace->variables.store, engineStatus().statusCode, "STATE.");
  (void)writeOverlayList(workspace, "STATE.OVSLK$", text);
  stampPartTimes(workspace, 1);
}

void getOverlayLocks(EngineContext* workspace, int part, uint8_t* flags) {
  std::fill(flags, flags + kLayerFlagCount, uint8_t(0));
  if (!workspace) return;
  if (workspace->partCount > 0) {
    // Starts zeroed, so a flag the call below leaves unset reads as unlocked. The workspace's own
    // flags are not mixed in once there are parts.
    std::array<uint8_t, kLayerFlagCount> partLocks{};
    (void)getPartOverlayLocks(workspace, part, &partLocks);
    std::copy(partLocks.begin(), partLocks.end(), flags);
    return;
  }
  std::copy(workspace->overlayLocks.begin(), workspace->overlayLocks.begin() + kLayerFlagCount, flags);
}

int getCombinedOverlayLocks(EngineContext* workspace, int32_t* values) {
  if (!workspace) return 0;
  const int n = std::min(layerCount(workspace), kMaxLayers);
  for (int i = 0; i <= n; ++i) values[i] = workspace->overlayLocks[size_t(i)];
  for (int p = 1; p <= workspace->partCount; ++p) {
    if (isPartDeleted(workspace, p)) continue;
    std::array<uint8_t, kLayerFlagCount> partLocks{};
    (void)getPartOverlayLocks(workspace, p, &partLocks);
    // If the workspace locks layer 3 and part 2 does not, values[3] becomes 2 and stays so
    // whatever later parts hold. Given to setAllOverlayLocks, that 2 leaves each side's flag as it
    // was.
    for (int i = 0; i <= n; ++i)
      if ((partLocks[size_t(i)] != 0) != (workspace->overlayLocks[size_t(i)] != 0)) values[i] = 2;
  }
  return n;
}

int setPartOverlayLocks(EngineContext* workspace, const int32_t* values, int part) {
  if (!workspace) return 0;
  const int n = std::min(layerCount(workspace), kMaxLayers);
  if (part <= 0) {
    storeOverlayLocks(workspace, values);
    return n;
  }
  std::array<uint8_t, kLayerFlagCount> locks{};
  (void)getPartOverlayLocks(workspace, part, &locks);
  bool changed = false;
  for (int i = 0; i < kLayerFlagCount; ++i) {
    uint8_t flag = 0;
    // The values are read only up to index n, so the caller's array needs n + 1 entries; the flags
    // above n keep the 0 set before.
    if (i <= n) flag = values[i] == 2 ? locks[size_t(i)] : uint8_t(values[i] != 0 ? 1 : 0);
    changed = changed || (flag != 0) != (locks[size_t(i)] != 0);
    locks[size_t(i)] = flag;
  }
  if (!changed) return n;
  // This is no recursion: the argument order picks another overload, which takes the finished
  // flags.
  setPartOverlayLocks(workspace, part, locks.data(), n);
  touchPartTime(workspace, part);
  return n;
}

int setAllOverlayLocks(EngineContext* workspace, const int32_t* values) {
  if (!workspace) return 0;
  storeOverlayLocks(workspace, values);
  // Starts at 1 because part 0 would store the workspace flags a second time. Deleted parts are
  // not skipped, unlike in getCombinedOverlayLocks.
  for (int p = 1; p <= workspace->partCount; ++p) (void)setPartOverlayLocks(workspace, values, p);
  return std::min(layerCount(workspace), kMaxLayers);
}

}  // namespace engine
