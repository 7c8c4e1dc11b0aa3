#pragma once
// Per-user protection of a secret kept in a preference file: AES-256-GCM
// under a random key of the user's own (a file of mode 0600, made on first
// use), the result as Base64 text. Values of the library's earlier form are
// still read, never written.
#include <filesystem>
#include <optional>
#include <string>

// The user's key file: "DataProtection.key" in the local application data's
// "Ovra" folder.
std::filesystem::path GsaUserProtectionKeyFile();

// Empty optional when the key cannot be read or made.
std::optional<std::string> GsaProtectForUser(const std::string& plain, const std::filesystem::path& keyFile);
// The plain text of a protected value; empty optional when it does not
// unprotect with this key (tampered, another user's, or another form).
std::optional<std::string> GsaUnprotectForUser(const std::string& protectedText, const std::filesystem::path& keyFile);
// The earlier form's plain text (see the preference files); the value as
// given when it is too short to hold one.
std::string GsaDecodeEarlierPasswordForm(const std::string& base64Text);

std::string GsaBase64Encode(const std::string& bytes);
std::optional<std::string> GsaBase64Decode(const std::string& text);
