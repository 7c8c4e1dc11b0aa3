#pragma once
// Engine file codes: every paged file is known by a number 1..112 with its
// name, open state, kind and use count; at most 16 are open at once on
// numbered channels, and a read-kind file whose channel is taken is reopened
// on demand. Each cached page counts as one use of its code.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/files/file_layer.h"

namespace engine {

// Start state of the codes, the channels, the stamp counter and the cache.
void initFileLayer(FileLayer& fl);

// The lowest free code, filled in (0 and "UFCFUL" when every code is busy).
int allocateFileCode(FileLayer& fl, const char* name, std::int32_t openState, std::int32_t kind);
// A code in use with exactly this name and kind, else 0.
int findFileCode(FileLayer& fl, std::string_view name, std::int32_t kind);
// The code in use with this name and kind, else a new one; read kinds are
// opened at once; one use added. 0 on failure.
int findOrOpenFileCode(FileLayer& fl, std::string_view name, std::int32_t openState, std::int32_t kind);
// A new nameless code bound to a caller's stream, opened, one use added.
int openStreamFileCode(FileLayer& fl, PageStream* stream, std::int32_t openState, std::int32_t kind);

void useFileCode(FileLayer& fl, int code);
// The code's file is open on a channel; "UFCOPN" when no channel can be had.
void openFileCode(FileLayer& fl, int code);
// One use removed; the last use may close the file and free the code.
void releaseFileCode(FileLayer& fl, int code);
void closeChannel(FileLayer& fl, int code);
// Drops the code with its cached pages, unwritten.
void forgetFileCode(FileLayer& fl, int code);
// Drops every cached page unwritten; closes every open code without uses.
void closeAllFileCodes(FileLayer& fl);

// Raw handles. mode 1 appends ".I" to the name.
std::unique_ptr<PagedFileHandle> openPagedHandle(FileLayer& fl, const std::string& name, bool write,
                                                 int mode, PageStream* stream);
void closePagedHandle(FileLayer& fl, std::unique_ptr<PagedFileHandle>& handle);

// One page of an open code, through its channel's handle or file unit.
void readCodePage(FileLayer& fl, int code, std::int32_t page, std::uint8_t* buffer);
void writeCodePage(FileLayer& fl, int code, std::int32_t page, const std::uint8_t* buffer);

// "CFILEREAD", "CFILEWSREAD", "CFILEWRITE" or "CFILEWSWRITE".
const char* fileKindName(std::int32_t kind);
// Free: no uses and no channel.
bool isFreeFileCode(const FileLayer& fl, int code);

}  // namespace engine
