/*
 * Builds an account's key-container name and, when that succeeds, fetches OpenSSL's MD5 for
 * turning texts into hexadecimal digests. Both constructors end at userSidText, the default one by
 * way of currentUserSidText, and its success is the condition for setting provider_. Md5Hex
 * depends on that member alone, so an object whose name could not be built still answers calls,
 * with null.
 */
#include "platform/cryption.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/strings.h"

namespace platform {

namespace {

constexpr std::size_t kSidTextSize = 799;     // characters of the key-container name, NUL included
constexpr std::size_t kDomainNameRoom = 16;   // characters, NUL included
constexpr std::size_t kUserNameRoom = 257;    // characters, NUL included
constexpr std::size_t kMaxSubAuthorities = 19;

// "S-1-", the identifier authority and the sub-authorities.
std::string identifierText(const pal::UserAccount& account) {
  const auto& a = account.identifierAuthority;
  char text[64];
  std::string out = "S-1-";
  // The authority is six bytes, most significant first. When either of the top two is set, the
  // value does not fit in 32 bits and is written in hexadecimal; otherwise the low four bytes give
  // a decimal number. Bytes 0,0,0,0,0,5 with sub-authorities 21 and 1000 give "S-1-5-21-1000".
  if (a[0] != 0 || a[1] != 0) {
    std::snprintf(text, sizeof text, "0x%02hx%02hx%02hx%02hx%02hx%02hx", static_cast<unsigned short>(a[0]),
                  static_cast<unsigned short>(a[1]), static_cast<unsigned short>(a[2]),
                  static_cast<unsigned short>(a[3]), static_cast<unsigned short>(a[4]),
                  static_cast<unsigned short>(a[5]));
  } else {
    const unsigned long value = (static_cast<unsigned long>(a[2]) << 24) | (static_cast<unsigned long>(a[3]) << 16) |
                                (static_cast<unsigned long>(a[4]) << 8) | static_cast<unsigned long>(a[5]);
    std::snprintf(text, sizeof text, "%lu", value);
  }
  out += text;
  for (const std::uint32_t sub : account.subAuthorities) {
    std::snprintf(text, sizeof text, "-%lu", static_cast<unsigned long>(sub));
    out += text;
  }
  return out;
}

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

bool userSidText(const pal::UserAccount& account, std::u16string& out) {
  const std::u16string domain = utf8StringToWide(toUpperUtf8(account.domainName.c_str()));
  const std::u16string user = utf8StringToWide(toUpperUtf8(account.userName.c_str()));
  // The rooms include the NUL, so the longest domain name is 15 UTF-16 units and the longest user
  // name 256. On failure out is left untouched.
  if (domain.size() >= kDomainNameRoom || user.size() >= kUserNameRoom) return false;
  if (account.subAuthorities.size() > kMaxSubAuthorities) return false;
  const std::u16string text = domain + user + utf8StringToWide(toUpperUtf8(identifierText(account).c_str()));
  if (text.size() >= kSidTextSize) return false;
  out = text;
  return true;
}

bool currentUserSidText(char16_t** out) {
  if (out == nullptr) return false;
  *out = nullptr;
  pal::UserAccount account;
  std::u16string text;
  if (!pal::currentUserAccount(account) || !userSidText(account, text)) return false;
  *out = new char16_t[kSidTextSize]();
  // The array was zeroed when allocated, so copying the characters alone leaves it terminated;
  // userSidText has limited them to 798.
  std::memcpy(*out, text.data(), text.size() * sizeof(char16_t));
  return true;
}

// With OpenSSL there is no key container to open: the name only tells that
// the user is known, and the provider is OpenSSL's MD5.
CCryption::CCryption() {
  char16_t* containerName = nullptr;
  // Returning here leaves provider_ at its null initialiser, which is what makes Md5Hex return
  // null.
  if (!currentUserSidText(&containerName)) return;
  delete[] containerName;
  provider_ = EVP_MD_fetch(nullptr, "MD5", nullptr);
}

CCryption::CCryption(const pal::UserAccount& account) {
  std::u16string containerName;
  if (userSidText(account, containerName)) provider_ = EVP_MD_fetch(nullptr, "MD5", nullptr);
}

CCryption::~CCryption() { EVP_MD_free(provider_); }

char* CCryption::Md5Hex(const char* text) const {
  if (provider_ == nullptr) return nullptr;
  // A context made for this call keeps digest state out of the object, and the unique_ptr frees it
  // on the early returns too.
  const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  if (!context) return nullptr;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const std::size_t size = text ? std::strlen(text) : 0;
  // The length test matters for the buffer below, which has room for the digits of exactly 16
  // bytes and the NUL.
  if (EVP_DigestInit_ex(context.get(), provider_, nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), text ? text : "", size) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length != 16)
    return nullptr;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char* hex = new char[2 * 16 + 1];
  for (unsigned int i = 0; i < length; ++i) {
    // The high half comes first: byte 0x3F becomes "3F".
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
  }
  hex[2 * 16] = '\0';
  return hex;
}

}  // namespace platform
