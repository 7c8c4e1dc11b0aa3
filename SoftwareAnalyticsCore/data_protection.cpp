#include "SoftwareAnalyticsCore/data_protection.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <system_error>
#include <vector>

#include "pal/file_locks.h"
#include "pal/known_folder.h"

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr char kMagic[] = "ZPG1";
constexpr std::size_t kMagicSize = 4;

// The earlier form: leading random bytes, a padded block, offsets by
// position, an exclusive-or with the leading bytes, mirrored pairs
// exchanged.
constexpr std::size_t kEarlierLeading = 4;
constexpr unsigned kEarlierOffsetStep = 7;

struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<std::string> readOrMakeKey(const std::filesystem::path& keyFile) {
  std::error_code ec;
  if (keyFile.has_parent_path()) std::filesystem::create_directories(keyFile.parent_path(), ec);
  int fd = pal::createNewFileDescriptor(keyFile.string(), 0600);
  bool made = fd >= 0;
  if (!made) fd = pal::openLockedFileDescriptor(keyFile.string(), 0600);
  if (fd < 0) return std::nullopt;
  // Another instance may be making the key at this moment.
  pal::lockFileDescriptor(fd, true, true);
  std::string key(kKeySize, '\0');
  long long got = pal::readFileDescriptor(fd, key.data(), key.size());
  if (got == 0) {
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1 ||
        !pal::appendToFileDescriptor(fd, key.data(), key.size())) {
      pal::closeFileDescriptor(fd);
      return std::nullopt;
    }
    pal::flushFileDescriptor(fd);
    got = static_cast<long long>(kKeySize);
  }
  pal::closeFileDescriptor(fd);
  // A key file that others may read is no protection.
  if (got != static_cast<long long>(kKeySize) || (pal::fileMode(keyFile.string()) & 077) != 0) return std::nullopt;
  return key;
}

}  // namespace

std::filesystem::path GsaUserProtectionKeyFile() {
  return std::filesystem::path(pal::getKnownFolder(pal::KnownFolder::LocalAppData, true)) / "Ovra" /
         "DataProtection.key";
}

std::optional<std::string> GsaProtectForUser(const std::string& plain, const std::filesystem::path& keyFile) {
  auto key = readOrMakeKey(keyFile);
  if (!key) return std::nullopt;
  unsigned char nonce[kNonceSize];
  if (RAND_bytes(nonce, sizeof nonce) != 1) return std::nullopt;
  CipherContext c;
  std::vector<unsigned char> out(plain.size() + 16);
  int len = 0, fin = 0;
  if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->data()), nonce) != 1 ||
      EVP_EncryptUpdate(c.ctx, out.data(), &len, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(c.ctx, out.data() + len, &fin) != 1)
    return std::nullopt;
  unsigned char tag[kTagSize];
  if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1) return std::nullopt;
  std::string blob(kMagic, kMagicSize);
  blob.append(reinterpret_cast<const char*>(nonce), kNonceSize);
  blob.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(len + fin));
  blob.append(reinterpret_cast<const char*>(tag), kTagSize);
  return GsaBase64Encode(blob);
}

std::optional<std::string> GsaUnprotectForUser(const std::string& protectedText, const std::filesystem::path& keyFile) {
  auto blob = GsaBase64Decode(protectedText);
  if (!blob || blob->size() < kMagicSize + kNonceSize + kTagSize || blob->compare(0, kMagicSize, kMagic) != 0)
    return std::nullopt;
  auto key = readOrMakeKey(keyFile);
  if (!key) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(blob->data());
  const unsigned char* nonce = bytes + kMagicSize;
  std::size_t cipherSize = blob->size() - kMagicSize - kNonceSize - kTagSize;
  const unsigned char* cipher = nonce + kNonceSize;
  std::vector<unsigned char> tag(cipher + cipherSize, cipher + cipherSize + kTagSize);
  CipherContext c;
  std::vector<unsigned char> out(cipherSize + 16);
  int len = 0, fin = 0;
  if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->data()), nonce) != 1 ||
      EVP_DecryptUpdate(c.ctx, out.data(), &len, cipher, static_cast<int>(cipherSize)) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(c.ctx, out.data() + len, &fin) != 1)
    return std::nullopt;
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(len + fin));
}

std::string GsaDecodeEarlierPasswordForm(const std::string& base64Text) {
  auto decoded = GsaBase64Decode(base64Text);
  if (!decoded || decoded->size() <= kEarlierLeading) return base64Text;
  std::string b = *decoded;
  std::size_t n = b.size();
  for (std::size_t i = 0; i < n / 2; ++i) std::swap(b[i], b[n - 1 - i]);
  for (std::size_t i = kEarlierLeading; i < n; ++i) b[i] = static_cast<char>(b[i] ^ b[i % kEarlierLeading]);
  for (std::size_t i = kEarlierLeading; i < n; ++i)
    b[i] = static_cast<char>(static_cast<unsigned char>(b[i]) - static_cast<unsigned char>(i * kEarlierOffsetStep));
  std::string plain = b.substr(kEarlierLeading);
  while (!plain.empty() && plain.back() == '\0') plain.pop_back();
  return plain;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string GsaBase64Encode(const std::string& bytes) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> GsaBase64Decode(const std::string& text) {
  std::string out;
  unsigned v = 0;
  int bits = 0;
  std::size_t padding = 0;
  for (char ch : text) {
    if (ch == '=') {
      ++padding;
      continue;
    }
    if (padding) return std::nullopt;
    const char* at = ch ? std::char_traits<char>::find(kAlphabet, 64, ch) : nullptr;
    if (!at) return std::nullopt;
    v = (v << 6) | static_cast<unsigned>(at - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xFF);
    }
  }
  if (padding > 2 || (text.size() % 4) != 0) return std::nullopt;
  return out;
}
