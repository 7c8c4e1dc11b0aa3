#pragma once
// Code-page services of the workspace readers. The system code page that
// stands for code page 0 is a setting: the value "CODEPAGE" of the program's
// settings when it names a code page the system knows, else the platform's
// ANSI code page; setSystemCodePage overrides both.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 form of bytes in a Windows code page (0: the system code page).
std::string codePageBytesToUtf8(std::string_view bytes, std::int32_t codePage);
// Whether the system knows a code page.
bool codePageKnown(std::int32_t codePage);
// The system code page.
std::int32_t systemCodePage();
// Overrides the system code page; 0 goes back to the setting.
void setSystemCodePage(std::int32_t codePage);

}  // namespace engine
