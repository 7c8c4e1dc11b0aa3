/*
 * Keeps the properties of a canvas's numbered parts as variables in the workspace store, under
 * names built from the part or layer number. Type and deleted flag are held in ctx->parts as well,
 * where a negative entry means unknown and sends the reader to the store; their setters write the
 * store first and the entry after it. Live indexes are not stored but counted by walking the parts
 * from 1, so a deletion renumbers the parts behind it at once. The current part comes from two
 * fields, a selection and a cached number, and its setters then copy the outcome into the store's
 * own record.
 */
#include "engine/base/engine_status.h"
#include "engine/layers/parts_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_names.h"
#include "engine/variables/variable_access.h"
#include "platform/strings.h"

namespace engine {

namespace {

// Converts to float without rounding, so a count clamped to this limit is handed to the store
// unchanged.
constexpr int32_t kLargeCopyLimit = 250000000;
constexpr int32_t kCopyLimit = 250;
constexpr size_t kPartNameLimit = 255;

VariableStore* vars(EngineContext* ctx) { return &ctx->variables.store; }

// For n = 3 and "TYPE" this gives "STDR.P3.TYPE".
std::string partVariable(int n, const char* member) { return "STDR.P" + std::to_string(n) + "." + member; }
std::string layerIdVariable(int k) { return "STDR.O" + std::to_string(k) + "ID"; }

// A part's stored number; a read that fails reads as missing and reports
// into a word of its own.
bool readNumber(EngineContext* ctx, const std::string& name, float& value) {
  platform::StatusWord read;
  // The null test must come first because vars() dereferences ctx; callers such as
  // getPartCopyCount rely on it to get their default for a null workspace.
  return ctx && getNumberVariable(vars(ctx), read, name, value) != 0;
}

// Halves go away from zero: 2.5 gives 3 and 0.4 gives 0.
int rounded(float value) { return static_cast<int>(std::lround(value)); }

// A stored number as a whole number, truncated; `outside` for one beyond
// the range of an int (or not a number), as a damaged file may hold.
int wholeNumber(float value, int outside) {
  // Converting a float beyond int's range is undefined in C++, so the range is tested first; a NaN
  // fails both comparisons and also ends as `outside`.
  return value > -2147483520.0f && value < 2147483520.0f ? static_cast<int>(value) : outside;
}

bool inSlots(int n) { return n >= 1 && n <= kMaxPartNumber; }

// Writes a part variable; when the store refuses because the part's groups
// do not exist yet, defines them and writes again.
template <typename Write>
bool writePartVariable(EngineContext* ctx, int n, Write write) {
  // The write may run twice, so it must be repeatable. The groups are defined from the outside in,
  // "STDR." before "STDR.P3.", and the second attempt decides the result.
  if (write()) return true;
  defineVariable(vars(ctx), engineStatus().statusCode, "STDR.");
  defineVariable(vars(ctx), engineStatus().statusCode, "STDR.P" + std::to_string(n) + ".");
  return write();
}

bool setPartNumber(EngineContext* ctx, int n, const char* member, float value) {
  const std::string name = partVariable(n, member);
  return writePartVariable(
      ctx, n, [&] { return setNumberVariable(vars(ctx), engineStatus().statusCode, name, value) == 1; });
}

bool setPartText(EngineContext* ctx, int n, const char* member, const std::string& text) {
  const std::string name = partVariable(n, member);
  return writePartVariable(
      ctx, n, [&] { return setStringVariable(vars(ctx), engineStatus().statusCode, name, text) == 1; });
}

// 0 stands for "no identity", whether the variable is missing or holds 0; assignLayerIds and
// findLayerById build on that.
int layerId(EngineContext* ctx, int k) {
  float value = 0.0f;
  return readNumber(ctx, layerIdVariable(k), value) ? rounded(value) : 0;
}

std::string withoutDirectory(const std::string& file) {
  // The colon is a separator too, so that "C:hinge" is cut to "hinge" although it has no slash.
  size_t cut = file.find_last_of("\\/:");
  return cut == std::string::npos ? file : file.substr(cut + 1);
}

bool sameText(const std::string& a, const std::string& b) {
  return platform::compareUtf8NoCase(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// --- workspace-level settings ---

bool readDesignGrain(EngineContext* ctx, float& value) { return readNumber(ctx, "GRAIN", value); }
bool readDesignSide(EngineContext* ctx, float& value) { return readNumber(ctx, "SIDE", value); }
bool readDesignBoardSide(EngineContext* ctx, float& value) { return readNumber(ctx, "DSIDE", value); }

int designGrainCode(EngineContext* ctx) {
  float grain = 0.0f;
  if (!readDesignGrain(ctx, grain)) return 1;
  // Adding 0.5 and truncating makes values from 0.5 up to just below 1.5 count as 1; anything else
  // gives 2.
  return static_cast<int>(grain + 0.5f) == 1 ? 1 : 2;
}

int designSide(EngineContext* ctx) {
  float side = 0.0f;
  return readDesignSide(ctx, side) && side < 0.0f ? -1 : 1;
}

int designBoardSide(EngineContext* ctx) {
  float side = 0.0f;
  return readDesignBoardSide(ctx, side) && side < 0.0f ? -1 : 1;
}

bool setDesignGrain(EngineContext* ctx, float value) {
  return ctx && setNumberVariable(vars(ctx), engineStatus().statusCode, "GRAIN", value) == 1;
}

bool setDesignBoardSide(EngineContext* ctx, float value) {
  return ctx && setNumberVariable(vars(ctx), engineStatus().statusCode, "DSIDE", value) == 1;
}

int getCanvasKind(EngineContext* ctx, std::string* canvasFile) {
  if (!ctx) return 0;
  // The file test comes before the part count, so 2 wins when both variables are defined; a caller
  // passing null skips it and gets only 0 or 1.
  if (canvasFile && getStringVariableStd(vars(ctx), engineStatus().statusCode, "STDR.CANV$", *canvasFile))
    return 2;
  float parts = 0.0f;
  return readNumber(ctx, "STDR.NPARTS", parts) && rounded(parts) > 0 ? 1 : 0;
}

// --- counting and numbering ---

namespace {
// "STDR.NPARTS" never exceeds the number of part slots; a stored value
// beyond them (a damaged file) reads as the last slot, so that no table
// indexed by part number is read past its end.
int storedPartCount(EngineContext* ctx) {
  float parts = 0.0f;
  // Written as a negated comparison so that a NaN also counts as no parts.
  if (!readNumber(ctx, "STDR.NPARTS", parts) || !(parts > 0.0f)) return 0;
  // The limit is compared as a float before rounding, so a huge value never reaches the
  // conversion: 300 gives 250, and 0.3 gives 0.
  return parts >= float(kMaxPartNumber) ? kMaxPartNumber : rounded(parts);
}
}  // namespace

int currentPartIndex(EngineContext* ctx) {
  if (!ctx || ctx->mode != 1) return 0;
  float current = 0.0f;
  // This read also updates the cached number, and so do readPartCount and countLiveParts, which
  // call it; outside mode 1 the field stays as it was.
  ctx->currentPartNumber = readNumber(ctx, "STDR.IPART", current) ? rounded(current) : 0;
  return ctx->currentPartNumber;
}

int readPartCount(EngineContext* ctx, int& current) {
  current = currentPartIndex(ctx);
  return storedPartCount(ctx);
}

int countLiveParts(EngineContext* ctx, int& currentLive) {
  currentLive = liveIndexOfPart(ctx, currentPartIndex(ctx));
  // The live index of the highest part is the number of live parts: with parts 1 to 4 and part 2
  // deleted it is 3.
  return liveIndexOfPart(ctx, storedPartCount(ctx));
}

int partNumberOfLiveIndex(EngineContext* ctx, int k) {
  const int count = storedPartCount(ctx);
  if (count == 0) return 0;
  if (k <= 0) return k;
  int live = 0;
  int i = 1;
  // With parts 1 to 4, part 2 deleted and k = 2, the count is 1 after parts 1 and 2 and reaches 2
  // at part 3, which is returned. For k = 9 the walk stops at part 4, whether that part is live or
  // not.
  for (;; ++i) {
    if (isPartLive(ctx, i)) ++live;
    if (live >= k || i >= count) break;
  }
  return i;
}

int liveIndexOfPart(EngineContext* ctx, int n) {
  if (n <= 0) return n;
  const int count = storedPartCount(ctx);
  int live = 0;
  // A deleted n gets the index of the live part before it: with part 2 deleted, parts 1 and 2 both
  // give 1. Converting back with partNumberOfLiveIndex therefore returns n only for live parts.
  for (int i = 1;; ++i) {
    if (isPartLive(ctx, i)) ++live;
    if (i >= n || i >= count) break;
  }
  return live;
}

// --- per-part properties ---

int getPartType(EngineContext* ctx, int n) {
  if (!ctx || n < 1) return 0;
  // Numbers past the last slot have no entry and go straight to the store.
  if (n <= kMaxPartNumber && ctx->parts[size_t(n)].typeCache >= 0) return ctx->parts[size_t(n)].typeCache;
  float type = 0.0f;
  return readNumber(ctx, partVariable(n, "TYPE"), type) ? wholeNumber(type, kPartTypeOrdinary) : kPartTypeOrdinary;
}

int getPartTypeByLiveIndex(EngineContext* ctx, int k) { return getPartType(ctx, partNumberOfLiveIndex(ctx, k)); }

bool setPartType(EngineContext* ctx, int n, int type) {
  if (!ctx || n < 1) return false;
  setPartNumber(ctx, n, "TYPE", float(type));
  // Without this update getPartType would go on returning the old type, since it prefers the entry
  // to the store.
  if (n <= kMaxPartNumber) ctx->parts[size_t(n)].typeCache = int16_t(type);
  if (type == kPartTypeDesign3D) {
    setPartCopyCount(ctx, n, 1);
    deleteVariable(vars(ctx), engineStatus().statusCode, partVariable(n, "NCOPY$"));
  }
  return true;
}

bool isPartDeleted(EngineContext* ctx, int n) {
  if (!ctx || !inSlots(n)) return false;
  // A reference, so the value read below is kept in the slot and later calls need no lookup.
  int16_t& cache = ctx->parts[size_t(n)].deletedCache;
  if (cache < 0) {
    float deleted = 0.0f;
    cache = int16_t(readNumber(ctx, partVariable(n, "DEL"), deleted) ? rounded(deleted) : 0);
  }
  return cache != 0;
}

void setPartDeleted(EngineContext* ctx, int n, bool deleted) {
  if (!ctx || !inSlots(n)) return;
  setPartNumber(ctx, n, "DEL", deleted ? 1.0f : 0.0f);
  ctx->parts[size_t(n)].deletedCache = deleted ? 1 : 0;
}

// The slot test is needed here because isPartDeleted answers false for numbers outside the table,
// which would otherwise pass as live.
bool isPartLive(EngineContext* ctx, int n) { return inSlots(n) && !isPartDeleted(ctx, n); }

int32_t getPartCopyCount(EngineContext* ctx, int n) {
  float count = 0.0f;
  if (!inSlots(n) || !readNumber(ctx, partVariable(n, "NCOPY"), count)) return 1;
  return static_cast<int32_t>(count);
}

void setPartCopyCount(EngineContext* ctx, int n, int32_t count) {
  if (!ctx || !inSlots(n)) return;
  // The upper limit depends on the part's type, so set the type before the count: 1000 is stored
  // as 250 for an ordinary part but stays 1000 for a hardware part.
  count = std::clamp(count, int32_t(1), maxPartCopyCount(ctx, n));
  setPartNumber(ctx, n, "NCOPY", float(count));
}

int32_t maxPartCopyCount(EngineContext* ctx, int n) {
  if (!ctx || !inSlots(n)) return kCopyLimit;
  const int type = getPartType(ctx, n);
  return type == kPartTypeLayout || type == kPartTypeHardware || type == kPartTypeProduct ? kLargeCopyLimit
                                                                                          : kCopyLimit;
}

bool isPartReadOnly(EngineContext* ctx, int n) {
  if (!ctx || n < 1) return false;
  float readOnly = 0.0f;
  // The value is not rounded, unlike the deleted flag: 0.4 already makes the part read-only.
  return readNumber(ctx, partVariable(n, "READO"), readOnly) && readOnly != 0.0f;
}

bool setPartReadOnly(EngineContext* ctx, int n, bool readOnly) {
  if (!ctx || n < 1) return false;
  setPartNumber(ctx, n, "READO", readOnly ? 1.0f : 0.0f);
  // Setting read-only leaves the list in place; getPartOverlayLocks ignores it as long as the part
  // is read-only.
  if (!readOnly) deleteVariable(vars(ctx), engineStatus().statusCode, partVariable(n, "OVSLK$"));
  return true;
}

bool getPartOverlayLocks(EngineContext* ctx, int n, std::array<uint8_t, kLayerFlagCount>* flags) {
  // On false the caller's array is left untouched.
  if (!ctx || n < 1) return false;
  if (isPartReadOnly(ctx, n)) {
    flags->fill(1);
    return true;
  }
  flags->fill(0);
  std::string text;
  platform::StatusWord read;  // no list: no overlay locked
  getStringVariableStd(vars(ctx), read, partVariable(n, "OVSLK$"), text);
  readLayerNumberList(text, flags->data(), kLayerFlagCount);
  return true;
}

void setPartOverlayLocks(EngineContext* ctx, int n, const uint8_t* flags, int last) {
  if (!ctx || n < 1) return;
  std::string text;
  // `last` is inclusive, so flags must hold last + 1 entries, though no more than 251 are read.
  // Flags 0, 3 and 7 give "0 3 7".
  for (int i = 0; i <= last && i < kLayerFlagCount; ++i) {
    if (!flags[i]) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(i);
  }
  if (text.empty())
    deleteVariable(vars(ctx), engineStatus().statusCode, partVariable(n, "OVSLK$"));
  else setPartText(ctx, n, "OVSLK$", text);
}

bool getPartName(EngineContext* ctx, int n, std::string& out) {
  out.clear();
  if (!ctx) return false;
  bool found = getStringVariableStd(vars(ctx), engineStatus().statusCode, partVariable(n, "NAME$"), out) != 0;
  if (out.size() > kPartNameLimit) out.resize(kPartNameLimit);
  return found;
}

bool setPartName(EngineContext* ctx, int n, const std::string& text) {
  if (!ctx) return false;
  return setPartText(ctx, n, "NAME$", text.substr(0, kPartNameLimit));
}

int getPartV3D(EngineContext* ctx, int n) {
  float value = 0.0f;
  return readNumber(ctx, partVariable(n, "V3D"), value) ? wholeNumber(value, 0) : 0;
}

bool getPartHardwareDescription(EngineContext* ctx, int n, std::string& text) {
  text.clear();
  return ctx && n > 0 &&
         getStringVariableStd(vars(ctx), engineStatus().statusCode, partVariable(n, "HDESC$"), text) != 0;
}

bool setPartHardwareDescription(EngineContext* ctx, int n, const std::string& text) {
  return ctx && n >= 1 && setPartText(ctx, n, "HDESC$", text);
}

bool getPartHardwareProxy(EngineContext* ctx, int n, std::string& text, int& number) {
  text.clear();
  if (!ctx || n <= 0) return false;
  float value = 0.0f;
  // number is assigned only when "HPDN" is defined, so the caller must set a default first. The
  // result speaks for the text alone.
  if (readNumber(ctx, partVariable(n, "HPDN"), value)) number = rounded(value);
  return getStringVariableStd(vars(ctx), engineStatus().statusCode, partVariable(n, "HPROX$"), text) != 0;
}

bool setPartHardwareProxy(EngineContext* ctx, int n, const std::string& text, int number) {
  if (!ctx || n < 1) return false;
  setPartNumber(ctx, n, "HPDN", float(number));
  return setPartText(ctx, n, "HPROX$", text);
}

int findPartByFileName(EngineContext* ctx, const std::string& file, const std::string& name, int skip, int* second) {
  if (second) *second = -1;
  if (!ctx) return -1;
  std::vector<int> matches;
  for (int k = 1; k <= ctx->partCount && k <= kMaxPartNumber; ++k) {
    if (!isPartLive(ctx, k)) continue;
    const int type = getPartType(ctx, k);
    if (type != kPartTypeHardware && type != kPartTypeProduct) continue;
    std::string own;
    getStringVariableStd(vars(ctx), engineStatus().statusCode, partVariable(k, "FNAME$"), own);
    // Only the stored name is stripped, not the argument: a stored "lib/hinge" matches "LIB/Hinge"
    // and "hinge" but not "other/hinge".
    if (!sameText(own, file) && !sameText(withoutDirectory(own), file)) continue;
    // Skipping happens before names are compared, so it uses up file matches of any name. With
    // matches 2, 5 and 8 and skip 1, the name is looked for in 5 and 8 only.
    if (skip > 0) {
      --skip;
      continue;
    }
    matches.push_back(k);
  }
  if (matches.empty()) return -1;
  if (!name.empty()) {
    std::vector<int> named;
    for (int k : matches) {
      std::string own;
      getStringVariableStd(vars(ctx), engineStatus().statusCode, partVariable(k, "NAME$"), own);
      if (sameText(own, name)) named.push_back(k);
    }
    if (!named.empty()) {
      // Only parts that also bear the name are offered as second; a single one leaves it at -1
      // even if other parts match the file.
      if (second && named.size() > 1) *second = named[1];
      return named[0];
    }
  }
  if (second && matches.size() > 1) *second = matches[1];
  return matches[0];
}

void undeleteOrdinaryParts(EngineContext* ctx, std::array<uint8_t, kLayerFlagCount>* flags) {
  flags->fill(0);
  if (!ctx) return;
  for (int n = 1; n <= ctx->partCount && n <= kMaxPartNumber; ++n) {
    if (!isPartDeleted(ctx, n)) continue;
    (*flags)[size_t(n)] = 1;
    const int type = getPartType(ctx, n);
    // These types stay deleted but are already noted in flags, so a set flag alone does not mean
    // that the part was brought back.
    if (type == kPartTypeLayout || type == kPartTypeHardware || type == kPartTypeProduct) continue;
    setPartDeleted(ctx, n, false);
  }
}

void raisePartOutlineStale(EngineContext* ctx, int n, int level) {
  if (!ctx || !inSlots(n) || getPartType(ctx, n) == kPartTypeLayout) return;
  PartEntry& entry = ctx->parts[size_t(n)];
  if (entry.outlineStale < level) entry.outlineStale = int16_t(level);
  // Goes up even when a higher pending level stays, so it counts requests and not stale parts.
  ++ctx->staleOutlineCount;
}

// --- current part ---

namespace {
// The variable store reads the current part from its own record (the design
// database names and the built-in variables); it follows every change here.
void mirrorCurrentPart(EngineContext* ctx) { ctx->variables.store.currentPart = getCurrentPart(ctx); }
}  // namespace

int getCurrentPart(const EngineContext* ctx) {
  if (!ctx || ctx->partCount <= 0) return 0;
  // A selection of 0 is valid and overrides the cached number; only a negative one means none. The
  // variable "STDR.IPART" is not read here.
  return ctx->selectedPart >= 0 ? ctx->selectedPart : ctx->currentPartNumber;
}

void setCurrentPart(EngineContext* ctx, int n, int mode) {
  if (!ctx) return;
  ctx->selectionMode = int16_t(mode);
  ctx->selectedPart = int16_t(mode == 2 ? -1 : n);
  // Must follow the field changes, because the mirrored value is computed from them.
  mirrorCurrentPart(ctx);
}

void setCurrentPartByLiveIndex(EngineContext* ctx, int k, int mode) {
  if (!ctx) return;
  ctx->selectionMode = int16_t(mode);
  // The live index is turned into a part number at once, so parts deleted later do not shift the
  // selection.
  ctx->selectedPart = int16_t(mode == 2 ? -1 : partNumberOfLiveIndex(ctx, k));
  mirrorCurrentPart(ctx);
}

bool setCurrentPartNumber(EngineContext* ctx, int n) {
  if (!ctx) return false;
  bool written = setNumberVariable(vars(ctx), engineStatus().statusCode, "STDR.IPART", float(n)) == 1;
  if (!written) {
    defineVariable(vars(ctx), engineStatus().statusCode, "STDR.");
    written = setNumberVariable(vars(ctx), engineStatus().statusCode, "STDR.IPART", float(n)) == 1;
  }
  ctx->currentPartNumber = n;
  // Dropping the selection lets getCurrentPart return the new number, which a selection would
  // otherwise hide.
  ctx->selectedPart = -1;
  mirrorCurrentPart(ctx);
  return written;
}

// --- the active part set ---

bool partInActiveSet(const EngineContext* ctx, int n) {
  // Having no set means no restriction, whereas a set without ranges contains no part.
  if (!ctx || !ctx->activeParts) return true;
  for (const PartNumberRange& r : *ctx->activeParts)
    if (n >= r.low && n <= r.high) return true;
  return false;
}

// --- layer identities ---

int assignLayerIds(EngineContext* ctx, int current) {
  const int layers = layerCount(ctx);
  if (layers <= 0 || current <= 0) return 0;
  int largest = 0;
  // New identities wait until every layer has been read, since the largest one may come last. If
  // layers 1 and 3 hold 4 and 7, existing layers 2 and 4 get 8 and 9.
  std::vector<int> noted;
  char path[16];
  for (int k = 1; k <= layers; ++k) {
    const int id = layerId(ctx, k);
    if (id != 0) {
      largest = std::max(largest, id);
    } else {
      layerPathName(k, path);
      if (ctx->root && lookupSection(ctx, ctx->root, path)) noted.push_back(k);
    }
  }
  for (int k : noted) {
    ++largest;
    if (setNumberVariable(vars(ctx), engineStatus().statusCode, layerIdVariable(k), float(largest)) != 1) {
      defineVariable(vars(ctx), engineStatus().statusCode, "STDR.");
      setNumberVariable(vars(ctx), engineStatus().statusCode, layerIdVariable(k), float(largest));
    }
  }
  return largest;
}

void mapLayerIds(EngineContext* ctx, EngineContext* other, int* map) {
  map[0] = 0;
  const int layers = layerCount(ctx);
  for (int i = 1; i <= layers; ++i) {
    int id = 0;
    // map needs layerCount(ctx) + 1 entries, as it is indexed by layer number from 0.
    map[i] = findLayerById(ctx, other, i, id);
  }
}

int findLayerById(EngineContext* ctx, EngineContext* other, int i, int& id) {
  id = i == 0 ? 0 : layerId(ctx, i);
  if (i == 0) return 0;
  // Without this exit a layer lacking an identity would match the first layer of the other
  // workspace that lacks one too, as both read as 0.
  if (id == 0) return -1;
  const int otherLayers = layerCount(other);
  for (int j = 1; j <= otherLayers; ++j)
    if (layerId(other, j) == id) return j;
  return 0;
}

void swapLayerIds(EngineContext* ctx, int i, int j) {
  if (!ctx) return;
  float a = 0.0f, b = 0.0f;
  const bool hasA = readNumber(ctx, layerIdVariable(i), a);
  const bool hasB = readNumber(ctx, layerIdVariable(j), b);
  if (!hasA && !hasB) return;
  defineVariable(vars(ctx), engineStatus().statusCode, "STDR.");
  // If only one layer has an identity, the other's 0 is written in its place and reads as none:
  // identities 5 and none become none and 5.
  setNumberVariable(vars(ctx), engineStatus().statusCode, layerIdVariable(i), b);
  setNumberVariable(vars(ctx), engineStatus().statusCode, layerIdVariable(j), a);
}

int partNumberOfPath(std::string_view path) {
  // The colon inside the prefix must be passed over. In ":S:D:P4" a search from 2 would stop at
  // the colon before "D" and give 0; from 3 it finds the one before "P4".
  const size_t from = path.size() >= 2 && path[0] == ':' && (path[1] == 'S' || path[1] == 's') ? 3 : 2;
  if (path.size() <= from) return 0;
  const size_t colon = path.find(':', from);
  if (colon == std::string_view::npos || colon + 1 >= path.size()) return 0;
  if (path[colon + 1] != 'P' && path[colon + 1] != 'p') return 0;
  int part = 0;
  size_t i = colon + 2;
  for (; i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i) {
    part = part * 10 + (path[i] - '0');
    // Testing at every digit keeps a long run of digits from overflowing the int.
    if (part > kMaxParts) return 0;
  }
  // Digits end at the first other character. For ":S1:P3:L1" the colon is at 3, the digit at 5 and
  // i ends at 6, which gives 3.
  return i > colon + 2 && part > 0 ? part : 0;
}

}  // namespace engine
