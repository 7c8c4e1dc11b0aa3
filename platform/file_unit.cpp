/*
 * Carries a file unit from naming through opening to closing, and turns system error numbers into
 * status words. Opening resolves the name to a kind of target, picks an open mode from the request
 * and the target's existence, and stores the handle in the channel, which the reading and writing
 * code then uses. Failures met on the way collect in the unit's status and errorState; closing
 * flushes, releases the handle, reports the outcome and empties the unit for another open.
 * Callback streams skip the resolving and are rewound instead of closed. The file name for
 * not-found messages is shared by the whole process.
 */
#include "platform/file_unit.h"

#include <algorithm>
#include <new>

#include "pal/win_error.h"
#include "platform/file_unit_io.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace platform {

namespace {

std::string g_lastFileName;

std::string limitText(std::string_view text) { return std::string(text.substr(0, kUnitTextLimit)); }

// Finds what a unit's name denotes: a printer, a repository document, a file
// along the search path, or the name itself. Returns the kind (a missing
// disk file counts as kind 4 with exists false).
std::int32_t resolveFileUnit(bool write, FileUnit& unit, std::string& server) {
  // The tests run on a working copy and their order decides: a printer name wins over a repository
  // document, and only a searchable name with a search path set is looked up along it. The copy is
  // stored back at the end, while givenName keeps what the caller set.
  std::string name = unit.name;
  std::int32_t kind = kUnitNone;
  if (findPrinter(name, server)) {
    kind = kUnitPrinter;
  } else if (IsRepoDocument(name)) {
    kind = kUnitRepoDocument;
  } else if (!getSearchPath().empty() && isSearchableName(name)) {
    std::string found;
    kind = walkSearchPath(name, kSearchText, write, found);
    if (kind != kUnitNone) name = found;
  } else {
    kind = localFileKind(name);
  }
  // exists must be taken before the kind is replaced. A new output file resolves to kUnitNone, so
  // exists becomes 0 and the kind 4, and openFileUnit then creates it as a disk file.
  unit.exists = kind != kUnitNone;
  if (kind == kUnitNone) kind = kUnitDiskFile;
  unit.name = name;
  return kind;
}

// Empties the unit after a close: everything but the names, the class, the
// document name and the callback-stream flag.
void resetUnit(FileUnit& unit) {
  unit.channel.count = 0;
  unit.channel.readPosition = 0;
  unit.channel.position = 0;
  unit.channel.data[0] = '\0';
  unit.channel.handle = kNoOsHandle;
  unit.channel.kind = kUnitNone;
  unit.channel.pendingLineEnd = 0;
  unit.channel.callbacks = nullptr;
  unit.channel.cloudDocument.reset();
  unit.atEnd = 0;
  // The binary flag does not outlive a close; set it again before reusing the unit.
  unit.binary = 0;
  unit.reading = 0;
  unit.writing = 0;
  unit.exists = 0;
  unit.linked = nullptr;
  unit.errorState = kUnitOk;
  unit.status.clear();
  unit.printerServer.clear();
  unit.open = 0;
}

}  // namespace

void initFileUnit(FileUnit& unit) { unit = FileUnit{}; }

// Running out of memory gives a null pointer instead of an exception, which is why ScopedFileUnit
// tests its unit before use.
void newFileUnit(FileUnit*& out) { out = new (std::nothrow) FileUnit{}; }

void destroyFileUnit(FileUnit& unit) {
  unit.channel.cloudDocument.reset();
  unit.name = std::string();
  unit.givenName = std::string();
}

// An open OS handle is not closed here, so close the unit first, as ~ScopedFileUnit does.
void deleteFileUnit(FileUnit*& owner) {
  if (owner == nullptr) return;
  destroyFileUnit(*owner);
  delete owner;
  owner = nullptr;
}

int setFileUnitName(std::string_view name, FileUnit& unit, StatusWord& status) {
  status.clear();
  unit.name = name;
  unit.givenName = name;
  // Naming drops any earlier document name, so setFileUnitDocumentName has to be called after
  // this.
  unit.documentName.clear();
  unit.callbackStream = 0;
  // The match is exact and case-sensitive: "tty" or "SCREEN" without the colon names an ordinary
  // file.
  if (name == "SCREEN:" || name == "STDOUT" || name == "TTY") {
    // The class stays as it was, so a unit never named otherwise cannot be opened.
    status.set(status::UIOSCR);
    return 1;
  }
  unit.unitClass = kClassNamed;
  return 0;
}

void attachCallbackStream(bool on, FileUnit& unit, FileUnitCallbacks* callbacks) {
  if (!on) {
    unit.callbackStream = 0;
    return;
  }
  unit.callbackStream = 1;
  unit.name.clear();
  unit.givenName.clear();
  unit.documentName.clear();
  unit.unitClass = kClassCallback;
  // openFileUnit returns before resolving a callback stream, so the kind has to be set here. The
  // callbacks are held by plain pointer and not owned; they must outlive their use by the unit.
  unit.channel.kind = kUnitCallback;
  unit.channel.callbacks = callbacks;
}

void setFileUnitDocumentName(FileUnit& unit, std::string_view text) { unit.documentName = limitText(text); }

void setFileUnitBinary(bool on, FileUnit& unit) { unit.binary = on ? 1 : 0; }

void setFileUnitTimeout(std::int16_t value, FileUnit& unit) { unit.channel.timeout = value; }

// The link goes both ways, so that either unit's reads can flush the other and an error in one
// stops both. Neither owns the other.
void linkFileUnits(FileUnit& a, FileUnit& b) {
  a.linked = &b;
  b.linked = &a;
}

// Checks the unit, resolves its name, chooses a mode, then opens the target. Refusals before the
// OS open go to the caller's status only, while a failed OS open is also kept in the unit.
void openFileUnit(bool read, bool write, bool replace, bool append, FileUnit& unit, StatusWord& status) {
  status.clear();
  if (unit.callbackStream) {
    if (read && write) {
      status.set(status::UFAINV);
      return;
    }
    // Never marked open, so a callback stream can be opened again.
    unit.reading = read;
    unit.writing = write;
    return;
  }
  if (unit.open) {
    status.set(status::UFAOPN);
    return;
  }
  if (unit.unitClass <= 2) {
    status.set(status::UIOSCR);
    return;
  }
  // A status left by an earlier failure is handed back instead of trying again; closeFileUnit
  // clears it, even on a unit that did not open.
  if (!unit.status.isBlank()) {
    status = unit.status;
    return;
  }

  std::string server;
  std::int32_t kind = resolveFileUnit(write, unit, server);
  unit.channel.kind = kind;
  if (kind == kUnitPrinter) unit.printerServer = limitText(server);
  if (kind == kUnitRepoDocument) unit.channel.cloudDocument = OpenRepoDocContext(unit.name, write, status, false);
  if (!status.isBlank()) return;

  // The mode follows from the request and exists. Writing to a missing target creates it, even
  // with append set; for an existing one append wins over replace. With neither set, an existing
  // disk file is refused with UFAEXT, while an existing printer or repository document is opened
  // with the append mode.
  int mode = kUnitModeRead;
  if (read && write) {
    status.set(status::UFAINV);
  } else if (read) {
    if (!unit.exists) {
      status.set(status::UFANEX);
      setLastFileName(unit.name);
    }
  } else if (!write) {
    status.set(status::UFAINV);
  } else if (!unit.exists) {
    mode = kUnitModeCreate;
  } else if (append) {
    mode = kUnitModeAppend;
  } else if (replace) {
    mode = kUnitModeCreate;
  } else if (kind == kUnitDiskFile) {
    status.set(status::UFAEXT);
  } else {
    mode = kUnitModeAppend;
  }
  if (!status.isBlank()) return;

  OsHandle handle = kNoOsHandle;
  if (kind == kUnitPrinter) {
    handle = openPrinterUnit(unit.name, unit.printerServer);
  } else if (kind == kUnitRepoDocument) {
    if (CINetDocContext* doc = unit.channel.cloudDocument.get()) {
      // The document name has to reach the repository document before closeFileUnit closes it, and
      // the unit then works on the document's local path.
      if (!unit.documentName.empty()) doc->SetCheckinComment(unit.documentName);
      handle = openOsFile(doc->GetLocalPath(), mode);
    } else {
      unit.status.set(status::UFAINV);
    }
  } else {
    handle = openOsFile(unit.name, mode);
  }
  if (handle == kNoOsHandle) {
    // A status set above, such as UFAINV for a missing document context, is kept rather than
    // overwritten with the last system error.
    if (unit.status.isBlank()) failWithLastError(unit);
    unit.channel.cloudDocument.reset();
  }
  unit.channel.handle = handle;
  if (unit.status.isBlank()) {
    unit.reading = read;
    unit.writing = write;
    unit.open = 1;
    return;
  }
  status = unit.status;
}

void closeFileUnit(FileUnit& unit, StatusWord& status) {
  status.clear();
  FileChannel& ch = unit.channel;
  // A callback stream has no OS handle to release. Closing writes out what waits and seeks to 0,
  // keeping the callbacks attached so the stream can be opened again.
  if (ch.kind == kUnitCallback) {
    if (unit.writing && !flushChannel(unit)) unit.errorState = kUnitFailed;
    if (unit.errorState == kUnitOk) {
      if (unit.reading) {
        std::int32_t rc = seekChannel(unit, 0);
        if (rc < 0) {
          setFileUnitIoError(rc, unit);
        } else {
          unit.atEnd = 0;
        }
      } else if (unit.writing) {
        flushChannel(unit);
        if (ch.callbacks == nullptr || ch.callbacks->seek(ch.handle, 0, 0) < 0) {
          failWithLastError(unit);
        } else {
          unit.atEnd = 0;
        }
      }
    }
    return;
  }

  if (unit.open && (unit.reading || unit.writing)) {
    // The earlier outcome is set aside so that the last flush and the close are judged by
    // themselves. If a write had failed with UIFSPA, the caller gets UIFSPA even when the close
    // succeeds. A reader that merely met the end of file has status UIFEOF but errorState 0, so
    // its close reports blank.
    StatusWord oldStatus = unit.status;
    std::int32_t oldError = unit.errorState;
    unit.status.clear();
    unit.errorState = kUnitOk;
    if (unit.writing && !flushChannel(unit)) unit.errorState = kUnitFailed;
    // The OS handle is closed before the document is, so the local copy is complete by then.
    int rc = ch.kind == kUnitPrinter ? closePrinterUnit(ch.handle) : closeOsFile(ch.handle);
    if (rc != 0 && unit.status.isBlank()) failWithLastError(unit);
    if (ch.kind == kUnitRepoDocument && ch.cloudDocument) {
      // A document whose unit failed is dropped unclosed, so nothing is
      // uploaded; that includes a failure of the last bytes written here.
      if (oldError == kUnitOk && unit.errorState == kUnitOk && rc == 0) ch.cloudDocument->Close(unit.status);
      ch.cloudDocument.reset();
    }
    status = oldError != kUnitOk ? oldStatus : unit.status;
  }
  // This runs for a unit that is not open as well, which is how a failed open is cleared.
  resetUnit(unit);
}

std::int32_t fileUnitError(const FileUnit& unit) { return unit.errorState; }

bool isRegularFileUnit(const FileUnit& unit) {
  const std::int32_t kind = unit.channel.kind;
  return unit.open && (kind == kUnitDiskFile || kind == kUnitRepoDocument) && unit.channel.handle != kNoOsHandle &&
         isDiskOsFile(unit.channel.handle);
}

bool isStreamKind(std::int32_t kind) {
  return kind == 3 || kind == kUnitDiskFile || kind == kUnitCallback || kind == kUnitPrinter ||
         kind == kUnitRepoDocument;
}

// Positive and negative codes are treated alike, so callers may pass a raw system error or a
// negated channel code. The large hexadecimal cases are the magnitudes of the kIo constants.
void osErrorToStatus(std::int64_t code, StatusWord& status, std::string_view fileName) {
  status.clear();
  if (code == 0) return;
  if (code == kIoUseLastError) code = pal::GetLastError();
  std::int64_t magnitude = code < 0 ? -code : code;
  switch (magnitude) {
    case 2:
      status.set(status::UFANEX);
      setLastFileName(fileName);
      return;
    case 5: status.set(status::UIFACC); return;
    case 39: status.set(status::UIFSPA); return;
    case 170:
    case 330:
    case 1200: status.set(status::UPLINI); return;
    case 183: status.set(status::UFAEXT); return;
    case 0x2000012C: status.set(status::UIFEOF); return;
    case 0x20000134: status.set(status::OVRFLW); return;
    case 0x20000135:
    case 0x20000136: status.set(status::TIMOUT); return;
    case 0x20000197: status.set(status::RPMDIN); return;
    case 0x20000198: status.set(status::RPMDOT); return;
    default: break;
  }
  // "UIO" and the last three digits; the thousands digit replaces the "O" and
  // the ten-thousands digit the "I" when the number reaches them.
  std::string word = "UIO";
  // Zero-padding to three digits keeps the word at six letters: 32 gives "UIO032", 1450 "UI1450"
  // and 12029 "U12029". Only the last five digits count, so kIoNotValid, 536871224 in magnitude,
  // gives "U71224".
  std::string digits = std::to_string(magnitude % 100000);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  status.set(word.substr(0, 6 - digits.size()) + digits);
}

void setFileUnitIoError(std::int32_t code, FileUnit& unit) {
  // The first status recorded stays until something clears it; later codes are ignored.
  if (!unit.status.isBlank()) return;
  unit.errorState = kUnitOk;
  if (code >= 0) return;
  // The end of the file sets atEnd and a status but leaves errorState at kUnitOk, so it does not
  // block the unit.
  if (code == kIoEndOfFile) {
    unit.atEnd = 1;
  } else if (code == kIoLineTooLong) {
    unit.errorState = kUnitLineTooLong;
  } else if (code == kIoTimeoutPartial || code == kIoTimeoutEmpty) {
    unit.errorState = kUnitTimedOut;
  } else {
    unit.errorState = kUnitFailed;
  }
  osErrorToStatus(code, unit.status, unit.name);
}

const std::string& setLastFileName(std::string_view text) {
  g_lastFileName = text;
  return g_lastFileName;
}

void getLastFileName(std::string& out) { out = g_lastFileName; }

bool fileExists(std::string& path) {
  if (IsRepoDocument(path)) return RepoDocumentExists(path);
  return localFileKind(path) == kTargetDiskFile;
}

bool fileExistsInPlace(std::array<char, 260>& buffer) {
  // Without a NUL in the buffer the whole 260 characters are taken as the path; the copy back then
  // keeps at most 259 so that the NUL fits.
  std::string path(buffer.data(), std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin());
  bool exists = fileExists(path);
  size_t n = std::min(path.size(), buffer.size() - 1);
  std::copy_n(path.begin(), n, buffer.begin());
  buffer[n] = '\0';
  return exists;
}

bool fileExistsText(const char* path) {
  std::string copy = path != nullptr ? path : "";
  return fileExists(copy);
}

void makeEngineFileName(const char* base, int type, std::string& out) {
  // A null base counts as empty, and a type other than 2 or 3 adds no extension.
  out = base != nullptr ? base : "";
  if (type == 2) out += ".TMP";
  if (type == 3) out += ".I";
}

void deleteFileWithStatus(const std::string& path, StatusWord& status) {
  status.clear();
  // lastSystemError does not return 0, so a failed deletion cannot end with a blank status.
  if (deleteRegularFileUtf8(path) == 0) osErrorToStatus(lastSystemError(), status, path);
}

void unpadField19(const std::array<char, 19>& field, std::string& out) {
  std::string_view text(field.data(), field.size());
  // Only trailing blanks go: "A B" followed by 16 blanks becomes "A B", and a field of blanks
  // becomes empty.
  size_t end = text.find_last_not_of(' ');
  out = end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

ScopedFileUnit::~ScopedFileUnit() {
  if (unit_ == nullptr) return;
  // The status of this close is dropped. A caller that needs to know whether the last bytes went
  // out closes the unit itself; open is then 0 and only the freeing is left.
  StatusWord ignored;
  if (unit_->open) closeFileUnit(*unit_, ignored);
  deleteFileUnit(unit_);
}

bool ScopedFileUnit::open(std::string_view name, bool write, StatusWord& status) {
  if (unit_ == nullptr) return false;
  if (setFileUnitName(name, *unit_, status) != 0 || !status.isBlank()) return false;
  // Passing write for both write and replace means an existing file is overwritten rather than
  // refused with UFAEXT.
  openFileUnit(!write, write, write, false, *unit_, status);
  return status.isBlank();
}

}  // namespace platform
