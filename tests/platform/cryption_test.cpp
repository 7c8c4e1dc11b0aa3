// The digest object: MD5 digests in upper-case hexadecimal, checked against
// md5sum, and the user's key-container name that the object depends on.
#include "platform/cryption.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/strings.h"
#include "testkit/scratch_folder.h"

namespace {
namespace cryption_test {

namespace fs = std::filesystem;
using platform::CCryption;

// The path goes to the shell between single quotes, so it must not hold a single quote itself. The
// digest is the first 32 characters of the output, raised to upper case to match the object's
// form. A pipe that doesn't open or gives no line yields an empty string, which the caller's
// length check catches.
std::string md5sumOf(const fs::path& file) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("md5sum '" + file.string() + "'").c_str(), "r"), ::pclose);
  char line[128] = {};
  if (!pipe || !std::fgets(line, sizeof line, pipe.get())) return {};
  std::string digest(line, 32);
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return digest;
}

// Takes ownership of the array that Md5Hex returns. A null result becomes a text that can't be
// mistaken for a digest.
std::string hexOf(const CCryption& digest, const char* text) {
  std::unique_ptr<char[]> hex(digest.Md5Hex(text));
  return hex ? std::string(hex.get()) : std::string("(null)");
}

TEST(Cryption, DigestsAreMd5InUpperCaseHex) {
  const fs::path dir = testkit::testScratchFolder("zoreza-cryption-");
  const CCryption digest;
  ASSERT_TRUE(digest.hasProvider());
  // The literal is split after \x9F because the following e is a hexadecimal digit and would
  // otherwise be read as part of the escape.
  const std::string texts[] = {"", "abc", "/home/anna/Designs/Carton 1.xrq", "eri://Q9/Gr\xC3\xB6\xC3\x9F" "e.XRQ",
                               std::string(1000, 'x') + "\x01\xFF"};
  for (const std::string& text : texts) {
    const fs::path file = dir / "text";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // md5sum reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const std::string expected = md5sumOf(file);
    ASSERT_EQ(expected.size(), 32u);
    EXPECT_EQ(hexOf(digest, text.c_str()), expected) << text;
  }
  EXPECT_EQ(hexOf(digest, nullptr), "D41D8CD98F00B204E9800998ECF8427E");  // a null text is empty
  fs::remove_all(dir);
}

TEST(Cryption, TheKeyContainerNameAndWhenThereIsNone) {
  pal::UserAccount account;
  account.userName = "anna";
  account.domainName = "host1";
  account.identifierAuthority = {0, 0, 0, 0, 0, 22};
  account.subAuthorities = {1, 1000};
  std::u16string name;
  ASSERT_TRUE(platform::userSidText(account, name));
  EXPECT_EQ(name, u"HOST1ANNAS-1-22-1-1000");
  // A nonzero byte among the first two switches the authority from decimal to twelve hexadecimal
  // digits.
  account.identifierAuthority = {0, 1, 0, 0, 0, 0xAB};
  ASSERT_TRUE(platform::userSidText(account, name));
  EXPECT_EQ(name, u"HOST1ANNAS-1-0X0001000000AB-1-1000");  // upper-cased like the rest
  // With the first two bytes zero, the other four form one big-endian number: 0x01020304 is
  // 16909060.
  account.identifierAuthority = {0, 0, 1, 2, 3, 4};
  ASSERT_TRUE(platform::userSidText(account, name));
  EXPECT_EQ(name, u"HOST1ANNAS-1-16909060-1-1000");

  // The bounds are tested from both sides: 19 sub-authorities pass and 20 fail, then a domain name
  // of 15 characters passes and one of 16 fails.
  account.subAuthorities.assign(19, 7);
  EXPECT_TRUE(platform::userSidText(account, name));
  EXPECT_TRUE(CCryption(account).hasProvider());
  account.subAuthorities.assign(20, 7);
  EXPECT_FALSE(platform::userSidText(account, name));
  account.subAuthorities = {1, 1000};
  account.domainName = std::string(15, 'D');
  EXPECT_TRUE(platform::userSidText(account, name));
  account.domainName = std::string(16, 'D');
  EXPECT_FALSE(platform::userSidText(account, name));
  // The account still has the 16-character domain, so there is no container name, hence no
  // provider and a null digest.
  const CCryption without(account);
  EXPECT_FALSE(without.hasProvider());
  EXPECT_EQ(without.Md5Hex("abc"), nullptr);

  char16_t* current = nullptr;
  ASSERT_TRUE(platform::currentUserSidText(&current));
  const std::unique_ptr<char16_t[]> owned(current);
  const std::u16string text(current);
  // Only the tail is compared, since the domain and user name in front depend on the machine.
  const std::u16string sid = platform::utf8StringToWide("S-1-22-1-" + std::to_string(::geteuid()));
  EXPECT_EQ(text.substr(text.size() - sid.size()), sid);
  EXPECT_EQ(current[798], u'\0');
}

}  // namespace cryption_test
}  // namespace
