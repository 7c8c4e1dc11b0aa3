#pragma once
// The item stream of a stored design: a run of typed records, most of which
// change the current attributes (next item number, line type, bridges, text
// sizes, pen position, pending texts, image settings) and the rest of which
// each make one item from their fields and those attributes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/point2d.h"
#include "platform/status_word.h"

namespace engine {

struct FileLayer;
struct BridgeSet;
struct CodePageConverter;
struct WorkspaceFile;

inline constexpr int kMaxBridgeSets = 10000;
inline constexpr int kMaxSharedBridgeSets = 1000;
inline constexpr int kMaxStreamText = 4095;
inline constexpr int kMaxForeignTypes = 20;
inline constexpr int kMaxForeignTypeName = 42;

// What the item-stream reader needs to know of the open file.
struct StreamFileInfo {
  int code = 0;                  // file code of the workspace file
  std::int16_t formatKind = 1100;
  std::uint16_t formatVersion = 0;
  bool oldPlatform = false;      // written on the old platform ("AIX" in the header)
  bool skipImages = false;
  std::uint8_t formatLevel = 0;  // 0: no 3D scene
};

// One decoded record. Fields are kept in the order the record lists them:
// floats in f, integer fields (bytes, 16-bit and 32-bit) in n.
struct StreamRecord {
  int type = 0;  // 0: nothing to make
  int length = 0;
  std::int32_t start = 0;    // position of the type byte
  std::int32_t textEnd = 0;  // position after the record and its continuations
  std::array<float, 16> f{};
  std::array<std::int32_t, 10> n{};
  std::string text;  // the record's text bytes as stored
};

// Bridge-set references kept by the reader; each entry holds one reference.
class BridgeSetTable {
 public:
  explicit BridgeSetTable(size_t capacity) : capacity_(capacity) {}
  BridgeSetTable(const BridgeSetTable&) = delete;
  BridgeSetTable& operator=(const BridgeSetTable&) = delete;
  ~BridgeSetTable() { clear(); }
  // Appends a set (null allowed) when there is room; takes one reference.
  bool append(BridgeSet* set);
  void clear();
  size_t count() const { return sets_.size(); }
  size_t capacity() const { return capacity_; }
  // Entry i, or null when out of range.
  BridgeSet* at(std::int64_t i) const;

 private:
  size_t capacity_;
  std::vector<BridgeSet*> sets_;
};

// The table of record-type names of the file (page-1 entry 19), read on
// the first foreign record of a design: the length byte and name of the
// first entry of each type byte.
struct RecordTypeIndex {
  bool read = false;
  std::array<bool, 256> listed{};
  std::array<std::uint8_t, 256> length{};
  std::array<std::string, 256> name;
};

// The current attributes of the item stream and the reading position.
struct ItemStreamState {
  StreamFileInfo file;
  std::int32_t streamStart = 0;
  std::int32_t streamEnd = 0;
  StreamRecord record;

  std::int16_t typeCode = 0;
  std::uint8_t flagByte = 0;
  std::int16_t pointage = 0;
  std::int16_t bridgeCount = -101;
  float bridgeGap = -101.0f;
  std::int16_t bridgeSetIndex = -1;
  std::int16_t sharedBridgeNumber = 0;
  float textSize = -100.0f;
  float textSlant = -100.0f;
  float textAngle = -100.0f;
  std::array<float, 2> textPair{0.0f, 1.0f};
  Point2D penPosition;
  std::int16_t itemNumber = 0;
  std::int16_t previousNumber = 0;
  std::int16_t depth = 0;
  std::int32_t sectionCount = 0;
  std::int16_t sectionClass = 0;
  std::int16_t marginMode = 0;
  float width = 0.0f;
  std::int16_t dimCodeA = 0;
  std::int16_t headCode = 0;
  std::array<std::int16_t, 3> dimUnit{};
  std::int16_t dimCodeC = 0;
  std::int16_t dimCodeB = 0;
  std::int16_t dimOffsetSet = 0;
  std::int16_t dimOffsetDown = 0;
  std::array<float, 2> dimOffset{};
  std::array<float, 3> windowMargins{-100.0f, -100.0f, -100.0f};
  std::int16_t textCode = 0;
  std::int32_t fileWindowNumber = 0;
  std::string pendingText1;
  std::string pendingText2;
  std::string imageName;
  std::uint8_t imageMode = 0;
  std::array<float, 2> imageSize{};
  std::int16_t imageCropSet = 0;
  std::array<float, 4> imageCrop{};
  std::int16_t imageCount = 0;
  // Image data position of the design (section 16), from format kind 1003.
  std::int32_t imageDataPosition = 0;
  std::int32_t imageDataEnd = 0;
  // Pixel memory of the images read so far and the stored image bytes they
  // came from; they bound the memory a file can make the reader take.
  std::int64_t pixelBytes = 0;
  std::int64_t imageBytesRead = 0;
  RecordTypeIndex recordTypes;
  BridgeSetTable bridgeSets{kMaxBridgeSets};
  BridgeSetTable sharedBridgeSets{kMaxSharedBridgeSets};
};

// Engine-wide state of the item-stream reading: the record types met that
// table 19 names and the engine's started flag. Deferred statuses go to the
// pending status of the engine's global block.
struct ForeignRecordType {
  std::int16_t type = 0;
  std::int16_t count = 0;
  std::string name;
};
struct ItemStreamGlobals {
  std::vector<ForeignRecordType> foreignTypes;  // at most 20
  std::int16_t table19Word = 0;
  std::int16_t lastForeignType = 0;
  bool engineStarted = false;
};
ItemStreamGlobals& itemStreamGlobals();

// Puts the attributes into the state a design starts with (bridge tables
// and image count are left as they are).
void resetItemStreamAttributes(ItemStreamState& state);
// The attributes that go back to zero when a SECTION item is made.
void resetSectionAttributes(ItemStreamState& state);

// Decodes the record at the cursor into state.record, remembers its start
// and moves the cursor past it. A foreign type goes through
// skipUnknownRecord. A record that does not fit its page or the stream, or
// whose length is too short for its type, leaves "NICODW".
void readNextRecord(FileLayer& fl, ItemStreamState& state);
// Applies the current record to the attributes when it is an attribute record.
void applyAttributeRecord(FileLayer& fl, ItemStreamState& state, const CodePageConverter& converter);
// Reads the continuation records (223) that follow at the cursor and
// appends their texts; stops after one shorter than 255 bytes or at a record
// of another type, which stays unread. A text growing beyond 4095
// characters leaves "NICODW"; false at any status.
bool appendContinuationText(FileLayer& fl, ItemStreamState& state, std::string& text);
// The foreign-record rule for a type byte below 205 or 245: looks the type
// up in table 19 of the file (read once per design); an unlisted type
// leaves "NICODW", a listed one is counted and skipped (type becomes 0).
void skipUnknownRecord(FileLayer& fl, ItemStreamState& state, int& type, int& length);
// At engine start: no workspace being read, no images read.
void resetReaderGlobals();

// What the item-stream reader takes from an open workspace file.
StreamFileInfo streamFileInfo(const WorkspaceFile& file);
// Prepares the reading of a design's items: the attributes reset, the
// stream (section 11) and image data (section 16) of the design whose
// address table is at tablePosition looked up and kept in the state and the
// file, shared image numbers cleared, and the cursor on the stream's start.
// False when the stream section cannot be found or ends before it starts
// ("NICODW"); the status is set.
bool startDesignItemStream(FileLayer& fl, WorkspaceFile& file, ItemStreamState& state,
                           std::int32_t tablePosition);

// Text of a record through the converter (kind 16, keys: position after the
// record, record type); TEXT and DIMENSION texts of files before kind 1004
// are first translated from the legacy character set.
std::string recordText(const ItemStreamState& state, const CodePageConverter& converter,
                       bool legacyTranslate);


}  // namespace engine
