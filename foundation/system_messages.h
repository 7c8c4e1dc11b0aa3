#pragma once
// The system's message table for its error values, in the languages the
// library asks for.
#include <cstdint>

#include "foundation/strings.h"

namespace foundation {

inline constexpr uint32_t kLanguageUSEnglish = 1033;
inline constexpr uint32_t kLanguageUserDefault = 0x400;
inline constexpr uint32_t kLanguageSystemDefault = 0x800;

// The text of a system error value in a language, as the system keeps it
// (ending in CR LF). False when there is none, with the error of the failed
// lookup; a text with insert sequences fails, since no inserts are passed.
bool LookUpSystemMessage(uint32_t error, uint32_t language, GString& text, uint32_t& lookupError);

// Whether the library's current language is "enUS".
bool CurrentLanguageIsEnglish();

// Drops one CR LF pair that ends a text of at least two units.
void TrimSystemLineEnd(GString& text);

}  // namespace foundation
