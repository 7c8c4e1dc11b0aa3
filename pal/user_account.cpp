/*
 * Describes the process's effective user as a Windows-style account, from the password database,
 * the computer name and the numeric user id.
 */
#include "pal/user_account.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "pal/file_api.h"

namespace pal {

namespace {

constexpr std::size_t kNetBiosNameLength = 15;
constexpr std::uint8_t kUnixUserAuthority = 22;
constexpr std::uint32_t kUnixUserKind = 1;

}  // namespace

bool currentUserAccount(UserAccount& out) {
  const uid_t uid = ::geteuid();
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // ERANGE means the entry did not fit: the buffer doubles until it does or has reached 1 MiB.
  while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (found == nullptr || found->pw_name == nullptr) return false;
  out.userName = found->pw_name;
  std::string host = GetComputerName();
  // Without a dot, find gives npos and the minimum is 15; "build-server-number7.lan" becomes
  // "build-server-nu".
  host = host.substr(0, std::min(host.find('.'), kNetBiosNameLength));
  out.domainName = host;
  out.identifierAuthority = {0, 0, 0, 0, 0, kUnixUserAuthority};
  // User id 1000 gives the sub-authorities 1 and 1000, the tail of S-1-22-1-1000.
  out.subAuthorities = {kUnixUserKind, static_cast<std::uint32_t>(uid)};
  return true;
}

}  // namespace pal
