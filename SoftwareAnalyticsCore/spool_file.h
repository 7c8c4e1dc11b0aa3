#pragma once
// An append-only writer of one file: opened keeping what the file holds,
// everything written goes to its end. While it is open no other writer, in
// this process or another, opens the file (others may read it).
#include <cstdint>
#include <filesystem>
#include <string>

class GsaFile {
 public:
  // Throws std::runtime_error "Failed to open file for writing", "Failed to
  // determine size of file" or "Failed to skip to the end of the file".
  explicit GsaFile(const std::filesystem::path& path);
  virtual ~GsaFile();
  GsaFile(const GsaFile&) = delete;
  GsaFile& operator=(const GsaFile&) = delete;

  // Throws "Failed to write to file".
  void Write(const std::string& text);
  void Flush();
  // Throws "Failed to close file".
  void Close();
  uint32_t Size() const { return size_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  uint32_t size_ = 0;
};
