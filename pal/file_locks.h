#pragma once
// Files that carry an advisory lock between processes: the lock belongs to
// the open file itself (closing another descriptor of the same file does not
// drop it), and a second open of the file, in this or another process, sees
// it. Paths are UTF-8 native paths; a symbolic link at the path is refused.
#include <cstdint>
#include <string>

namespace pal {

// Opens (creating with mode, less the process's mask) a file for reading
// and writing; -1 on failure.
int openLockedFileDescriptor(const std::string& path, unsigned mode);
// Takes the file's lock, exclusive or shared; wait false: fails at once
// when another open file holds a conflicting lock.
bool lockFileDescriptor(int fd, bool exclusive, bool wait);
bool unlockFileDescriptor(int fd);
// Writes every byte at the file's end; false on failure.
bool appendToFileDescriptor(int fd, const void* data, std::size_t count);
// The file's size, or -1.
int64_t fileDescriptorSize(int fd);
bool seekFileDescriptorEnd(int fd);
void flushFileDescriptor(int fd);
bool closeFileDescriptor(int fd);
// Sets the permission bits of a file or folder; false on failure.
bool setFileMode(const std::string& path, unsigned mode);
unsigned fileMode(const std::string& path);

}  // namespace pal

namespace pal {
// Reads up to count bytes from the file's current position; -1 on failure.
long long readFileDescriptor(int fd, void* buffer, std::size_t count);
// Creates a file that must not exist yet (no link followed), with mode;
// -1 when it exists or cannot be made.
int createNewFileDescriptor(const std::string& path, unsigned mode);
}  // namespace pal
