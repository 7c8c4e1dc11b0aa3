#pragma once
// Text helpers. Narrow strings hold UTF-8 unless a function names a code page;
// "wide" strings hold UTF-16 (std::u16string). A null C string counts as
// empty everywhere.
#include <string>

namespace platform {

// Linguistic comparison of two UTF-8 texts without regard to case, by the
// rules of the user's default locale: -1 less, 0 equal, 1 greater, -2 when
// the comparison could not be made.
int compareUtf8NoCase(const char* a, const char* b);
// The same with case.
int compareUtf8Linguistic(const char* a, const char* b);

}  // namespace platform
