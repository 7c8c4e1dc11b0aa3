/*
 * Reads a drawing file into a DrawingDocument and answers questions about the result.
 * openDrawingDocument drives the reading: while the container is opened, readSection collects
 * layers and variables, then readBody goes through models and sheets in file order. Objects are
 * framed records read by readDrawingObject, which calls itself through readContent and
 * readObjectList for nested groups. Nearly every field depends on the document's format level or
 * on a class version, so even unused values must be read to keep the position right. The lookups
 * at the end work on the finished document alone.
 */
#include "engine/files/drawing_document.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Where the sections of the container go while a document is read.
struct SectionTarget {
  DrawingDocument* document;
};

// A name of the document, its sheets, models, views and planes: an "S"
// text from format level 10, else 64 raw bytes up to their first zero.
std::string readName(DrawingFile& file, const DrawingDocument& document) {
  if (document.formatLevel >= 10) {
    std::string name;
    (void)file.getOwnedText(name);
    return name;
  }
  char raw[64];
  // All 64 bytes are taken even when a zero comes early, so that the next read starts after the
  // field; strnlen copes with a field that has no zero.
  for (char& c : raw) c = static_cast<char>(file.getByte());
  return std::string(raw, strnlen(raw, sizeof raw));
}

// At the end getByte answers 0xFF without moving, while a real 0xFF byte moves the position, so
// both signs are needed. The position is put back, which lets loops call this before each element.
bool endOfData(DrawingFile& file) {
  const long here = file.tell();
  const bool end = file.getByte() == 0xFF && file.tell() == here;
  (void)file.seek(here);
  return end;
}

// Section 2: the layer table.
void readLayers(DrawingFile& file, DrawingDocument& document) {
  const std::uint16_t v = file.classVersion(kDrawLayerTable);
  const std::int32_t count = file.getLong();
  // The end test stops a count that is larger than the data; a negative count reads nothing.
  for (std::int32_t i = 0; i < count && !endOfData(file); ++i) {
    DrawingLayer layer;
    std::int32_t packed = 0;
    file.format("Sls", {&layer.name, &packed, &layer.used});
    // Class version 0 has a meaning only in the low byte: a stored 0x1234 is kept as 0x34.
    layer.packedBytes = v == 0 ? (static_cast<std::uint32_t>(packed) & 0xFFu) : static_cast<std::uint32_t>(packed);
    // These four values are not kept; they are read to reach the next layer.
    if (file.formatVersion >= 7) {
      std::int16_t values[3];
      double extra = 0.0;
      file.format("sssd", {&values[0], &values[1], &values[2], &extra});
    }
    document.layers.push_back(std::move(layer));
  }
}

// Section 4: the variables, each framed like an object record with class
// index 0, up to the one named "$END". The content after the name is kept.
void readVariables(DrawingFile& file, DrawingDocument& document) {
  for (;;) {
    std::int32_t classIndex = -1;
    std::int32_t length = 0;
    file.format("il", {&classIndex, &length});
    // Any other class index, or a failed read, ends the variables just as "$END" does.
    if (classIndex != 0 || file.failed()) return;
    length = file.resolveLength(length);
    if (length < 0) return;  // a damaged frame would lead back to read again
    // The length counts from here and includes the name: with position 200 and length 30 the frame
    // ends at 230, and a name taking 8 bytes leaves 22 for the content.
    const long position = file.tell();
    DrawingVariable variable;
    variable.name = file.getCountedText(255);
    if (variable.name == "$END") return;
    const long end = position + length;
    while (file.tell() < end) {
      const long before = file.tell();
      variable.bytes.push_back(file.getByte());
      // A read that does not move the position means the data has run out; without this the loop
      // would not end.
      if (file.tell() == before) break;
    }
    document.variables.push_back(std::move(variable));
    // Goes to the frame's end whatever was read, so a name that overran its frame cannot shift the
    // next variable.
    if (!file.seek(end)) return;
  }
}

// Called back by file.open for the sections of the container, with the SectionTarget given there
// as context. It therefore runs before readBody.
void readSection(DrawingFile& file, int section, void* context) {
  DrawingDocument& document = *static_cast<SectionTarget*>(context)->document;
  if (section == 2) readLayers(file, document);
  else if (section == 4) readVariables(file, document);
  // Symbols (3) and planes (6) are not used by this edition's import.
}

void readAttributes(DrawingFile& file, DrawingObject& object) {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::int16_t count = 0;
  std::int16_t textBytes = 0;
  file.format("iiss", {&first, &second, &count, &textBytes});
  // Only a first value of 0 is followed by attributes that are read here; the caller's frame takes
  // care of the rest.
  if (first != 0) return;
  for (int i = 0; i < count && !endOfData(file); ++i) {
    DrawingAttribute attribute;
    file.format("CC", {&attribute.name, &attribute.value});
    object.attributes.push_back(std::move(attribute));
  }
}

// The head most classes begin with, by the class version of "gobject".
void readHead(DrawingFile& file, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawGObject);
  file.format("ss", {&object.penStyle, &object.penWidth});
  if (v == 0) return;
  file.format("bbs", {&object.colour, &object.secondByte, &object.layerIndex});
  // Versions add fields at the end: version 1 stops after the layer index, version 2 adds value1,
  // and version 3 adds value2 and the attributes.
  if (v >= 2) file.format("i", {&object.value1});
  if (v >= 3) {
    file.format("l", {&object.value2});
    readAttributes(file, object);
  }
}

// Needs readHead to have run, because the pen style decides whether two more bytes follow the end
// points.
void readLine(DrawingFile& file, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawLine);
  readDrawingVector(file, object.start);
  readDrawingVector(file, object.end);
  // The pair is not kept, but skipping the read would shift the arrow fields.
  if (v >= 1 && object.penStyle > 3) {
    std::uint8_t pair[2];
    file.format("bb", {&pair[0], &pair[1]});
  }
  if (v < 2) return;
  int mask = 1;
  file.format(".b.b", {&mask, &object.startArrow, &mask, &object.endArrow});
  // Arrow kind, size and vector are stored only when at least one end has an arrow.
  if (!object.startArrow && !object.endArrow) return;
  file.format("bf", {&object.arrowKind, &object.arrowSize});
  if (v >= 3) readDrawingVector(file, object.arrowVector);
}

// False for class version 0, whose record is then dropped and skipped by readDrawingObject.
bool readArc(DrawingFile& file, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawArc);
  if (v == 0) return false;
  readDrawingVector(file, object.centre);
  readDrawingVector(file, object.start);
  readDrawingVector(file, object.end);
  readDrawingVector(file, object.secondAxis);
  if (v >= 2) readDrawingVector(file, object.fifthPoint);
  if (v >= 3) file.format("b", {&object.fullCircle});
  // Up to version 4 a full circle can also be given by equal start and end points. The comparison
  // is exact, and it overrides a stored 0 in versions 3 and 4.
  if (v <= 4 && object.start == object.end) object.fullCircle = 1;
  if (v >= 4) {
    int first = 1;
    int second = 2;
    // Both bytes go into the same flags field, under the masks 1 and 2, so the one test below
    // covers both ends.
    file.format(".b.b", {&first, &object.flags, &second, &object.flags});
    if (object.flags != 0) {
      file.format("bf", {&object.arrowKind, &object.arrowSize});
      readDrawingVector(file, object.arrowVector);
    }
  }
  return true;
}

// Declared ahead because groups contain object lists and object lists contain groups.
void readObjectList(DrawingFile& file, DrawingDocument& document, DrawingObjectList& list, bool* stoppedAtEnd);

// Groups and panels: their members and the first three rows of their
// transform.
void readGroup(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  std::uint16_t v = 0;
  if (object.classId == kDrawPanel) {
    bool listed = false;
    for (const ClassTableEntry& entry : file.classes) listed = listed || entry.classId == kDrawPanel;
    // A file whose class table lacks the panel class gets its version from the clump class: clump
    // version 3 gives 2, clump version 1 gives 0. Only reaching 2 matters, as that is when a
    // transform is stored.
    v = listed ? file.classVersion(kDrawPanel) : (file.classVersion(kDrawClump) >= 2 ? 2 : 0);
  } else {
    v = file.classVersion(kDrawClump);
  }
  // No stop flag is passed, so data ending inside a group is not reported from here; the group
  // keeps the members read so far.
  readObjectList(file, document, object.members, nullptr);
  if (v >= 2) file.format("12d", {object.transform.data()});
}

constexpr int kMaxGroupDepth = 64;
// Number of groups now open in the recursion through readContent. Each increment must be paired
// with a decrement, or later groups would be refused too early.
int groupDepth = 0;

// Reads the content of an object of a class this edition makes; false for
// the other classes (their records are skipped).
bool readContent(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  // The head has to be read before the class's own fields. A false answer makes readDrawingObject
  // drop the object and go on after its record.
  switch (object.classId) {
    case kDrawLine:
    case kDrawBridgedLine:
      readHead(file, object);
      readLine(file, object);
      return true;
    case kDrawArc:
    case kDrawArcTangent:
    case kDrawArcCentre:
    case kDrawArcThreePoint:
    case kDrawBridgedArc:
      readHead(file, object);
      return readArc(file, object);
    case kDrawClump:
    case kDrawPanel: {
      // Groups nested deeper than any drawing needs are skipped whole, so a
      // damaged file cannot exhaust the stack.
      if (groupDepth >= kMaxGroupDepth) return false;
      ++groupDepth;
      readHead(file, object);
      readGroup(file, document, object);
      --groupDepth;
      return true;
    }
    case kDrawVolume:
    case kDrawNurbSurface:
      // True keeps the object in its list with its class id and default fields, unlike the default
      // case, which drops it.
      return true;  // nothing is read; the content is skipped
    default:
      return false;
  }
}

// Tells two null answers apart: a skipped record is left out and the loop goes on, while the end
// of the data stops the list and sets the caller's flag, if one was given.
void readObjectList(DrawingFile& file, DrawingDocument& document, DrawingObjectList& list, bool* stoppedAtEnd) {
  const std::int32_t count = file.getLong();
  for (std::int32_t i = 0; i < count; ++i) {
    bool atEnd = false;
    std::unique_ptr<DrawingObject> object = readDrawingObject(file, document, &atEnd);
    if (atEnd) {
      if (stoppedAtEnd) *stoppedAtEnd = true;
      return;
    }
    if (object) list.push_back(std::move(object));
  }
}

void readModel(DrawingFile& file, DrawingDocument& document, DrawingModel& model, bool* stoppedAtEnd) {
  model.name = readName(file, document);
  const std::uint16_t level = document.formatLevel;
  if (level >= 6) {
    std::int32_t flag = 0;
    file.format("i", {&flag});
    // A block of named records, skipped up to the one named "$END".
    while (flag == 1 && !endOfData(file)) {
      std::int32_t a = 0;
      std::int32_t b = 0;
      std::string name;
      // The index and length are not used to jump: each of these records is taken as just a head
      // and a name.
      file.format("ilC", {&a, &b, &name});
      if (name == "$END") break;
    }
  }
  if (level >= 10) {
    std::int32_t planes = 0;
    std::int32_t active = 0;
    file.format("ii", {&planes, &active});
    // The planes are read only to reach the object list behind them.
    for (std::int32_t i = 0; i < planes; ++i) {
      bool atEnd = false;
      (void)readDrawingObject(file, document, &atEnd);  // work planes are not used here
      if (atEnd) break;
    }
  }
  readObjectList(file, document, model.objects, stoppedAtEnd);
}

// Keeps just the name and the model index. Everything else goes into scratch variables that are
// overwritten again and again, and is read for the sake of the position.
void readView(DrawingFile& file, DrawingDocument& document, DrawingView& view) {
  const std::uint16_t level = document.formatLevel;
  view.name = readName(file, document);
  // Must hold at least sixteen doubles, the largest single item read into it below.
  double values[16];
  file.format("dddd", {values});
  file.format("i", {&view.modelIndex});
  std::int32_t extra = 0;
  if (level >= 2) file.format("i", {&extra});
  if (level >= 12) {
    std::int16_t a = 0;
    file.format("s s 3d s 3d d d", {&a, &a, values, &a, values, values, values});
  }
  file.format("x 2d 3d 3d 3d", {values, values, values, values, values});
  // Four blocks of sixteen doubles, 64 in all, close a view; the next view starts right after
  // them.
  for (int m = 0; m < 4; ++m) file.format("16d", {values});
}

// Keeps the name and the views. The fields before and after the views are read and dropped, and
// their number grows at levels 3 and 11, so a wrong level would misplace every later sheet.
void readSheet(DrawingFile& file, DrawingDocument& document, DrawingSheet& sheet) {
  const std::uint16_t level = document.formatLevel;
  sheet.name = readName(file, document);
  std::uint8_t lastByte = 0;
  std::int16_t shorts[4];
  file.format("cssss", {&lastByte, &shorts[0], &shorts[1], &shorts[2], &shorts[3]});
  const std::int32_t views = file.getLong();
  for (std::int32_t i = 0; i < views && !endOfData(file); ++i) {
    DrawingView view;
    readView(file, document, view);
    sheet.views.push_back(std::move(view));
  }
  double values[16];
  std::int32_t longs[2];
  file.format("3d ll", {values, &longs[0], &longs[1]});
  file.format("d 16d 16d", {values, values, values});
  if (level >= 3) file.format("4d d", {values, values});
  if (level >= 11) {
    std::uint8_t bytes[3];
    file.format("ccc", {&bytes[0], &bytes[1], &bytes[2]});
  }
}

// Follows the file's order exactly, since the parts carry no marks of their own to find them by.
// The format level must be set beforehand.
void readBody(DrawingFile& file, DrawingDocument& document) {
  const std::uint16_t level = document.formatLevel;
  document.name = readName(file, document);
  bool atEnd = false;
  if (level >= 14) {
    (void)readDrawingObject(file, document, &atEnd);
    (void)readDrawingObject(file, document, &atEnd);
  }
  if (level >= 4) {
    std::int16_t values[4];
    file.format("ssss", {&values[0], &values[1], &values[2], &values[3]});
  }
  auto skipBlob = [&] {
    // A length of zero or less moves nothing, so damaged data cannot send the position backwards.
    // A length of 12 read up to position 404 leads to 416.
    const std::int32_t length = file.getLong();
    if (length > 0) (void)file.seek(file.tell() + length);
  };
  // From level 15 there is a counted run of blobs; levels 5 to 14 have exactly one without a
  // count.
  if (level >= 15) {
    const std::int32_t blobs = file.getLong();
    for (std::int32_t i = 0; i < blobs && !endOfData(file); ++i) skipBlob();
  } else if (level >= 5) {
    skipBlob();
  }
  if (level >= 1) {
    const std::int32_t planes = file.getLong();
    for (std::int32_t i = 0; i < planes && !endOfData(file); ++i) {
      (void)readName(file, document);
      std::int16_t kind = 0;
      // Ten doubles in three items: four from index 0, three from index 4 and three from index 7.
      double values[10];
      file.format("s 4d 3d 3d", {&kind, values, values + 4, values + 7});
    }
  }
  // Applies to level 8 alone, and comes in addition to the planes read above.
  if (level == 8) {
    (void)file.getLong();  // reserved
    const std::int32_t planes = file.getLong();
    for (std::int32_t i = 0; i < planes && !endOfData(file); ++i) {
      (void)readName(file, document);
      std::int16_t kind = 0;
      double values[9];
      file.format("s 3d 3d 3d", {&kind, values, values + 3, values + 6});
    }
  }
  if (level >= 13) (void)file.getLong();
  const std::int32_t models = file.getLong();
  bool stopped = false;
  for (std::int32_t i = 0; i < models && !stopped; ++i) {
    DrawingModel model;
    readModel(file, document, model, &stopped);
    // A model cut short by the end of the data is still added with the objects it has; the loop
    // then stops.
    document.models.push_back(std::move(model));
  }
  if (stopped) return;  // "Unexpected EOF": the document keeps what was read
  const std::int32_t sheets = file.getLong();
  for (std::int32_t i = 0; i < sheets && !endOfData(file); ++i) {
    DrawingSheet sheet;
    readSheet(file, document, sheet);
    document.sheets.push_back(std::move(sheet));
  }
}

// The typed values kept in variables: a kind byte, then the value.
struct ValueCursor {
  // A reference, so the variable's bytes must outlive the cursor.
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;
  std::uint16_t fileFormatVersion = 0;
  // Past the end it answers 0xFF without moving, so decoding can never run beyond the bytes.
  std::uint8_t next() { return at < bytes.size() ? bytes[at++] : 0xFF; }
};

// The kind tells which field counts: integer for 1 and 2, text for 4 and 5, entries for 7. Kind 8
// means that no usable value was read.
struct DrawingValue {
  int kind = 8;
  std::int32_t integer = 0;
  std::string text;
  std::vector<std::pair<DrawingValue, DrawingValue>> entries;
};

// Reads one value and leaves the cursor behind it. Tables (kind 7) recurse, with depth telling the
// outermost table from those inside it.
DrawingValue readValue(ValueCursor& cursor, int depth) {
  DrawingValue value;
  value.kind = cursor.next();
  switch (value.kind) {
    case 1: value.integer = cursor.next() != 0; break;
    case 2: value.integer = decodeCompactLong([&] { return cursor.next(); }); break;
    // The real number is decoded only to move the cursor past it; the value keeps integer 0.
    case 3: (void)decodeCompactReal([&] { return cursor.next(); }); break;
    case 4:
    case 5: {
      const int length = cursor.next();
      if (cursor.fileFormatVersion > 4) {
        // Above format version 4 the length is one more than the number of bytes that follow: a
        // length of 6 is followed by five. Older files give the plain number.
        for (int i = 1; i < length; ++i) {
          std::uint8_t c = cursor.next();
          // 0xFF starts a two-byte escape, and its second byte counts towards the length, hence
          // the extra step of i. Codes 7 to 25 become 'A' plus the code, so 7 gives 'H' and 25
          // gives 'Z'; a code in neither range adds nothing.
          if (c == 0xFF && i + 1 < length) {
            const std::uint8_t code = cursor.next();
            ++i;
            if (code >= 1 && code <= 5) value.text.push_back(static_cast<char>("\xFF\xB0\xB1\xD8\xAD"[code - 1]));
            else if (code >= 7 && code <= 25) value.text.push_back(static_cast<char>('A' + code));
            continue;
          }
          // Zero bytes are left out, and so is a 0xFF in last place, which has no code after it.
          if (c != 0 && !(c == 0xFF && i + 1 == length)) value.text.push_back(static_cast<char>(c));
        }
      } else {
        for (int i = 0; i < length; ++i) {
          const std::uint8_t c = cursor.next();
          // The older form drops every '@' from the text.
          if (c != '@') value.text.push_back(static_cast<char>(c));
        }
      }
      break;
    }
    case 6: break;
    case 7: {
      const std::int32_t count = decodeCompactLong([&] { return cursor.next(); });
      // The test on the bytes left ends a table whose stored count is too large.
      for (std::int32_t i = 0; i < count && cursor.at < cursor.bytes.size(); ++i) {
        DrawingValue key = readValue(cursor, depth + 1);
        DrawingValue item = readValue(cursor, depth + 1);
        // Entries of inner tables are read to move the cursor, but only those of the outermost
        // table are kept.
        if (depth == 0) value.entries.emplace_back(std::move(key), std::move(item));
      }
      break;
    }
    default:
      std::printf("!!!WARNING!!! Unknown Type: %d\n", value.kind);
      // The size of an unknown value cannot be told, so the cursor stays just behind its kind
      // byte. Running out of bytes also ends up here, as kind 255.
      value.kind = 8;
      break;
  }
  return value;
}

// The first variable of that name wins. The pointer leads into the document's list and holds only
// while that list is unchanged.
const DrawingVariable* findVariable(const DrawingDocument& document, std::string_view name) {
  for (const DrawingVariable& variable : document.variables)
    if (variable.name == name) return &variable;
  return nullptr;
}

// A boolean or integer variable, else the default.
int variableValue(const DrawingDocument& document, const DrawingVariable& variable, int fallback) {
  // Returning early keeps readValue from running on no bytes and printing its warning.
  if (variable.bytes.empty()) return fallback;
  ValueCursor cursor{variable.bytes, 0, document.fileFormatVersion};
  const DrawingValue value = readValue(cursor, 0);
  return value.kind == 1 || value.kind == 2 ? value.integer : fallback;
}

bool drawingInfoLookup(const DrawingDocument& document, std::string_view key, std::string& out) {
  // Cleared first, so that out is empty whenever the answer is false.
  out.clear();
  const DrawingVariable* info = findVariable(document, "aDrawingInfo");
  if (!info) return false;
  ValueCursor cursor{info->bytes, 0, document.fileFormatVersion};
  const DrawingValue value = readValue(cursor, 0);
  if (value.kind != 7) return false;
  for (const auto& [k, v] : value.entries) {
    // A matching key whose value is not text is passed over, and the search goes on to later
    // entries.
    if ((k.kind == 4 || k.kind == 5) && k.text == key && (v.kind == 4 || v.kind == 5)) {
      out = v.text;
      return true;
    }
  }
  return false;
}

// The variable has precedence: once it exists the info table is not consulted, even if the
// variable holds neither a boolean nor an integer and the fallback is returned. Texts are compared
// exactly, case included.
int fromInfo(const DrawingDocument& document, const char* variable, const char* key,
             std::initializer_list<std::string_view> one, std::initializer_list<std::string_view> zero, int fallback) {
  if (const DrawingVariable* v = findVariable(document, variable)) return variableValue(document, *v, fallback);
  std::string text;
  if (!drawingInfoLookup(document, key, text)) return fallback;
  for (std::string_view t : one)
    if (text == t) return 1;
  for (std::string_view t : zero)
    if (text == t) return 0;
  return fallback;
}

double length3(const DrawingVector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

// Null with atEnd untouched means a skipped record, null with atEnd set means that reading must
// stop. The flag is never set to false here, so callers must start it at false.
std::unique_ptr<DrawingObject> readDrawingObject(DrawingFile& file, DrawingDocument& document, bool* atEnd) {
  std::int32_t classIndex = -1;
  std::int32_t length = 0;
  if (file.format("il", {&classIndex, &length}) < 0 || classIndex < 0) {
    *atEnd = true;
    return nullptr;
  }
  length = file.resolveLength(length);
  if (length < 0) {  // a damaged record: going back would read the same records again
    *atEnd = true;
    return nullptr;
  }
  const long position = file.tell();
  std::unique_ptr<DrawingObject> object;
  // An index outside the class table, or an entry with class id 0, is skipped by its length.
  if (static_cast<std::size_t>(classIndex) < file.classes.size() && file.classes[classIndex].classId != 0) {
    object = std::make_unique<DrawingObject>();
    object->classId = static_cast<std::uint16_t>(file.classes[classIndex].classId);
    if (!readContent(file, document, *object)) object.reset();
  }
  // The frame, not the content reader, decides where the next record starts: with position 1000
  // and length 80, content that stops at 1064 is followed by a seek to 1080. Fields that
  // readContent does not know are passed over this way.
  if (!object || file.tell() != position + length) (void)file.seek(position + length);
  return object;
}

// Null only when opening fails; failure, if given, receives the code, 0 included. A document whose
// body ends early is still returned with what was read.
std::unique_ptr<DrawingDocument> openDrawingDocument(const std::string& path, int* failure) {
  auto document = std::make_unique<DrawingDocument>();
  DrawingFile file;
  SectionTarget target{document.get()};
  // The class table is read before the other sections, so the format level
  // is known when the layers are read.
  const int code = file.open(path, kDrawingOpenRead, &readSection, &target);
  if (failure) *failure = code;
  if (code != 0) return nullptr;
  // Must be settled before readBody, which tests it throughout. It stays 0 when the class table
  // has no entry for the drawing file class.
  document->formatLevel = 0;
  for (const ClassTableEntry& entry : file.classes)
    if (entry.classId == kDrawFile) document->formatLevel = entry.version;
  document->metric = file.magicVariant == 1 ? 1 : 0;
  document->timeStamp = file.timeStamp;
  document->productVersion = file.productVersion;
  // Separate from the format level: this one decides how texts inside variables are decoded.
  document->fileFormatVersion = file.formatVersion;
  readBody(file, *document);
  (void)file.close();
  return document;
}

// The first layer of that name counts; -1 stands for no match and for a null document.
int layerIndexByName(const DrawingDocument* document, std::string_view name) {
  if (!document) return -1;
  for (std::size_t i = 0; i < document->layers.size(); ++i)
    if (document->layers[i].name == name) return static_cast<int>(i);
  return -1;
}

const DrawingModel* modelByName(const DrawingDocument& document, std::string_view name) {
  for (const DrawingModel& model : document.models)
    if (model.name == name) return &model;
  return nullptr;
}

// Matches when the attribute's name is a prefix of the searched name: searching "RULE12" finds an
// attribute "RULE", but searching "RULE" does not find "RULE12".
bool hasAttribute(const DrawingObject* object, std::string_view name) {
  if (!object) return false;
  for (const DrawingAttribute& a : object->attributes)
    if (name.substr(0, a.name.size()) == a.name) return true;
  return false;
}

// The size counts a closing zero as a C buffer would, so 64 allows at most 63 characters. The
// matching is that of hasAttribute, so both settle on the same first attribute.
std::string attributeText(const DrawingObject* object, std::string_view name, std::size_t size) {
  if (!object || size == 0) return {};
  for (const DrawingAttribute& a : object->attributes)
    if (name.substr(0, a.name.size()) == a.name) return a.value.substr(0, size - 1);
  return {};
}

// The fallback is for a missing attribute only: "12mm" gives 12, and a text without leading digits
// gives 0.
int attributeIntOr(const DrawingObject* object, std::string_view name, int fallback) {
  if (!hasAttribute(object, name)) return fallback;
  return std::atoi(attributeText(object, name, 64).c_str());
}

double attributeRealOr(const DrawingObject* object, std::string_view name, double fallback) {
  if (!hasAttribute(object, name)) return fallback;
  return std::atof(attributeText(object, name, 128).c_str());
}

// 1 for outside and 0 for inside when the answer comes from the info table; a "designview" of "O"
// gives 1.
int designSide(const DrawingDocument& document, int fallback) {
  return fromInfo(document, "gDesignView", "designview", {"Outside", "outside", "O", "o"},
                  {"Inside", "inside", "I", "i"}, fallback);
}

// The Y spellings give 1 and the X spellings 0.
int corrugationDirection(const DrawingDocument& document, int fallback) {
  return fromInfo(document, "gCorrugationDirection", "corrdir", {"^Y", "^y", "Y^", "y^", "^"},
                  {">X", ">x", "X>", "x>", ">"}, fallback);
}

bool isDrawingArcClass(int classId) {
  // Relies on the class ids from kDrawArc to kDrawArcThreePoint being consecutive arc classes.
  return (classId >= kDrawArc && classId <= kDrawArcThreePoint) || classId == kDrawBridgedArc;
}

bool isDrawingLineClass(int classId) { return classId == kDrawLine || classId == kDrawBridgedLine; }

double drawingArcRadius(const DrawingObject& arc) {
  double sum = 0.0;
  // All four components are summed, so a difference in the fourth between start and centre would
  // enlarge the radius.
  for (int i = 0; i < 4; ++i) sum += (arc.start[i] - arc.centre[i]) * (arc.start[i] - arc.centre[i]);
  return std::sqrt(sum);
}

// The end point in the arc's frame: coordinates along the start vector S
// and the second axis V (the plane they span).
double drawingArcSweep(const DrawingObject& arc) {
  // Equal end points would give an angle of 0 below, so the full circle has to be answered first.
  if (arc.fullCircle) return 360.0;
  DrawingVector s{};
  DrawingVector e{};
  for (int i = 0; i < 3; ++i) {
    s[i] = arc.start[i] - arc.centre[i];
    e[i] = arc.end[i] - arc.centre[i];
  }
  const DrawingVector& v = arc.secondAxis;
  const double ss = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
  const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double sv = s[0] * v[0] + s[1] * v[1] + s[2] * v[2];
  // Solves E = a*S + b*V by least squares from the dot products. The determinant is 0 when S and V
  // are parallel or one of them is zero; they then span no plane and the sweep is 0.
  const double det = ss * vv - sv * sv;
  if (length3(s) == 0.0 || std::fabs(det) < 1e-300) return 0.0;
  const double es = e[0] * s[0] + e[1] * s[1] + e[2] * s[2];
  const double ev = e[0] * v[0] + e[1] * v[1] + e[2] * v[2];
  const double a = (es * vv - ev * sv) / det;
  const double b = (ev * ss - es * sv) / det;
  if (std::isnan(a) || std::isnan(b)) return 0.0;
  // Twice atan2(1, 0) is pi, so this converts to degrees. With S = (1,0,0), V = (0,1,0) and E =
  // (0,-1,0), a is 0 and b is -1, giving -90 and, after the correction below, 270.
  double angle = std::atan2(b, a) * 180.0 / (2.0 * std::atan2(1.0, 0.0));
  if (angle < 0.0) angle += 360.0;
  return angle;
}

}  // namespace engine
