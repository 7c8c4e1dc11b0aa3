#pragma once
// Code-page services the workspace readers use.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 form of bytes in a Windows code page (0: the system's ANSI code page).
std::string codePageBytesToUtf8(std::string_view bytes, std::int32_t codePage);
// Whether the system knows a code page.
bool codePageKnown(std::int32_t codePage);
// The system's ANSI code page.
std::int32_t systemCodePage();

}  // namespace engine
