#pragma once
// One entry of a zip archive copied out into a new temporary file. The
// entry's name is only looked up, never used as a path: the file is named
// here. An entry that is encrypted, or whose uncompressed size (declared or
// actual) passes kMaxZipEntrySize, is refused. Temporary files are created
// exclusively (never an existing file or link), readable by the user alone,
// and removed again on every failure.
#include <cstdint>
#include <string>

namespace engine {

inline constexpr std::uint64_t kMaxZipEntrySize = 64ull * 1024 * 1024;

// A new, empty file "TMP<random><extension>" in the system's temporary
// folder, mode 0600; empty on failure. Native paths.
std::string makeExclusiveTempFile(const std::string& extension);

// The entry of that exact name (case counts), or the first entry when name
// is null, copied into a new temporary file with the extension; empty when
// the archive cannot be opened, the entry is missing or refused, or the
// copy fails (the temporary file is then removed).
std::string extractZipEntry(const std::string& archivePath, const std::string* entryName,
                            const std::string& extension);

// The named entry into a new temporary file named "TMP..." with the entry's
// extension (".tmp" when it has none): true with its path, else false with
// outPath empty.
bool extractZipEntryToTempFile(const std::string& archivePath, const std::string& entryName, std::string& outPath);

}  // namespace engine
