#pragma once
// The table of the 89 two-character HPGL mnemonics the engine knows, sorted
// by their character codes: index 0 is ESC followed by ".", 41 is "LB".
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kHpglMnemonicCount = 89;
inline constexpr int kHpglDeviceControl = 0;
inline constexpr int kHpglLabel = 41;

// Skips carriage returns and line feeds before and between the first two
// characters and looks the pair up without regard to letter case; the index,
// or -1 when the pair is unknown or fewer than two characters are left.
int findHpglMnemonic(std::string_view text);

// The name of the DXF interface for the interfaces line of the engine's
// status report: "DXFc".
void dxfInterfaceName(std::string& out);

}  // namespace engine
