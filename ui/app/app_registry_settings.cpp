/*
 * Moves the dimension text style between the application and the current user's registry, and
 * offers small helpers to test and delete keys. A load first fills a style from the application,
 * overwrites the fields whose values can be read, and stores the result back; a save fills the
 * style the same way and writes it out. Every key opened here is closed here, except the product
 * key, which OpenProductRegistryKey hands to its caller.
 */
#include "ui/app/app_registry_settings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pal/win_error.h"
#include "platform/settings.h"
#include "platform/strings.h"

namespace {

// The UTF-8 form of text cut to at most capacity - 1 bytes without splitting a character.
template <size_t N>
void storeText(std::array<char, N>& field, const std::u16string& text) {
  std::string bytes = platform::wstringToUtf8(text);
  // Steps back while the first byte cut off is a UTF-8 continuation byte. With room for 19 bytes
  // and a two-byte character in bytes 18 and 19, the length goes from 19 to 18 and the whole
  // character is dropped.
  size_t length = std::min(bytes.size(), N - 1);
  while (length > 0 && length < bytes.size() && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) --length;
  // Clearing the whole field first also supplies the terminating zero, as length is at most N - 1.
  field.fill('\0');
  std::memcpy(field.data(), bytes.data(), length);
}

}  // namespace

bool readFloat(pal::HKEY key, const char16_t* name, float& value) {
  DWORD type = 0;
  DWORD size = sizeof(float);
  // The data goes into a local first, so a failed query or a wrong type leaves the caller's value
  // alone.
  float read = 0;
  if (pal::RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE*>(&read), &size) != pal::ERROR_SUCCESS) return false;
  if ((type != pal::REG_BINARY && type != pal::REG_DWORD) || size != sizeof(float)) return false;
  value = read;
  return true;
}

void writeFloat(pal::HKEY key, const char16_t* name, float value) {
  (void)pal::RegSetValueEx(key, name, pal::REG_BINARY, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

bool readText(pal::HKEY key, const char16_t* name, std::u16string& text) {
  DWORD type = 0;
  DWORD size = 0;
  // A query without a buffer gives only the type and the size, which are checked before the text
  // is fetched.
  if (pal::RegQueryValueEx(key, name, &type, nullptr, &size) != pal::ERROR_SUCCESS) return false;
  if (type != pal::REG_SZ) return false;
  text.clear();
  if (size == 0) return true;  // a value without data: an empty text
  return platform::regStringValue(text, name, key, false) == pal::ERROR_SUCCESS;
}

void writeText(pal::HKEY key, const char16_t* name, const char* field) {
  // An empty text is written without data, which readText recognises by its size of 0.
  if (field[0] == '\0') {
    (void)pal::RegSetValueEx(key, name, pal::REG_SZ, nullptr, 0);
    return;
  }
  std::u16string text = platform::utf8ToWide(field);
  (void)platform::regStringValue(text, name, key, true);
}


void DimensionDefaultsRegistry(DimensionTextStyle& record, pal::HKEY key, int direction) {
  pal::HKEY dimension = nullptr;
  if (pal::RegCreateKeyEx(key, u"Dimension Defaults", pal::KEY_ALL_ACCESS, &dimension) != pal::ERROR_SUCCESS) return;
  if (direction == kRegistrySave) {
    writeFloat(dimension, u"Size", record.textHeight);
    writeFloat(dimension, u"Format Type", static_cast<float>(record.formatType));
    writeFloat(dimension, u"Decimals", static_cast<float>(record.decimals));
    writeText(dimension, u"Font Workspace", record.fontWorkspace.data());
    writeText(dimension, u"Font Name", record.fontName.data());
  } else {
    float value = 0;
    if (readFloat(dimension, u"Size", value)) record.textHeight = value;
    // Whole numbers travel as floats: the letter 'D', code 68, is written as 68.0 and comes back
    // as 68.
    if (readFloat(dimension, u"Format Type", value)) record.formatType = static_cast<uint8_t>(static_cast<int>(value));
    if (readFloat(dimension, u"Decimals", value)) record.decimals = static_cast<int16_t>(static_cast<int>(value));
    std::u16string text;
    if (readText(dimension, u"Font Workspace", text)) storeText(record.fontWorkspace, text);
    if (readText(dimension, u"Font Name", text)) storeText(record.fontName, text);
  }
  pal::RegCloseKey(dimension);
}

pal::HKEY OpenProductRegistryKey() {
  pal::HKEY software = nullptr;
  if (pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software", pal::KEY_ALL_ACCESS, &software) != pal::ERROR_SUCCESS)
    return nullptr;
  pal::HKEY maker = nullptr;
  pal::HKEY product = nullptr;
  if (pal::RegCreateKeyEx(software, u"Trevan", pal::KEY_ALL_ACCESS, &maker) == pal::ERROR_SUCCESS &&
      pal::RegCreateKeyEx(maker, u"Trevan Zoreza", pal::KEY_ALL_ACCESS, &product) != pal::ERROR_SUCCESS) {
    // A failed call must not leave anything but null here, since null is the caller's only sign of
    // failure.
    product = nullptr;
  }
  // The parent keys can be closed at once; an open subkey does not depend on their handles.
  if (maker != nullptr) pal::RegCloseKey(maker);
  pal::RegCloseKey(software);
  return product;
}

void ExchangeAppRegistrySettings(CCadApp& app, int direction) {
  pal::HKEY product = OpenProductRegistryKey();
  if (product == nullptr) return;
  pal::HKEY print = nullptr;
  // Opening the key is enough to create it, so the handle is closed again straight away.
  if (pal::RegCreateKeyEx(product, u"Print", pal::KEY_ALL_ACCESS, &print) == pal::ERROR_SUCCESS)
    pal::RegCloseKey(print);
  DimensionTextStyle style;
  // The fill comes before the load so that a value missing from the registry keeps the
  // application's current setting when the style is stored back.
  app.ExchangeDimensionTextStyle(style, kFill, nullptr);
  DimensionDefaultsRegistry(style, product, direction);
  if (direction == kRegistryLoad) app.ExchangeDimensionTextStyle(style, kStore, nullptr);
  pal::RegCloseKey(product);
}

namespace {

std::u16string wide(const std::string& text) { return platform::utf8ToWide(text.c_str()); }

}  // namespace

bool DeleteUserRegistryTree(const std::string& keyPath, const std::string& subkey) {
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, wide(keyPath), 0, pal::KEY_ALL_ACCESS, &key) != pal::ERROR_SUCCESS)
    return false;
  const bool deleted = pal::RegDeleteTree(key, wide(subkey)) == pal::ERROR_SUCCESS;
  pal::RegCloseKey(key);
  return deleted;
}

bool UserRegistryKeyExists(const std::string& keyPath) {
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, wide(keyPath), 0, pal::KEY_READ, &key) != pal::ERROR_SUCCESS)
    return false;
  pal::RegCloseKey(key);
  return true;
}

bool AppRegistryHasKey(const std::string& name) {
  // "Bars\Main" asks for "Bars". Without a backslash find answers npos, and substr then takes the
  // whole name.
  return UserRegistryKeyExists(std::string(kProductKeyPath) + "\\" + name.substr(0, name.find('\\')));
}
