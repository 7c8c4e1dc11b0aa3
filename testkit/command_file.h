#pragma once
// Command-text files for tests: a program of the command language written
// line by line into a folder, as the interpreter reads it from disk.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testkit {

// Writes the lines (each ended by CR LF) and gives the file's full path.
inline std::string writeCommandFile(const std::filesystem::path& folder, const std::string& name,
                                    const std::vector<std::string>& lines) {
  const std::filesystem::path path = folder / name;
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  return path.string();
}

}  // namespace testkit
