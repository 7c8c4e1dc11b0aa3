#pragma once
// Text helpers. Narrow strings hold UTF-8 unless a function names a code page;
// "wide" strings hold UTF-16 (std::u16string, wide C strings are
// const char16_t*). Conventions kept by every function:
//   - a null C string is empty input: constructors give an empty string,
//     assignments clear, appends do nothing, comparisons give 0, searches -1;
//   - an index below 0 or at or past the end gives an empty or zero result
//     and changes nothing;
//   - a conversion that fails gives an empty result; nothing throws;
//   - a string built from another string takes its text up to the first NUL.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- narrow strings ----
std::string makeString(const char* text);
std::string copyStringToNul(const std::string& s);
std::string& assignString(std::string& s, const char* text);
const char* setStringText(std::string& s, const char* text);
// Clears s, then takes the first n bytes of buffer when it is given and n > 0.
const char* assignStringChars(std::string& s, const char* buffer, int n);
const char* appendString(std::string& s, const char* text);
// The byte at index; 0 outside the string.
char stringCharAt(const std::string& s, int index);
// Removes up to count bytes from pos; a position outside the string changes nothing.
void eraseStringChars(std::string& s, int pos, int count);
// ASCII case-insensitive compares (difference of the first unequal bytes).
int compareNoCase(const char* a, const char* b);
int compareNoCaseN(const char* a, const char* b, int n);

// ---- wide strings ----
std::u16string makeWString(const char16_t* text);
std::u16string copyWStringToNul(const std::u16string& s);
std::u16string& assignWString(std::u16string& s, const char16_t* text);
void setWStringToChar(std::u16string& s, char16_t c);
std::u16string& appendWString(std::u16string& s, const std::u16string& more);
void appendWChars(std::u16string& s, const char16_t* more);
char16_t wstringCharAt(const std::u16string& s, int index);
// Replaces the unit at index; index == length appends; larger changes nothing.
void setWCharAt(std::u16string& s, int index, char16_t c);
// -1, 0, 1 by unsigned code units, then length; null compares equal.
int compareWString(const std::u16string& s, const char16_t* other);
// Case-insensitive by simple per-unit lower-casing; difference of the first
// unequal units; null gives 0.
int compareWStringNoCase(const std::u16string& s, const char16_t* other);
int findWSubstring(const std::u16string& s, const char16_t* pattern, int start);
int findInWString(const std::u16string& s, const char16_t* pattern, int start);
int findWChar(const std::u16string& s, char16_t c);
int findFirstOfWChars(const std::u16string& s, const char16_t* set);
int findFirstNotOfWChars(const std::u16string& s, const char16_t* set, int start);
int findLastNotOfWChars(const std::u16string& s, const std::u16string& set, int last);
std::u16string wstringLeft(const std::u16string& s, int n);
std::u16string wstringRight(const std::u16string& s, int n);
std::u16string wstringFrom(const std::u16string& s, int pos);
std::u16string wstringMid(const std::u16string& s, int pos, int n);
std::u16string wstringBeforeAny(const std::u16string& s, const char16_t* set);
std::u16string wstringLeadingRun(const std::u16string& s, const char16_t* set);
// Removes every c; returns how many were removed.
int removeWChar(std::u16string& s, char16_t c);
void lowerWStringInPlace(std::u16string& s);
void upperWStringInPlace(std::u16string& s);
// Remove leading / trailing " \n\r\t\f\v".
void trimLeft(std::u16string& s);
void trimRight(std::u16string& s);
// Tokenizer: skips units of the set delims from pos, then takes the text up
// to the next occurrence of delims as a whole. pos becomes that occurrence + 1,
// length + 1 at the end of the text, -1 when nothing but delimiters was left.
// Null or empty delims give the whole text and leave pos alone.
void nextWToken(const std::u16string& s, std::u16string& token, const char16_t* delims, int& pos);
// Leading blanks skipped, then as much of a decimal number as there is ("C" rules).
double wstringToDouble(const std::u16string& s);
// Base 10, clamped to the 32-bit range of a Windows long.
std::int32_t wstringToLong(const std::u16string& s);
// printf-style formatting with the wide conventions: %s and %ls take a wide
// C string, %hs and %S a narrow (UTF-8) one, %c a wide character. Output
// longer than 51199 code units, a bad format or a null format leave s
// unchanged. %n is refused.
void formatWString(std::u16string& s, const char16_t* format, ...);
void formatWStringV(std::u16string& s, const char16_t* format, std::va_list args);

// ---- lists of wide strings ----
using StringList = std::vector<std::u16string>;
void makeStringList(StringList& list);
int stringListAdd(StringList& list, const std::u16string& s);
std::u16string stringListGet(const StringList& list, int index);
std::u16string stringListGetAt(const StringList& list, int index);
void assignStringList(StringList& list, const StringList& other);
bool stringListIsEmpty(const StringList& list);

// ---- conversions ----
inline constexpr unsigned kCodePageAnsi = 0;  // the system's ANSI code page
inline constexpr unsigned kCodePageUtf8 = 65001;

std::u16string utf8ToWide(const char* text);
std::u16string utf8StringToWide(const std::string& text);
std::u16string utf8CharsToWide(const char* bytes, int n);
std::u16string wstringFromUtf8(const char* text);
std::u16string wstringFromUtf8String(std::string text);
std::string wideToUtf8(const char16_t* text);
std::string wstringToUtf8(const std::u16string& text);
std::u16string codePageToWide(const char* text, unsigned codePage);
std::string wideToCodePage(const char16_t* text, unsigned codePage);
std::string wstringToAnsi(const std::u16string& text);
std::string codePageToUtf8(const char* text, unsigned codePage);
std::string codePageCharsToUtf8(const char* bytes, int n, unsigned codePage);
std::string utf8ToCodePage(const char* text, unsigned codePage);

// ---- code pages, UTF-8 and case ----
// The ANSI code page of this system: 1252 (Western European).
unsigned ansiCodePage();
bool isCodePageAvailable(unsigned codePage);
// 1..4 by the lead byte.
int utf8SequenceLength(unsigned char lead);
bool isUtf8Continuation(unsigned char byte);
// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const char* text);
bool isValidUtf8Chars(const char* bytes, std::size_t length);
// Text from a file made safe to print as part of one terminal line: control
// characters (U+0000..U+001F, U+007F, U+0080..U+009F) and bytes that are not
// part of valid UTF-8 become "\xHH" (one per byte), and a backslash becomes
// "\\", so the printed form cannot end a line, move the cursor or start a
// terminal command, and tells escapes from the text itself.
std::string escapeControlChars(std::string_view text);
// Copies into dest the longest prefix of whole characters of text shorter than
// size bytes, terminated; size 0 leaves dest untouched.
void truncateUtf8(char* dest, const char* text, std::size_t size);
// Full upper-casing by the user's locale.
std::string toUpperUtf8(const char* text);
void upperCaseInPlace(std::string& text);
// Upper-cases a text in a buffer of capacity bytes (terminator included);
// false, with the text unchanged, when the result would not fit.
bool upperCaseInPlace(char* text, std::size_t capacity);
// Simple (one-to-one) upper-casing of a UTF-8 text that keeps its byte
// length: a character whose upper-case form is encoded in another number of
// bytes, and every byte that is not part of valid UTF-8, stays as it is.
void upperCaseKeepingLength(char* text, std::size_t length);
// Linguistic comparison of two UTF-8 texts without regard to case, by the
// rules of the user's default locale: -1 less, 0 equal, 1 greater, -2 when
// the comparison could not be made.
int compareUtf8NoCase(const char* a, const char* b);
// The same with case.
int compareUtf8Linguistic(const char* a, const char* b);

// ---- files with UTF-8 names (engine path forms are mapped to native) ----
// fopen of a UTF-8 path; mode as for fopen ("t" and ",ccs=..." are accepted).
std::FILE* openFileUtf8(const char* path, const char* mode);
struct FileStatus {
  std::uint32_t mode = 0;       // 0x4000 folder, 0x8000 file, 0x0100 readable, 0x0080 writable
  std::int64_t size = 0;
  std::int64_t modified = 0;    // seconds since 1970
  std::int64_t accessed = 0;
  std::int64_t created = 0;
};
// 0 and the status, or -1 when the path does not exist or cannot be asked about.
int statUtf8(const char* path, FileStatus& status);

}  // namespace platform
