/*
 * Opens, checks and closes native workspace files and reads variable records at the file layer's
 * cursor. An open succeeds only when readWorkspaceHeader accepts the file; otherwise the channel
 * is closed again and the file code forgotten. The cursor belongs to the FileLayer, not to the
 * WorkspaceFile: nextVariableRecord stops it at the start of a record, and one of the readCursor
 * functions then takes the value and moves past it. Failures are reported through fl.status.
 */
#include "engine/files/workspace_file.h"

#include <array>
#include <cstring>

#include "engine/files/big_endian.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_kind.h"
#include "engine/files/page_cache.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/charset.h"
#include "engine/variables/variable_name.h"
#include "platform/file_unit.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// "FTYPE" and one character naming a foreign file kind 2..14.
void setForeignKindStatus(FileLayer& fl, int kind) {
  static constexpr char kKindChars[] = "0123456789ABCDE";
  // Any other kind leaves the status already set. The kind is an index into the characters, so 10
  // gives "FTYPEA".
  if (kind < 2 || kind > 14) return;
  char code[7] = "FTYPE ";
  code[5] = kKindChars[kind];
  fl.status.set(std::string_view(code, 6));
}

// Records never cross a page end; one that would is corrupt.
bool variableRecordFits(FileLayer& fl, int length) {
  if (fl.workspace.offset + length <= kPageSize) return true;
  fl.status.set(status::NICODW);
  return false;
}

// Offset within the page and position in the file must move together: the first guards the page
// end, the second the section end.
void advanceWorkspaceCursor(FileLayer& fl, int n) {
  fl.workspace.offset = static_cast<std::int16_t>(fl.workspace.offset + n);
  fl.workspace.position += n;
}

}  // namespace

WorkspaceFile::~WorkspaceFile() { freeItemList(&itemScratch); }

void openWorkspaceFile2D(FileLayer& fl, const std::string& name, bool search, PageStream* stream,
                         platform::SearchPathEntry& found, std::unique_ptr<WorkspaceFile>& file,
                         bool skipImages) {
  file.reset();
  int code = 0;
  if (stream) {
    code = openStreamFileCode(fl, stream, kOpenRaw, CFILEWSREAD);
  } else {
    const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
    const bool useFolders = search && platform::isSearchableName(name);
    // Set in advance so that a search path without workspace folders still ends as a missing file;
    // each actual attempt clears it first.
    fl.status.set(status::UFANEX);
    platform::setLastFileName(name);
    if (!useFolders) {
      fl.status.clear();
      code = findOrOpenFileCode(fl, name, kOpenRaw, CFILEWSREAD);
      if (code != 0) useFileCode(fl, code);
    } else {
      for (const platform::SearchPathEntry& entry : saved) {
        if (entry.kind != platform::kSearchWorkspace) continue;
        fl.status.clear();
        // With the path narrowed to one folder, a hit tells which entry held the file. The full
        // path is restored after the loop.
        platform::setSearchPath({entry});
        code = findOrOpenFileCode(fl, name, kOpenRaw, CFILEWSREAD);
        if (code != 0) {
          useFileCode(fl, code);
          found = entry;
          break;
        }
      }
    }
    platform::setSearchPath(saved);
  }

  if (code != 0) {
    file = std::make_unique<WorkspaceFile>();
    file->fileCode = static_cast<std::uint8_t>(code);
    file->skipImages = skipImages ? 1 : 0;
    file->open = 1;
    fl.workspaceCode = static_cast<std::uint8_t>(code);
    readWorkspaceHeader(fl, *file);
    if (!fl.status.isBlank()) {
      file.reset();
      closeChannel(fl, code);
      forgetFileCode(fl, code);
    }
  }
  fl.workspaceOpen = file ? 1 : 0;
}

void readWorkspaceHeader(FileLayer& fl, WorkspaceFile& file) {
  placeWorkspaceCursor(fl, kPageSize);
  if (fl.status == status::UIFEOF) {
    // Shorter than one page, so no workspace: a foreign file is still told
    // by its kind (the short read leaves the rest of the page zero).
    std::array<std::uint8_t, kPageSize> copy;
    std::memcpy(copy.data(), slotBuffer(fl, fl.workspace.slot), kPageSize);
    setForeignKindStatus(fl, detectFileKind(copy.data()));
    return;
  }
  if (!fl.status.isBlank()) return;
  const std::uint8_t* page = slotBuffer(fl, fl.workspace.slot);

  if (std::memcmp(page, kIcodeTag, kTagLength) != 0) {
    fl.status.set(status::UIFWSP);
  } else {
    file.formatVersion = static_cast<std::uint16_t>(getBE16(page + kVersionOffset));
    if (file.formatVersion < kFirstCleanPlatformVersion && std::memcmp(page + 7, "AIX", 3) == 0) {
      file.oldPlatform = 1;
    }
    file.formatKind = getBE16(page + kKindOffset);
    // Kinds outside 1000 to 1999 give AWSPCE and those above the current one UWSPCE; older kinds
    // within the range are accepted.
    if (file.formatKind == kCurrentFormatKind) {
      fl.status.clear();
    } else if (file.formatKind < 1000 || file.formatKind >= 2000) {
      fl.status.set(status::AWSPCE);
    } else if (file.formatKind > kCurrentFormatKind) {
      fl.status.set(status::UWSPCE);
    }
    if (fl.status.isBlank() && getBE16(page + kPage1TableOffset) != kEntryDesignDirectory) {
      fl.status.set(status::UIFWSP);
    }
  }
  if (!fl.status.isBlank()) {
    // The kind test works on a copy of the page. A recognised foreign kind replaces the more
    // general status set above.
    std::array<std::uint8_t, kPageSize> copy;
    std::memcpy(copy.data(), page, kPageSize);
    setForeignKindStatus(fl, detectFileKind(copy.data()));
  }
}

void closeWorkspaceFile(FileLayer& fl, std::unique_ptr<WorkspaceFile>& file) {
  // The earlier status is set aside because the flush and close below need a blank word. It is put
  // back at the end and takes precedence over an error from closing.
  const platform::StatusWord pending = fl.status;
  fl.status.clear();
  if (file) {
    freeItemList(&file->itemScratch);
    if (file->open) {
      const int code = file->fileCode;
      if (fl.status.isBlank()) flushDirtyPages(fl, code);
      if (fl.status.isBlank()) {
        if (fl.codes[code].useCount > 1) fl.codes[code].useCount = 1;
        closeChannel(fl, code);
      }
      // The code is forgotten even when the flush failed and the channel was not closed here.
      forgetFileCode(fl, code);
    }
  }
  file.reset();
  fl.workspaceOpen = 0;
  resetRecordCursor(fl);
  if (!pending.isBlank()) fl.status = pending;
}

float readCursorFloat(FileLayer& fl) {
  // A number record takes 8 bytes, 4 of packed name and 4 of value. One that does not fit yields 0
  // and leaves the cursor where it was.
  if (!variableRecordFits(fl, 8)) return 0.0f;
  const float v = readBE32Float(fl, fl.workspace.slot, fl.workspace.offset + 5);
  advanceWorkspaceCursor(fl, 8);
  return v;
}

std::int16_t readCursorShort(FileLayer& fl) {
  if (!variableRecordFits(fl, 6)) return 0;
  const std::int16_t v = readBE16(fl, fl.workspace.slot, fl.workspace.offset + 5);
  advanceWorkspaceCursor(fl, 6);
  return v;
}

int readCursorString(FileLayer& fl, const WorkspaceFile& file, std::string& text) {
  text.clear();
  // Checked twice: first that the length byte lies on the page, then, once it is known, the whole
  // record. A text of 10 characters takes 15 bytes.
  if (!variableRecordFits(fl, 5)) return 0;
  const std::uint8_t* p = slotBuffer(fl, fl.workspace.slot) + fl.workspace.offset;
  const int length = p[4];
  if (!variableRecordFits(fl, length + 5)) return 0;
  text.assign(reinterpret_cast<const char*>(p + 5), length);
  if (file.formatKind <= kLastLegacyCharsetKind) convertLegacyCharset(text.data(), text.size(), text.data());
  advanceWorkspaceCursor(fl, length + 5);
  return length;
}

// Returns the packed name with the cursor still on the record's first byte. A result of 0 with a
// blank status means the section has ended.
std::int32_t nextVariableRecord(FileLayer& fl, const WorkspaceFile& file) {
  const std::int32_t end = file.sections[kEntryVariables].end;
  while (fl.workspace.position < end) {
    // The shortest record begins with 4 name bytes and needs at least one more, so none can start
    // in the last 4 bytes of a page.
    if (fl.workspace.offset >= kPageSize - 4) {
      nextWorkspacePage(fl);
      if (!fl.status.isBlank()) return 0;
      continue;
    }
    const std::int32_t word = getBE32(slotBuffer(fl, fl.workspace.slot) + fl.workspace.offset);
    if (word < -kLargestPackedPart || word > kLargestPackedPart) {
      fl.status.set(status::NICODW);  // no variable name packs to it
      return 0;
    }
    if (word != 0) return word;
    // A zero word is filler, and stepping a single byte finds the next record at whatever
    // alignment it starts.
    advanceWorkspaceCursor(fl, 1);
  }
  return 0;
}

}  // namespace engine
