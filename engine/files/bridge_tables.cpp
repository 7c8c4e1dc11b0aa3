#include "engine/files/bridge_tables.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/files/big_endian.h"
#include "engine/files/codepage.h"
#include "engine/files/icode_container.h"
#include "engine/files/item_stream.h"
#include "engine/files/page_cache.h"
#include "engine/files/section_bytes.h"
#include "engine/files/workspace_file.h"
#include "pal/folder_file.h"
#include "pal/native_path.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kEntryHead = 12;
constexpr int kMaxWidthCount = 120;
constexpr size_t kMaxEmbeddedName = 259;

void corrupt(FileLayer& fl) { fl.status.set(status::NICODW); }

std::int32_t mainDesignTable(FileLayer& fl, const WorkspaceFile& file) {
  std::int32_t start = 0, end = 0;
  lookupAddressTable(fl, file.fileCode, kPage1TablePosition, kEntryDesignDirectory, start, end);
  return fl.status.isBlank() ? end : 0;
}

// Skips the empty rest of a page: at its end, or on a zero byte where an
// entry would start. False when the section ends or a page fails.
bool toEntryStart(FileLayer& fl, std::int32_t end) {
  if (fl.workspace.position >= end) return false;
  if (fl.workspace.offset >= kPageSize || *cursorBytes(fl) == 0) {
    if ((fl.workspace.page + 1) * kPageSize >= end) return false;  // the rest is empty
    nextWorkspacePage(fl);
    if (!fl.status.isBlank()) return false;
  }
  return fl.workspace.position < end;
}

}  // namespace

int readBridgeSetTables(RestoreOptions* options, FileLayer& fl, WorkspaceFile& file,
                        ItemStreamState& state, int mode) {
  const bool shared = mode == 2;
  BridgeSetTable& table = shared ? state.sharedBridgeSets : state.bridgeSets;
  table.clear();
  const int entry = shared ? kEntryBridgeSets2 : kEntryBridgeSets;
  SectionSpan& span = file.sections[entry];
  span = SectionSpan{};
  std::int32_t design = 0;
  if (options && !options->designName.empty()) {
    design = findOneUpPosition(*options);
  } else {
    design = mainDesignTable(fl, file);
  }
  if (design == 0) {
    fl.status.clear();
    return -1;
  }
  lookupAddressTable(fl, file.fileCode, design, entry, span.start, span.end);
  if (!fl.status.isBlank()) {
    fl.status.clear();
    return -1;
  }
  if (span.empty()) return 0;
  if (!seekCursor(fl, span.start)) return -1;

  int result = 1;
  while (toEntryStart(fl, span.end)) {
    if (!fitInPage(fl, kEntryHead)) break;
    if (static_cast<std::int64_t>(fl.workspace.position) + kEntryHead > span.end) {
      corrupt(fl);
      break;
    }
    const std::uint8_t* p = cursorBytes(fl);
    BridgeLayout layout;
    layout.mode = p[0];
    layout.sideCode = p[1];
    layout.bridgeCount = p[2];
    int widthCount = p[3] >> 1;
    layout.perWidth = static_cast<std::int16_t>(p[3] & 1);
    layout.bridgeWidth = getBE32Float(p + 4);
    layout.nickWidth = getBE32Float(p + 8);
    if (widthCount > kMaxWidthCount) {
      widthCount = 0;
      layout.nickWidth = 0.0f;
      result = 10;
    }
    bool gapCorrected = false;
    if (layout.bridgeWidth < 0.0f || layout.bridgeWidth > 10000.0f) {
      layout.bridgeWidth = layout.bridgeCount > 0 ? 1.0f : 0.0f;
      layout.mode = 1;
      gapCorrected = true;
      result = 12;
    }
    const int positions = layout.mode == 3
                              ? layout.bridgeCount
                              : (layout.mode == 2 ? 1 : 0);
    const int floats = (widthCount + positions) * (shared ? 2 : 1);
    const int length = kEntryHead + 4 * floats;
    if (length > bytesLeftInPage(fl) ||
        static_cast<std::int64_t>(fl.workspace.position) + length > span.end) {
      corrupt(fl);
      break;
    }
    int at = kEntryHead;
    auto next = [&] {
      const float v = getBE32Float(p + at);
      at += 4;
      return v;
    };
    for (int i = 0; i < widthCount; ++i) layout.bridgeWidths[i] = next();
    for (int i = 0; i < positions; ++i) layout.bridgePositions[i] = next();
    if (shared) {
      // The second value set: widths and positions of the nicks.
      for (int i = 0; i < widthCount && i < kMaxLayoutNicks; ++i) layout.nickWidths[i] = next();
      layout.nickCount = static_cast<std::int16_t>(std::min(positions, kMaxLayoutNicks));
      for (int i = 0; i < positions; ++i) {
        const float v = next();
        if (i < kMaxLayoutNicks) layout.nickPositions[i] = v;
      }
    }
    if (!gapCorrected) removeDuplicateBridge(layout);
    advanceCursor(fl, length);
    BridgeSet* set = shared ? setLineBridges(&layout, nullptr) : setLineBridgesPlain(&layout, nullptr);
    table.append(set);
  }
  if (!fl.status.isBlank()) return result;
  return result;
}

bool isSafeEmbeddedName(const std::string& name) {
  if (name.empty() || name.size() > kMaxEmbeddedName) return false;
  if (name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (c == '/' || c == '\\' || c == ':') return false;
  }
  // Names the engine's file units keep for devices.
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper != "STDOUT" && upper != "TTY";
}

int readExternalFileList(const std::string& folder, FileLayer& fl, WorkspaceFile& file,
                         const CodePageConverter& converter) {
  namespace fs = std::filesystem;
  const std::int32_t design = mainDesignTable(fl, file);
  SectionSpan& span = file.sections[kEntryEmbeddedFiles];
  span = SectionSpan{};
  if (design == 0) {
    fl.status.clear();
    return 0;
  }
  lookupAddressTable(fl, file.fileCode, design, kEntryEmbeddedFiles, span.start, span.end);
  if (!fl.status.isBlank() || span.empty()) {
    fl.status.clear();
    return 0;
  }
  if (!seekCursor(fl, span.start)) return 0;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(pal::nativePath(folder)), ec);
  int written = 0;
  std::vector<char> chunk(kPageSize);
  for (std::int32_t index = 0; toEntryStart(fl, span.end); ++index) {
    std::string stored;
    std::uint8_t c = 0;
    for (;;) {
      if (fl.workspace.position >= span.end) return corrupt(fl), written;
      if (!takeRunByte(fl, c)) return written;
      if (c == 0) break;
      if (stored.size() >= kMaxEmbeddedName) return corrupt(fl), written;
      stored.push_back(static_cast<char>(c));
    }
    std::uint8_t sizeBytes[4];
    for (auto& b : sizeBytes) {
      if (fl.workspace.position >= span.end) return corrupt(fl), written;
      if (!takeRunByte(fl, b)) return written;
    }
    const std::int32_t size = getBE32(sizeBytes);
    if (size < 0 || static_cast<std::int64_t>(fl.workspace.position) + size > span.end)
      return corrupt(fl), written;
    std::string name;
    convertText(converter, name, stored, 1, index, 0);

    // Only a plain name inside the folder is written; a link standing under
    // the name is refused, and the old file is replaced only once the new
    // contents are complete.
    pal::FolderFileWrite out;
    bool writing = false;
    if (!ec && isSafeEmbeddedName(name)) {
      const fs::path target = (root / fs::path(name)).lexically_normal();
      if (target.parent_path() == root.lexically_normal())
        writing = pal::beginFolderFile(out, root.string(), name);
    }
    std::int32_t left = size;
    while (left > 0) {
      const int step = std::min<std::int32_t>(left, kPageSize);
      for (int i = 0; i < step; ++i) {
        if (!takeRunByte(fl, c)) return written;
        chunk[static_cast<size_t>(i)] = static_cast<char>(c);
      }
      if (writing) writing = pal::writeFolderFile(out, chunk.data(), static_cast<pal::DWORD>(step));
      left -= step;
    }
    if (writing && pal::commitFolderFile(out)) ++written;
  }
  return written;
}

}  // namespace engine
