#include "platform/settings.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "pal/win_error.h"
#include "platform/strings.h"

namespace platform {

namespace {

// Shared without a lock: used on the user-interface thread only.
std::string g_configKey;

constexpr std::size_t kSettingSize = 8192;

}  // namespace

void setConfigKey(const char* key) {
  std::string k = key ? key : "";
  if (k.size() > 127) k.resize(127);
  g_configKey = k;
}

std::string configKey() { return g_configKey; }

bool readRemoteRegistryString(const char* name, const char* machine, std::string& out, std::size_t length,
                              const char* subKey) {
  out.clear();
  if (length == 0) return false;
  std::u16string wmachine = utf8ToWide(machine);
  pal::HKEY root = nullptr;
  if (pal::RegConnectRegistry(machine ? wmachine.c_str() : nullptr, pal::HKEY_LOCAL_MACHINE, &root) != pal::ERROR_SUCCESS)
    return false;
  pal::HKEY key = nullptr;
  bool ok = pal::RegOpenKeyEx(root, utf8ToWide(subKey), 0, pal::KEY_QUERY_VALUE, &key) == pal::ERROR_SUCCESS;
  if (ok) {
    // The value's type is not examined: its bytes are taken as UTF-16 text.
    std::vector<pal::BYTE> data(length + 2, 0);
    pal::DWORD size = static_cast<pal::DWORD>(length);
    ok = pal::RegQueryValueEx(key, utf8ToWide(name), nullptr, data.data(), &size) == pal::ERROR_SUCCESS;
    if (ok) {
      std::u16string text;
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) break;
        text += c;
      }
      std::string utf8 = wstringToUtf8(text);
      std::vector<char> buf(length, 0);
      truncateUtf8(buf.data(), utf8.c_str(), length);
      out = buf.data();
    }
    pal::RegCloseKey(key);
  }
  pal::RegCloseKey(root);
  return !out.empty();
}

std::string configValue(const char* name) {
  std::string value;
  if (!g_configKey.empty() && readRemoteRegistryString(name, nullptr, value, kSettingSize, g_configKey.c_str()))
    return value;
  if (readRemoteRegistryString(name, nullptr, value, kSettingSize, wstringToUtf8(kFamilyKey).c_str())) return value;
  const char* env = name ? std::getenv(name) : nullptr;
  if (!env) return {};
  // The environment is read into 8192 UTF-16 units: a longer value does not fit.
  if (utf8ToWide(env).size() >= kSettingSize) return {};
  std::vector<char> buf(kSettingSize, 0);
  truncateUtf8(buf.data(), env, kSettingSize);
  return buf.data();
}

namespace {
unsigned overrideCodePage = 0;
}  // namespace

unsigned systemCodePage() {
  if (overrideCodePage > 0) return overrideCodePage;
  const std::string configured = configValue("CODEPAGE");
  if (!configured.empty()) {
    char* end = nullptr;
    const long value = std::strtol(configured.c_str(), &end, 10);
    if (end && *end == '\0' && value > 0 && value < 65536 && isCodePageAvailable(static_cast<unsigned>(value)))
      return static_cast<unsigned>(value);
  }
  return ansiCodePage();
}

void setSystemCodePage(unsigned codePage) { overrideCodePage = codePage; }

std::u16string readLanguageCode() {
  std::u16string code = u"en";
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, kFamilyKey, 0, pal::KEY_READ, &key) == pal::ERROR_SUCCESS) {
    std::u16string text;
    if (regStringValue(text, u"LANGCODE", key, false) == pal::ERROR_SUCCESS) code = text;
    pal::RegCloseKey(key);
  }
  return code;
}

long regDwordValue(std::uint32_t& value, const char16_t* name, pal::HKEY key, bool write) {
  std::u16string n = makeWString(name);
  if (write) {
    pal::BYTE bytes[4] = {static_cast<pal::BYTE>(value), static_cast<pal::BYTE>(value >> 8),
                          static_cast<pal::BYTE>(value >> 16), static_cast<pal::BYTE>(value >> 24)};
    return pal::RegSetValueEx(key, n, pal::REG_DWORD, bytes, 4);
  }
  pal::BYTE bytes[4] = {static_cast<pal::BYTE>(value), static_cast<pal::BYTE>(value >> 8),
                        static_cast<pal::BYTE>(value >> 16), static_cast<pal::BYTE>(value >> 24)};
  pal::DWORD size = 4;
  long err = pal::RegQueryValueEx(key, n, nullptr, bytes, &size);
  if (err == pal::ERROR_SUCCESS) {
    value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  }
  return err;
}

long regStringValue(std::u16string& text, const char16_t* name, pal::HKEY key, bool write) {
  std::u16string n = makeWString(name);
  if (write) {
    std::vector<pal::BYTE> bytes;
    if (!text.empty()) {
      for (char16_t c : text) {
        bytes.push_back(static_cast<pal::BYTE>(c & 0xFF));
        bytes.push_back(static_cast<pal::BYTE>(c >> 8));
      }
      bytes.push_back(0);
      bytes.push_back(0);
    }
    return pal::RegSetValueEx(key, n, pal::REG_SZ, bytes.data(), static_cast<pal::DWORD>(bytes.size()));
  }
  pal::DWORD size = 0;
  long err = pal::RegQueryValueEx(key, n, nullptr, nullptr, &size);
  if (err != pal::ERROR_SUCCESS || size == 0) return err;
  std::vector<pal::BYTE> bytes(size + 2, 0);
  err = pal::RegQueryValueEx(key, n, nullptr, bytes.data(), &size);
  if (err != pal::ERROR_SUCCESS) return err;
  std::u16string out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    out += c;
  }
  text = out;
  return err;
}

}  // namespace platform
