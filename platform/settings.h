#pragma once
// The program's machine-wide settings and small registry helpers. A setting
// is looked up under the program's registry key (HKEY_LOCAL_MACHINE), then
// under the product family's key, then in the process environment.
#include <cstddef>
#include <string>

#include "pal/registry.h"

namespace platform {

// Setting names.
inline constexpr const char* kSettingInstallRoot = "GUIROOTDIR";   // installation root, required
inline constexpr const char* kSettingSharedData = "VADADEDEZ";     // shared data root
inline constexpr const char* kSettingLegacyRoot = "QNROOTDIR";     // legacy root
inline constexpr const char* kSettingSearchPath = "CRVSEARCH";     // engine file search path, ';'-separated
// The search path when "CRVSEARCH" is set nowhere.
inline constexpr const char* kDefaultSearchPath = "C:\\Ovra\\Trevan\\Common";

// The product family's key under HKEY_LOCAL_MACHINE.
inline constexpr const char16_t* kFamilyKey = u"Software\\Trevan";
// The program's key, which the engine start configures.
inline constexpr const char* kProgramKey = "Software\\Trevan\\Zoreza";

// Sets the program's key (at most 127 bytes are kept).
void setConfigKey(const char* key);
// The program's key as configured ("" until set).
std::string configKey();

// The value of a setting as UTF-8: the program's key, then the family key,
// then the environment (at most 8191 bytes kept); empty when it is set
// nowhere. Registry values that are empty, longer than 4095 characters or
// unreadable count as unset.
std::string configValue(const char* name);

// The system code page that stands for code page 0: the setting "CODEPAGE"
// when it names a code page the system knows, else the platform's ANSI code
// page; setSystemCodePage overrides both (0 goes back to the setting).
unsigned systemCodePage();
void setSystemCodePage(unsigned codePage);

// Reads the string value name under HKEY_LOCAL_MACHINE\subKey of machine
// (null for this computer) with room for length bytes of UTF-16 data; longer
// values fail. The text, as UTF-8 cut to fewer than length bytes at a
// character boundary, goes to out; any failure leaves out empty. True when out
// is not empty.
bool readRemoteRegistryString(const char* name, const char* machine, std::string& out, std::size_t length,
                              const char* subKey);

// The user-interface language code: "LANGCODE" under the family key, "en"
// when the key cannot be opened or the value cannot be read.
std::u16string readLanguageCode();

// Reads (write false) or writes (write true) a REG_DWORD value of an open key;
// returns the Windows error number.
long regDwordValue(std::uint32_t& value, const char16_t* name, pal::HKEY key, bool write);
// Reads or writes a string value of an open key. Writing stores REG_SZ with
// its terminating NUL (no data for an empty text). Reading leaves text alone
// when the value is empty or the read fails.
long regStringValue(std::u16string& text, const char16_t* name, pal::HKEY key, bool write);

}  // namespace platform
