#pragma once
// The Windows code-page functions over ICU's converters: bytes of a code page
// to UTF-16 and back, and the folding of UTF-16 text. Code pages are the
// Windows numbers (1252, 932, 936, 65001...).
#include <unicode/ucnv.h>

#include <cstdint>

#include "pal/win_types.h"

namespace pal {

// MultiByteToWideChar flags.
inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
// FoldStringW flags.
inline constexpr DWORD MAP_FOLDCZONE = 0x00000010;
inline constexpr DWORD MAP_PRECOMPOSED = 0x00000020;

// An ICU converter of the code page, null when the system has none; the
// caller closes it.
UConverter* OpenCodePageConverter(UINT codePage);
bool IsValidCodePage(UINT codePage);

// Decodes length bytes (-1: up to and with the terminating zero) into at
// most room units; answers the number of units, 0 on failure (with
// MB_ERR_INVALID_CHARS any invalid sequence fails the call; without it the
// converter's replacement stands in). A room of 0 asks for the length.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int length, char16_t* out, int room);

// Encodes length units (-1: up to and with the terminating zero) into at
// most room bytes; a character the code page lacks takes its best fit (its
// base letter when it is that letter with marks, its standard form when it
// is a width or compatibility variant), else the default character (null:
// '?'), and *usedDefault says whether one was written. Answers the number
// of bytes, 0 on failure; a room of 0 asks for the length.
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int length, char* out, int room,
                        const char* defaultChar, BOOL* usedDefault);

// MAP_PRECOMPOSED composes decomposed sequences; MAP_FOLDCZONE replaces the
// characters of the compatibility zone (U+F900..U+FFEF) by their standard
// forms. Answers the number of units, 0 on failure; a room of 0 asks for the
// length.
int FoldStringW(DWORD mapFlags, const char16_t* text, int length, char16_t* out, int room);

}  // namespace pal
