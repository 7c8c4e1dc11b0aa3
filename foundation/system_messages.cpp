#include "foundation/system_messages.h"

#include <cstdint>
#include <cstring>

#include "foundation/encoding.h"
#include "foundation/strings.h"

namespace foundation {

namespace {

constexpr uint32_t kMessageNotFound = 317;
constexpr uint32_t kInvalidParameter = 87;

struct SystemMessage {
  uint32_t error;
  const char* text;
};

// The messages of the error values the platform layer reports.
const SystemMessage kSystemMessages[] = {
    {0, "The operation completed successfully.\r\n"},
    {1, "Incorrect function.\r\n"},
    {2, "The system cannot find the file specified.\r\n"},
    {3, "The system cannot find the path specified.\r\n"},
    {4, "The system cannot open the file.\r\n"},
    {5, "Access is denied.\r\n"},
    {6, "The handle is invalid.\r\n"},
    {8, "Not enough memory resources are available to process this command.\r\n"},
    {18, "There are no more files.\r\n"},
    {19, "The media is write protected.\r\n"},
    {21, "The device is not ready.\r\n"},
    {29, "The system cannot write to the specified device.\r\n"},
    {32, "The process cannot access the file because it is being used by another process.\r\n"},
    {33, "The process cannot access the file because another process has locked a portion of the file.\r\n"},
    {34, "The wrong diskette is in the drive.\r\nInsert %2 (Volume Serial Number: %3) into drive %1.\r\n"},
    {38, "Reached the end of the file.\r\n"},
    {39, "The disk is full.\r\n"},
    {50, "The request is not supported.\r\n"},
    {53, "The network path was not found.\r\n"},
    {80, "The file exists.\r\n"},
    {87, "The parameter is incorrect.\r\n"},
    {109, "The pipe has been ended.\r\n"},
    {112, "There is not enough space on the disk.\r\n"},
    {123, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {131, "An attempt was made to move the file pointer before the beginning of the file.\r\n"},
    {145, "The directory is not empty.\r\n"},
    {170, "The requested resource is in use.\r\n"},
    {183, "Cannot create a file when that file already exists.\r\n"},
    {206, "The filename or extension is too long.\r\n"},
    {223, "The file size exceeds the limit allowed and cannot be saved.\r\n"},
    {234, "More data is available.\r\n"},
    {259, "No more data is available.\r\n"},
    {267, "The directory name is invalid.\r\n"},
    {1117, "The request could not be performed because of an I/O device error.\r\n"},
    {1168, "Element not found.\r\n"},
    {1460, "This operation returned because the timeout period expired.\r\n"},
    {1801, "The printer name is invalid.\r\n"},
    {1804, "The specified datatype is invalid.\r\n"},
    {3004, "The specified print monitor does not have the required functions.\r\n"},
};

bool hasInserts(const char* text) {
  for (const char* p = std::strchr(text, '%'); p; p = std::strchr(p + 1, '%'))
    if (p[1] >= '1' && p[1] <= '9') return true;
  return false;
}

}  // namespace

bool LookUpSystemMessage(uint32_t error, uint32_t language, GString& text, uint32_t& lookupError) {
  (void)language;  // the table holds its texts in one language
  // A result of the Win32 facility carries the error value in its low half.
  const uint32_t value = ((error >> 16) & 0x1FFF) == 7 && (error & 0x80000000u) ? (error & 0xFFFF) : error;
  for (const SystemMessage& message : kSystemMessages) {
    if (message.error != value) continue;
    if (hasInserts(message.text)) {
      lookupError = kInvalidParameter;
      return false;
    }
    text = GString(message.text);
    text.MakeUnicode();
    return true;
  }
  lookupError = kMessageNotFound;
  return false;
}

bool CurrentLanguageIsEnglish() { return true; }

void TrimSystemLineEnd(GString& text) {
  text.MakeUnicode();
  const int32_t units = text.UnitCount();
  if (units >= 2 && text.UnitAt(units - 2) == '\r' && text.UnitAt(units - 1) == '\n') text.Erase(units - 2, 2);
}

}  // namespace foundation
