#include "engine/files/file_codes.h"

#include <cstdio>
#include <iostream>

#include "engine/files/page_cache.h"
#include "platform/file_unit.h"
#include "platform/os_file.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {

void FileUnitDeleter::operator()(platform::FileUnit* unit) const {
  platform::FileUnit* owner = unit;
  platform::deleteFileUnit(owner);
}

FileLayer::FileLayer() : status(ownStatus_) { initFileLayer(*this); }
FileLayer::FileLayer(platform::StatusWord& engineStatus) : status(engineStatus) { initFileLayer(*this); }

FileLayer::~FileLayer() {
  // Release the OS handles still held; pages are not written, and callers'
  // streams, which may be gone by now, are not called.
  for (int i = 1; i <= kChannels; ++i) {
    FileChannel& ch = channels[i];
    if (ch.handle && !ch.handle->stream && ch.handle->osHandle >= 0) platform::closeOsFile(ch.handle->osHandle);
    if (ch.unit) {
      platform::StatusWord ignored;
      platform::closeFileUnit(*ch.unit, ignored);
    }
  }
}

namespace {

constexpr std::int32_t kNoStamp = 2147483646;

// Frees a channel record and closes what it holds, leaving the status alone.
void dropChannelHandle(FileLayer& fl, FileChannel& ch) {
  const platform::StatusWord saved = fl.status;
  fl.status.clear();
  if (ch.handle) closePagedHandle(fl, ch.handle);
  if (ch.unit) {
    platform::StatusWord ignored;
    platform::closeFileUnit(*ch.unit, ignored);
    ch.unit.reset();
  }
  ch.fileCode = 0;
  ch.stamp = 0;
  fl.status = saved;
}

void openOnChannel(FileLayer& fl, int code, FileChannel& ch) {
  FileCodeEntry& e = fl.codes[code];
  if ((e.openState == kOpenUnit || e.openState == kOpenPending) && !e.stream) {
    platform::FileUnit* raw = nullptr;
    platform::newFileUnit(raw);
    std::unique_ptr<platform::FileUnit, FileUnitDeleter> unit(raw);
    if (unit) {
      platform::StatusWord st;
      platform::setFileUnitName(e.name, *unit, st);
      if (st.isBlank()) platform::openFileUnit(true, false, false, false, *unit, st);
      fl.status = st;
    } else {
      fl.status.set(status::UFCOPN);
    }
    e.legacyCharset = 0;
    if (fl.status.isBlank()) {
      ch.unit = std::move(unit);
      e.openState = kOpenUnit;
      return;
    }
    e.openState = kOpenPending;
  }
  if (e.openState == kOpenRawI || e.openState == kOpenRaw || e.openState == kOpenPending) {
    fl.status.clear();
    const int mode = e.openState == kOpenRaw ? 0 : 1;
    if (mode == 1) e.openState = kOpenRawI;
    ch.handle = openPagedHandle(fl, e.name, isWriteKind(e.kind), mode, e.stream);
    if (!ch.handle) {
      e.openState = kOpenPending;
      if (isWriteKind(e.kind)) {
        e.name.clear();
        e.highestPage = 0;
        e.useCount = 0;
        e.channel = 0;
        e.stream = nullptr;
      }
    }
  }
}

void printLastCodeListing(FileLayer& fl, const char* name) {
  std::ostream& out = fl.console ? *fl.console : std::cout;
  out << "Internal error, used last filecode, file " << (name ? name : "") << '\n';
  out << "Filename           Filetype   Usecount Opencode\n";
  for (int c = 92; c <= 111; ++c) {
    const FileCodeEntry& e = fl.codes[c];
    char nums[40];
    std::snprintf(nums, sizeof nums, "%5d%9d", e.useCount, e.channel);
    out << e.name << fileKindName(e.kind) << nums << '\n';
  }
}

}  // namespace

const char* fileKindName(std::int32_t kind) {
  switch (kind) {
    case CFILEREAD: return "CFILEREAD";
    case CFILEWSREAD: return "CFILEWSREAD";
    case CFILEWRITE: return "CFILEWRITE";
    case CFILEWSWRITE: return "CFILEWSWRITE";
    default: return "";
  }
}

bool isFreeFileCode(const FileLayer& fl, int code) {
  return fl.codes[code].useCount == 0 && fl.codes[code].channel == 0;
}

void initFileLayer(FileLayer& fl) {
  resetPageCache(fl);
  for (int c = 1; c <= kFileCodes; ++c) {
    FileCodeEntry& e = fl.codes[c];
    e.openState = kOpenPending;
    e.kind = CFILEREAD;
    e.channel = 0;
    e.useCount = 0;
    e.legacyCharset = 0;
    e.highestPage = 0;
    e.programIndex.reset();
    e.name.clear();
    e.stream = nullptr;
  }
  for (int i = 1; i <= kChannels; ++i) {
    FileChannel& ch = fl.channels[i];
    ch.fileCode = 0;
    ch.stamp = 0;
    ch.handle.reset();
    ch.unit.reset();
  }
  fl.stampCounter = 0;
}

int allocateFileCode(FileLayer& fl, const char* name, std::int32_t openState, std::int32_t kind) {
  int code = 0;
  for (int c = 1; c <= kFileCodes; ++c) {
    if (isFreeFileCode(fl, c)) {
      code = c;
      break;
    }
  }
  if (code == 0) {
    // Every code is busy: refuse rather than take one that is in use.
    fl.status.set(status::UFCFUL);
    return 0;
  }
  if (code == kFileCodes) printLastCodeListing(fl, name);
  FileCodeEntry& e = fl.codes[code];
  e.name = name ? name : "";
  e.openState = openState;
  e.kind = kind;
  e.highestPage = 0;
  e.stream = nullptr;
  return code;
}

int findFileCode(FileLayer& fl, std::string_view name, std::int32_t kind) {
  for (int c = 1; c <= kFileCodes; ++c) {
    FileCodeEntry& e = fl.codes[c];
    if (isFreeFileCode(fl, c)) {
      e.name.clear();
      continue;
    }
    if (e.kind == kind && e.name == name) return c;
  }
  return 0;
}

int findOrOpenFileCode(FileLayer& fl, std::string_view name, std::int32_t openState, std::int32_t kind) {
  int code = findFileCode(fl, name, kind);
  if (code == 0) {
    const std::string n(name);
    code = allocateFileCode(fl, n.c_str(), openState, kind);
    if (code == 0) return 0;
  }
  if (!isWriteKind(kind)) openFileCode(fl, code);
  useFileCode(fl, code);
  if (!fl.status.isBlank()) {
    releaseFileCode(fl, code);
    return 0;
  }
  return code;
}

int openStreamFileCode(FileLayer& fl, PageStream* stream, std::int32_t openState, std::int32_t kind) {
  const int code = allocateFileCode(fl, nullptr, openState, kind);
  if (code == 0) return 0;
  fl.codes[code].stream = stream;
  openFileCode(fl, code);
  useFileCode(fl, code);
  if (!fl.status.isBlank()) {
    releaseFileCode(fl, code);
    return 0;
  }
  return code;
}

void useFileCode(FileLayer& fl, int code) { ++fl.codes[code].useCount; }

void openFileCode(FileLayer& fl, int code) {
  FileCodeEntry& e = fl.codes[code];
  int chosen = e.channel;
  if (chosen == 0) {
    std::int32_t bestStamp = kNoStamp;
    for (int i = 1; i <= kChannels; ++i) {
      FileChannel& ch = fl.channels[i];
      if (ch.stamp >= bestStamp) continue;
      if (ch.fileCode == 0) {
        chosen = i;
        break;
      }
      FileCodeEntry& holder = fl.codes[ch.fileCode];
      if (isWriteKind(holder.kind)) continue;
      if (!holder.programIndex) {
        chosen = i;
        bestStamp = ch.stamp;
      } else if (holder.useCount == 0) {
        holder.programIndex.reset();
        chosen = i;
        bestStamp = ch.stamp;
      }
      if (bestStamp == 0) break;
    }
    if (chosen == 0) {
      fl.status.set(status::UFCOPN);
      return;
    }
    FileChannel& ch = fl.channels[chosen];
    if (ch.fileCode != 0) {
      const int holder = ch.fileCode;
      useFileCode(fl, holder);
      closeChannel(fl, holder);
    }
    openOnChannel(fl, code, ch);
    if (!fl.status.isBlank()) {
      ch.fileCode = 0;
      ch.stamp = 0;
      return;
    }
    ch.fileCode = static_cast<std::uint8_t>(code);
    e.channel = static_cast<std::uint8_t>(chosen);
    // A file newly on the channel is read from its first line.
    ch.lineNumber = 0;
    ch.linesRead = 0;
    ch.lineLength = 0;
  }
  ++fl.stampCounter;
  fl.channels[chosen].stamp = fl.stampCounter;
}

void closeChannel(FileLayer& fl, int code) {
  FileCodeEntry& e = fl.codes[code];
  if (e.channel != 0) {
    FileChannel& ch = fl.channels[e.channel];
    ch.fileCode = 0;
    ch.stamp = 0;
    if (ch.handle) closePagedHandle(fl, ch.handle);
    if (ch.unit) {
      platform::StatusWord st;
      platform::closeFileUnit(*ch.unit, st);
      if (fl.status.isBlank()) fl.status = st;
      ch.unit.reset();
    }
  }
  // Unlinked before the use is released, so that the release does not close
  // the same channel a second time.
  e.channel = 0;
  if (e.useCount > 0) {
    releaseFileCode(fl, code);
  } else {
    e.programIndex.reset();
  }
}

void releaseFileCode(FileLayer& fl, int code) {
  FileCodeEntry& e = fl.codes[code];
  if (e.useCount <= 0) return;
  if (--e.useCount > 0) return;
  if (e.channel == 0) {
    e.programIndex.reset();
  } else if (e.openState == kOpenUnit || e.openState == kOpenRaw) {
    if (fl.status.isBlank()) closeChannel(fl, code);
    e.name.clear();
  }
  if (!fl.status.isBlank()) {
    e.name.clear();
    if (e.channel != 0) {
      // Free the channel too, so that it does not keep a handle for a code
      // that is free again.
      dropChannelHandle(fl, fl.channels[e.channel]);
      e.channel = 0;
    }
  }
}

void forgetFileCode(FileLayer& fl, int code) {
  for (int s = 1; s <= kCacheSlots; ++s) {
    PageSlot& slot = fl.cache.slots[s];
    if (slot.fileCode == code) {
      slot.fileCode = 0;
      slot.dirty = 0;
    }
  }
  FileCodeEntry& e = fl.codes[code];
  if (e.channel != 0) {
    // Normally closed before; a handle still held is closed now.
    dropChannelHandle(fl, fl.channels[e.channel]);
    e.channel = 0;
  }
  e.useCount = 0;
  e.programIndex.reset();
}

void closeAllFileCodes(FileLayer& fl) {
  for (int s = 1; s <= kCacheSlots; ++s) {
    PageSlot& slot = fl.cache.slots[s];
    if (slot.fileCode != 0) {
      const int code = slot.fileCode;
      slot.fileCode = 0;
      slot.dirty = 0;
      releaseFileCode(fl, code);
    }
  }
  for (int c = 1; c <= kFileCodes; ++c) {
    if (fl.codes[c].useCount == 0 && fl.codes[c].channel != 0) closeChannel(fl, c);
  }
}

std::unique_ptr<PagedFileHandle> openPagedHandle(FileLayer& fl, const std::string& name, bool write,
                                                 int mode, PageStream* stream) {
  auto handle = std::make_unique<PagedFileHandle>();
  if (stream) {
    handle->stream = stream;
    return handle;
  }
  std::string path = name;
  if (mode == 1) path += ".I";
  if (!write && platform::isSearchableName(name)) {
    const std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
    if (!list.empty()) {
      std::string joined;
      platform::joinSearchPath(list.front().folder, path, joined);
      path = joined;
    }
  }
  std::string osPath = path;
  if (platform::IsRepoDocument(path)) {
    // A repository document is read or written through its local copy.
    handle->cloud = platform::OpenRepoDocContext(path, write, fl.status, false);
    if (!handle->cloud) {
      if (fl.status.isBlank()) fl.status.set(status::UFANEX);
      return nullptr;
    }
    osPath = handle->cloud->GetLocalPath();
  }
  handle->osHandle = platform::openOsFile(osPath, write ? platform::kOsCreateUpdate : platform::kOsOpenRead);
  if (handle->osHandle < 0) {
    platform::osErrorToStatus(platform::kIoUseLastError, fl.status, name);
    return nullptr;
  }
  if (!write && !platform::isDiskOsFile(handle->osHandle)) {
    // Pages are read by position: a pipe or device would wait for ever or
    // give no pages. Refused as a file that cannot be opened for reading,
    // like a folder.
    platform::closeOsFile(handle->osHandle);
    fl.status.set(status::UIFACC);
    return nullptr;
  }
  handle->path = path;
  handle->readOnly = !write;
  return handle;
}

void closePagedHandle(FileLayer& fl, std::unique_ptr<PagedFileHandle>& handle) {
  if (!handle) return;
  if (handle->stream) {
    platform::StatusWord ignored;
    handle->stream->seek(0, 0, ignored);
  } else if (handle->osHandle >= 0) {
    platform::closeOsFile(handle->osHandle);
  }
  if (handle->cloud) {
    handle->cloud->SetCommitOnClose(true);
    platform::StatusWord st;
    handle->cloud->Close(st);
    if (fl.status.isBlank()) fl.status = st;
  }
  handle.reset();
}

void readCodePage(FileLayer& fl, int code, std::int32_t page, std::uint8_t* buffer) {
  const int c = fl.codes[code].channel;
  FileChannel& ch = fl.channels[c];
  if (c != 0 && ch.handle) {
    readPage(fl, *ch.handle, page, buffer);
  } else if (c != 0 && ch.unit) {
    readOsPage(fl, ch.unit->channel.handle, ch.unit->name, page, buffer);
  } else {
    fl.status.set(status::UFCOPN);
  }
}

void writeCodePage(FileLayer& fl, int code, std::int32_t page, const std::uint8_t* buffer) {
  const int c = fl.codes[code].channel;
  if (c != 0 && fl.channels[c].handle) {
    writePage(fl, *fl.channels[c].handle, page, buffer);
  } else {
    // Pages are written only to raw handles; a unit is opened for reading.
    fl.status.set(status::UFWOPN);
  }
}

}  // namespace engine
