#pragma once
// The debugger's string output and the process's console, as the dump
// stream writes to them. A program started from a terminal has that
// terminal as its console: AllocConsole succeeds at once and the console's
// output is the standard error stream, written in UTF-8 (the console takes
// UTF-16 text, converted here). Debug strings reach standard error only
// while a debugger is attached to the process (its tracer), as a debugger's
// output window shows them; without one they go nowhere.
#include <cstdint>

#include "pal/win_types.h"

namespace pal {

inline constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);

void OutputDebugStringA(const char* text);
BOOL AllocConsole();
// The console's output handle; INVALID_HANDLE_VALUE for other kinds.
HANDLE GetStdHandle(DWORD kind);
BOOL WriteConsoleW(HANDLE console, const char16_t* text, DWORD count, DWORD* written);

// Whether a tracer (a debugger) is attached, read from /proc/self/status.
bool debuggerAttached();

}  // namespace pal
