#pragma once
// Pictures made and read at test time by Pillow (Debian's python3-pil): a
// short Python program runs with the scratch folder as its working folder
// and answers on its standard output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace imagetest {

// Runs the program (Pillow's Image is imported as Image) in `folder`; its
// standard output, or the empty text with a test failure when it fails.
inline std::string runPillow(const std::filesystem::path& folder, const std::string& program) {
  const auto script = folder / "make_picture.py";
  {
    std::ofstream out(script);
    out << "import os, sys\nfrom PIL import Image\nos.chdir(sys.argv[1])\n" << program << "\n";
  }
  // Debian's interpreter, where python3-pil installs Pillow, before any other on the path.
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string command = python + " '" + script.string() + "' '" + folder.string() + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run python3";
    return {};
  }
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  const int rc = ::pclose(pipe);
  if (rc != 0) ADD_FAILURE() << "Pillow program failed (is python3-pil installed?):\n" << program;
  return text;
}

// Whitespace-separated numbers of a text.
inline std::vector<int> numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<int> out;
  int v = 0;
  while (in >> v) out.push_back(v);
  return out;
}

}  // namespace imagetest
