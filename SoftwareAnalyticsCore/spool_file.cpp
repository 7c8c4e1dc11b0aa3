#include "SoftwareAnalyticsCore/spool_file.h"

#include <stdexcept>

#include "pal/file_locks.h"

GsaFile::GsaFile(const std::filesystem::path& path) : path_(path) {
  fd_ = pal::openLockedFileDescriptor(path_.string(), 0600);
  if (fd_ < 0) throw std::runtime_error("Failed to open file for writing");
  // The exclusive lock keeps every other writer out while this one is open.
  if (!pal::lockFileDescriptor(fd_, true, false)) {
    pal::closeFileDescriptor(fd_);
    fd_ = -1;
    throw std::runtime_error("Failed to open file for writing");
  }
  int64_t size = pal::fileDescriptorSize(fd_);
  if (size < 0) {
    pal::closeFileDescriptor(fd_);
    fd_ = -1;
    throw std::runtime_error("Failed to determine size of file");
  }
  size_ = static_cast<uint32_t>(size);
  if (!pal::seekFileDescriptorEnd(fd_)) {
    pal::closeFileDescriptor(fd_);
    fd_ = -1;
    throw std::runtime_error("Failed to skip to the end of the file");
  }
}

GsaFile::~GsaFile() {
  if (fd_ >= 0) pal::closeFileDescriptor(fd_);
}

void GsaFile::Write(const std::string& text) {
  if (fd_ < 0 || !pal::appendToFileDescriptor(fd_, text.data(), text.size()))
    throw std::runtime_error("Failed to write to file");
  size_ += static_cast<uint32_t>(text.size());
}

void GsaFile::Flush() {
  if (fd_ >= 0) pal::flushFileDescriptor(fd_);
}

void GsaFile::Close() {
  int fd = fd_;
  fd_ = -1;
  if (fd < 0 || !pal::closeFileDescriptor(fd)) throw std::runtime_error("Failed to close file");
}
