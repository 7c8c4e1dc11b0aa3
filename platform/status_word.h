#pragma once
// The engine's six-letter status word: six characters, blank-filled; a blank
// first character means success, a "W" first character a warning that callers
// treat as success. Codes are texts such as "UFANEX"; shorter codes are padded.
#include <array>
#include <string>
#include <string_view>

namespace platform {

// A six-letter status code known when the program is built: six capitals or
// digits, checked by the compiler. The codes the engine and the platform set
// are named in platform/status_codes.h (status::UITBUF ...).
class StatusCode {
 public:
  explicit consteval StatusCode(const char (&code)[7]) : text_{} {
    for (int i = 0; i < 6; ++i) {
      const char c = code[i];
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) throw "a status code is six capitals or digits";
      text_[static_cast<size_t>(i)] = c;
    }
  }
  constexpr std::string_view view() const { return std::string_view(text_.data(), text_.size()); }

 private:
  std::array<char, 6> text_;
};

struct StatusWord {
  std::array<char, 6> text{' ', ' ', ' ', ' ', ' ', ' '};

  StatusWord() = default;
  // A code read from text (a file, a driver, another word): explicit, so that
  // a code written in the source is a named constant (status::UFANEX).
  explicit StatusWord(std::string_view code) { set(code); }
  StatusWord(StatusCode code) { set(code); }  // NOLINT: a named code reads as the word it makes

  // Blank (six spaces).
  void clear() { text.fill(' '); }
  // The first six characters of code, blank-padded.
  void set(std::string_view code) {
    clear();
    for (size_t i = 0; i < code.size() && i < text.size(); ++i) text[i] = code[i];
  }
  void set(StatusCode code) { set(code.view()); }
  bool isBlank() const { return text[0] == ' '; }
  bool isWarning() const { return text[0] == 'W'; }
  // Success or a warning.
  bool ok() const { return isBlank() || isWarning(); }
  // The six characters as they stand.
  std::string str() const { return std::string(text.data(), text.size()); }
  // Without trailing blanks ("" for success).
  std::string trimmed() const {
    std::string s = str();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  bool operator==(std::string_view code) const { return *this == StatusWord(code); }
  bool operator==(StatusCode code) const { return *this == StatusWord(code); }
  bool operator==(const StatusWord& other) const = default;
};

}  // namespace platform
