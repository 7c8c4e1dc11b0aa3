#pragma once
// The digest object: turns a text (a document's path) into the upper-case
// hexadecimal MD5 digest that usage events carry in its place, so that no
// event names a path. The digests come from OpenSSL's libcrypto.
//
// The object is bound to the current user: it is made only when the user's
// key-container name (currentUserSidText: domain, user name and security
// identifier, upper-cased) can be had; without it every digest is null.
// No key is derived and no pass phrase is kept: nothing of this system
// encrypts with the object.
#include <string>

#include "pal/user_account.h"

struct evp_md_st;

namespace platform {

class CCryption {
 public:
  // For the current user.
  CCryption();
  // For the given account (the current user's, or another as tests make it).
  explicit CCryption(const pal::UserAccount& account);
  virtual ~CCryption();
  CCryption(const CCryption&) = delete;
  CCryption& operator=(const CCryption&) = delete;

  // The MD5 digest (RFC 1321) of the text's bytes (a null text is empty) as
  // 32 upper-case hexadecimal digits and a NUL, allocated with new[]: the
  // caller frees it with delete[]. Null without a digest provider.
  char* Md5Hex(const char* text) const;
  bool hasProvider() const { return provider_ != nullptr; }

 private:
  evp_md_st* provider_ = nullptr;
};

// The key-container name of an account: its domain name, user name and
// security-identifier text ("S-1-", the authority, "-" and each
// sub-authority), each upper-cased, joined without separators. False for a
// domain name of 16 characters or more, a user name of 257 or more, or 20
// sub-authorities or more.
bool userSidText(const pal::UserAccount& account, std::u16string& out);
// The same for the current user, in a new[]-allocated zeroed text of 799
// characters; on failure the out pointer is null and the result false.
bool currentUserSidText(char16_t** out);

}  // namespace platform
