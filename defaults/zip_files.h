#pragma once
// The zip package of the defaults (one XML document as the single entry of an
// archive) and the temporary files it passes through.
//
// Reading takes the archive's first entry whatever its name; the name is never
// used as a path (the entry goes to a temporary file named here). An entry that
// is encrypted, or whose uncompressed size (declared or actual) passes
// kMaxZipEntrySize, is refused.
#include <cstdint>
#include <string>

#include "frontend/zip_entry.h"

namespace defaults {

using WText = std::u16string;

inline constexpr std::uint64_t kMaxZipEntrySize = engine::kMaxZipEntrySize;

// A new, empty file in the user's temporary folder (name prefix "TMP", the
// extension appended), created exclusively with mode 0600; empty on
// failure. Native paths.
std::string makeTempFileName(const std::string& extension = {});
void removeFile(const std::string& nativePath);
// Puts new contents in place of target (a native path): they go into a new
// temporary file created exclusively in the target's folder, which is
// flushed and then renamed over the target. A symbolic link or a folder
// standing under the target's name is refused, never followed; any failure
// leaves the target as it was and no temporary file behind.
bool replaceFileWith(const std::string& target, const std::string& bytes);
// The same with the contents of source, which is deleted once the target
// holds them.
bool moveFileReplacing(const std::string& source, const std::string& target);

// The first entry of an archive (native path) copied into a new temporary file
// with the given extension, or empty when the archive cannot be opened, has no
// entry, or its first entry is refused.
std::string extractPackageEntry(const std::string& archivePath, const std::string& extension);
// A new temporary archive holding the file as its one entry (deflate at the
// default level, UTF-8 name flag, made by 0x0A2D, no Zip64 fields, no comment,
// the file's modification time); empty on failure.
std::string makeSingleEntryPackage(const std::string& entryName, const std::string& filePath);

}  // namespace defaults
