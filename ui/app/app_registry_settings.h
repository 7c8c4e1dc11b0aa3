#pragma once
// The application's settings kept under the product key
// HKEY_CURRENT_USER\Software\Trevan\Trevan Zoreza: the text style of
// dimensions under "Dimension Defaults" (and the key "Print" of the print
// dialog, whose values the print dialog reads when it is first made and
// writes at exit). Start-up loads them right after the application's start
// values; a normal exit saves them. Beside them the registry utilities of
// the main frame's toolbar layouts.
//
// Registry failures are silent: the settings keep the values they had.
#include <string>

#include "pal/registry.h"
#include "ui/app/cad_app.h"

// One float value as its IEEE bits (REG_BINARY of 4 bytes; a REG_DWORD of 4
// bytes reads too) and one text (REG_SZ; an empty text is a value without
// data). A read answers false and leaves the value when the value is absent
// or of another form.
bool readFloat(pal::HKEY key, const char16_t* name, float& value);
void writeFloat(pal::HKEY key, const char16_t* name, float value);
bool readText(pal::HKEY key, const char16_t* name, std::u16string& text);
void writeText(pal::HKEY key, const char16_t* name, const char* field);

// The product key HKEY_CURRENT_USER\Software\Trevan\Trevan Zoreza, made
// when missing; null when it cannot be opened. The caller closes it.
pal::HKEY OpenProductRegistryKey();

// The product key's path below HKEY_CURRENT_USER.
inline constexpr const char* kProductKeyPath = "Software\\Trevan\\Trevan Zoreza";

inline constexpr int kRegistryLoad = 0;
inline constexpr int kRegistrySave = 1;

// Opens (creating when missing) "Trevan" and "Trevan Zoreza" below
// HKEY_CURRENT_USER\Software, makes its "Print" key when missing, and loads
// or saves the dimension text style of the application (direction
// kRegistryLoad or kRegistrySave).
void ExchangeAppRegistrySettings(CCadApp& app, int direction);

// "Dimension Defaults" below key: "Size" (float), "Format Type" and
// "Decimals" (whole numbers stored as floats), "Font Workspace" and "Font
// Name" (texts; an empty text is a value without data). A load reads each
// value by itself; an absent or unreadable one leaves its field unchanged,
// and texts are cut to their fields (30 and 19 bytes of UTF-8, never inside
// a character).
void DimensionDefaultsRegistry(DimensionTextStyle& record, pal::HKEY key, int direction);

// Deletes the subkey, with everything below it, of the key path under
// HKEY_CURRENT_USER (opened with full access); true on success.
bool DeleteUserRegistryTree(const std::string& keyPath, const std::string& subkey);
// True when the key path opens under HKEY_CURRENT_USER for reading.
bool UserRegistryKeyExists(const std::string& keyPath);
// True when the product key holds a subkey named by the name up to its
// first backslash (the whole name without one).
bool AppRegistryHasKey(const std::string& name);
