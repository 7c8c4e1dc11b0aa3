#pragma once
// Reads HPGL plotter commands one at a time: the two-letter mnemonic, its
// parameters (commas turned into blanks) or the text of a label.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kHpglTextLimit = 255;
inline constexpr char kHpglLabelTerminator = 3;  // ETX, as the file-kind test passes it

// The mnemonic's index (0..88) or -1; pos moves past the command. text
// receives the parameters or the label text, at most 255 characters.
int scanHpglCommand(std::string_view input, std::size_t& pos, std::string& text, char terminator);

}  // namespace engine
