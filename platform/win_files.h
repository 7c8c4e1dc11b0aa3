#pragma once
// Small file, folder and text services used across the program.
#include <string>

namespace platform {

// A copy of text with every '/' turned into '\'.
std::string toBackslashes(std::string text);

}  // namespace platform
