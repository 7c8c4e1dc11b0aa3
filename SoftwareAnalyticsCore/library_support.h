#pragma once
// The analytics library's process-wide state: its reference-counted start
// and end, the product text, the service environment, the machine-wide
// settings folder and three switches; the service address of each
// environment; and the folder and file helpers of the threads and the
// preference files.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

bool GsaLibraryInit(const std::string& product, const std::filesystem::path& systemSettingsFolder);
void GsaLibraryTerminate();
// How many starts are not yet ended.
int GsaLibraryStartCount();
void GsaInitLibraryOptions(const std::string& product, const std::filesystem::path& systemSettingsFolder);

void GsaSetEnvironment(const std::string& environment);
std::string GsaGetEnvironment();
std::string GsaGetProduct();
// Throws std::runtime_error when the folder is unset or was not absolute.
std::filesystem::path GsaGetSystemSettingsFolder();
// The folder with the environment's suffix: " TEST" after its last element
// whenever an environment is set.
std::filesystem::path GsaFolderForEnvironment(const std::filesystem::path& folder);
// The analytics service's HTTPS base address (no trailing slash) for the
// current environment.
std::string serviceBaseUrl();

void GsaSetOffline(bool on);
bool GsaIsOffline();
void GsaSetLogUploaded(bool on);
bool GsaLogUploaded();
void GsaSetLogScheduled(bool on);
bool GsaLogScheduled();

uint32_t GsaMaxEventSize();
uint32_t GsaSpoolFileSize();

// Every file under folder (subfolders included) whose extension (with its
// dot) is exactly extension, sorted by path. An empty folder throws
// std::runtime_error "folder has not been specified"; a failed walk is
// logged and keeps what was found.
std::vector<std::filesystem::path> GsaListFiles(const std::filesystem::path& folder, const std::wstring& extension);
uint64_t GsaFolderSize(const std::filesystem::path& folder, const std::wstring& extension);
// The file's size; all ones when it cannot be read.
uint64_t GsaFileSize(const std::filesystem::path& path);
bool GsaIsRegularFile(const std::filesystem::path& path);
using GsaByteBuffer = std::vector<unsigned char>;
// The whole file, or empty when it does not open.
std::shared_ptr<GsaByteBuffer> GsaReadWholeFile(const std::filesystem::path& path);
// The text without "\", "/", "." and ":".
std::string GsaStripPathCharacters(const std::string& text);
// Makes a shared analytics file usable by its owner's instances: read and
// write for the owner; nobody else is given write access. False on failure.
bool GsaMakeWritableForEveryone(const std::filesystem::path& path);
