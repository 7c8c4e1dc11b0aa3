#pragma once
// The account the process runs as, in the terms of the system's security
// services: its user name, the domain it belongs to and its security
// identifier. Accounts here are the system's own users: the domain is the
// computer (its host name up to the first ".", cut to the 15 characters of
// a NetBIOS name, as the computer name of a local account reads), and the
// identifier is the one of Unix users, S-1-22-1-<uid>.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pal {

struct UserAccount {
  std::string userName;    // UTF-8
  std::string domainName;  // UTF-8
  std::array<std::uint8_t, 6> identifierAuthority{};  // most significant first
  std::vector<std::uint32_t> subAuthorities;
};

// The account of the process's effective user; false when the system has no
// entry for it.
bool currentUserAccount(UserAccount& out);

}  // namespace pal
