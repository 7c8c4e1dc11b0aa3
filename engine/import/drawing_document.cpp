/*
 * Reads a drawing container into a DrawingDocument and answers lookups on the result.
 * openDrawingDocument has DrawingFile hand the layer and variable sections to readSection, takes
 * the format level from the class table, and only then reads the body, whose layout depends on
 * that level: models with their objects, then sheets with their views. Objects go through
 * readDrawingObject, which knows where a record ends and moves there whatever the content reader
 * did, so one unread object does not disturb the next. Content readers branch on class versions
 * instead. Nesting depth and the numbered references live in variables shared by the whole reader,
 * so only one document may be read at a time.
 */
#include "engine/import/drawing_document.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Where the sections of the container go while a document is read.
struct SectionTarget {
  // Borrowed: openDrawingDocument owns the document and keeps it alive for the whole read.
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
  // The field takes 64 bytes even when the name is shorter, so the full width is read before the
  // text is cut at its zero; a name that fills the field has no zero, which strnlen allows for.
  for (char& c : raw) c = static_cast<char>(file.getByte());
  return std::string(raw, strnlen(raw, sizeof raw));
}

// Only the first three components count; the fourth is left out, so a point and a direction with
// the same x, y and z have the same length.
double length3(const DrawingVector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Tells whether the data is used up, without moving the position. The loops below ask it because
// their counts come from the file and may be far larger than the data.
bool endOfData(DrawingFile& file) {
  const long here = file.tell();
  // 0xFF may also be an ordinary data byte, so it means the end only when the read left the
  // position where it was.
  const bool end = file.getByte() == 0xFF && file.tell() == here;
  (void)file.seek(here);
  return end;
}

// Section 2: the layer table.
void readLayers(DrawingFile& file, DrawingDocument& document) {
  const std::uint16_t v = file.classVersion(kDrawLayerTable);
  const std::int32_t count = file.getLong();
  // A negative count gives no layers, and one that is too large ends with the data.
  for (std::int32_t i = 0; i < count && !endOfData(file); ++i) {
    DrawingLayer layer;
    std::int32_t packed = 0;
    file.format("Sls", {&layer.name, &packed, &layer.used});
    // In version 0 only the low byte counts: 0x0107 gives 0x07 there and stays 0x0107 in later
    // versions.
    layer.packedBytes = v == 0 ? (static_cast<std::uint32_t>(packed) & 0xFFu) : static_cast<std::uint32_t>(packed);
    if (file.formatVersion >= 7) {
      // These values are not kept, but layers have no length of their own, so leaving them unread
      // would shift the layers that follow.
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
    // The index starts at -1, so a read that delivers nothing ends the loop as well.
    if (classIndex != 0 || file.failed()) return;
    length = file.resolveLength(length);
    if (length < 0) return;  // a damaged frame would lead back to read again
    // Taken after the frame's index and length, so the length covers the name and the content.
    // With position 200, length 40 and a name that takes 9 bytes, the 31 bytes from 209 to 239 are
    // kept and the next frame starts at 240.
    const long position = file.tell();
    DrawingVariable variable;
    variable.name = file.getCountedText(255);
    if (variable.name == "$END") return;
    const long end = position + length;
    while (file.tell() < end) {
      const long before = file.tell();
      variable.bytes.push_back(file.getByte());
      // At the end of the data getByte no longer moves the position; without this test the loop
      // would go on adding bytes for ever.
      if (file.tell() == before) break;
    }
    document.variables.push_back(std::move(variable));
    if (!file.seek(end)) return;
  }
}

// The callback given to DrawingFile::open; context must point to a SectionTarget, as nothing here
// checks its type.
void readSection(DrawingFile& file, int section, void* context) {
  DrawingDocument& document = *static_cast<SectionTarget*>(context)->document;
  if (section == 2) readLayers(file, document);
  else if (section == 4) readVariables(file, document);
  // Symbols (3) and planes (6) are not used by this edition's import.
}

// Reads the name and value pairs that hasAttribute and attributeText search later. Their order is
// kept, because the first match wins there.
void readAttributes(DrawingFile& file, DrawingObject& object) {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::int16_t count = 0;
  std::int16_t textBytes = 0;
  file.format("iiss", {&first, &second, &count, &textBytes});
  // Pairs are taken only after a zero first value; with any other value the object is left without
  // attributes.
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
  // Later versions only add to the end: version 0 has the pen alone, 1 adds colour, second byte
  // and layer, 2 adds value1, and 3 adds value2 and the attributes. Fields an older file lacks
  // keep the object's defaults.
  if (v == 0) return;
  file.format("bbs", {&object.colour, &object.secondByte, &object.layerIndex});
  if (v >= 2) file.format("i", {&object.value1});
  if (v >= 3) {
    file.format("l", {&object.value2});
    readAttributes(file, object);
  }
}

// Expects readHead to have run, since the pen style it stored decides whether two more bytes
// follow the end points.
void readLine(DrawingFile& file, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawLine);
  readDrawingVector(file, object.start);
  readDrawingVector(file, object.end);
  if (v >= 1 && object.penStyle > 3) {
    // Read only to move past them, so that the arrow fields are found at their place.
    std::uint8_t pair[2];
    file.format("bb", {&pair[0], &pair[1]});
  }
  if (v < 2) return;
  int mask = 1;
  file.format(".b.b", {&mask, &object.startArrow, &mask, &object.endArrow});
  // Arrow kind, size and vector are stored only if at least one end has an arrow; reading on
  // without one would take bytes of whatever comes next.
  if (!object.startArrow && !object.endArrow) return;
  file.format("bf", {&object.arrowKind, &object.arrowSize});
  if (v >= 3) readDrawingVector(file, object.arrowVector);
}

// False for version 0, which makes readDrawingObject drop the arc and step over its record.
bool readArc(DrawingFile& file, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawArc);
  if (v == 0) return false;
  readDrawingVector(file, object.centre);
  readDrawingVector(file, object.start);
  readDrawingVector(file, object.end);
  readDrawingVector(file, object.secondAxis);
  if (v >= 2) readDrawingVector(file, object.fifthPoint);
  if (v >= 3) file.format("b", {&object.fullCircle});
  // Up to version 4, equal start and end points mean a full circle, even if the byte of versions 3
  // and 4 says otherwise. From version 5 only the byte decides, so an arc with equal ends may then
  // have a sweep of 0.
  if (v <= 4 && object.start == object.end) object.fullCircle = 1;
  if (v >= 4) {
    int first = 1;
    int second = 2;
    // Both items go into the same flags field, with 1 as the mask of the first and 2 as that of
    // the second; any bit set means that arrow data follows.
    file.format(".b.b", {&first, &object.flags, &second, &object.flags});
    if (object.flags != 0) {
      file.format("bf", {&object.arrowKind, &object.arrowSize});
      readDrawingVector(file, object.arrowVector);
    }
  }
  return true;
}

// Declared ahead because lists and groups contain each other: an object in a list may be a group,
// whose members are a list again.
void readObjectList(DrawingFile& file, DrawingDocument& document, DrawingObjectList& list, bool* stoppedAtEnd);

// Groups and panels: their members and the first three rows of their
// transform.
void readGroup(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  std::uint16_t v = 0;
  if (object.classId == kDrawPanel) {
    bool listed = false;
    for (const ClassTableEntry& entry : file.classes) listed = listed || entry.classId == kDrawPanel;
    // A file whose class table has no panel entry gets the panel version from the clump version: 2
    // or more counts as 2 and the transform is read, anything lower as 0 and it is not. Clump
    // version 3, for example, gives 2.
    v = listed ? file.classVersion(kDrawPanel) : (file.classVersion(kDrawClump) >= 2 ? 2 : 0);
  } else {
    v = file.classVersion(kDrawClump);
  }
  // The end of the data is not reported upwards from here; the group keeps the members read so
  // far.
  readObjectList(file, document, object.members, nullptr);
  // Twelve doubles are three rows of four. Below version 2 the transform keeps its default.
  if (v >= 2) file.format("12d", {object.transform.data()});
}

// The limit for readContent: 64 levels are read, and an object on the 65th is skipped with all it
// contains.
constexpr int kMaxGroupDepth = 64;
// Counts the readContent calls now on the stack, whatever their class, so dimension texts and
// referenced styles count as well as groups.
int groupDepth = 0;

// References: objects numbered from 1 within a scope; index 0 means the
// object follows and takes the next number. The referenced objects belong
// to the document.
std::vector<const DrawingObject*> references;
// The number of open scopes. Nested scopes share one list, so only the outermost may empty it.
int referenceDepth = 0;

// An inner scope continues the numbering of the outer one. If a hatch has read its pattern as
// number 1, the first new object of a text among its members becomes number 2.
void beginReferenceScope() {
  if (referenceDepth == 0) references.clear();
  ++referenceDepth;
}

// Must be called once for each beginReferenceScope. Closing the outermost scope forgets the
// numbers only; the objects stay in the document, so pointers to them remain good.
void endReferenceScope() {
  if (--referenceDepth <= 0) {
    referenceDepth = 0;
    references.clear();
  }
}

// Returns the object a number stands for, reading it first if it is new. Null is a normal result,
// for an unknown number or an object that could not be read, and callers store it as it is.
const DrawingObject* readReference(DrawingFile& file, DrawingDocument& document) {
  std::int32_t index = 0;
  file.format("l", {&index});
  if (index == 0) {
    // The number is taken before the object is read, because that object may hold new references
    // itself. With two entries in the list the new object is number 3 and one read inside it
    // number 4.
    references.push_back(nullptr);
    const std::size_t slot = references.size() - 1;
    bool atEnd = false;
    std::unique_ptr<DrawingObject> object = readDrawingObject(file, document, &atEnd);
    // The empty slot stays, so a failed object still uses up its number and later numbers keep
    // their meaning.
    if (!object) return nullptr;
    const DrawingObject* kept = object.get();
    // Moving the unique_ptr leaves the object at its address, so the pointer taken before stays
    // valid as long as the document keeps it.
    document.referencedObjects.push_back(std::move(object));
    // Set by position, not through a reference or iterator, as nested reads may have made the
    // vector grow and move.
    if (slot < references.size()) references[slot] = kept;
    return kept;
  }
  // Numbers start at 1: with three entries 1 to 3 are accepted and 4 gives null. The number of an
  // object still being read gives null too, from its empty slot.
  if (index < 0 || static_cast<std::size_t>(index) > references.size()) return nullptr;
  return references[static_cast<std::size_t>(index) - 1];
}

// Reads a style into the fields of its kind; styleFirstValue later picks its value from the same
// fields, so the two must agree on what each kind uses.
void readStyle(DrawingFile& file, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawStyle);
  std::int16_t code = -1;
  std::int16_t nameLength = 0;
  file.format("ss", {&code, &nameLength});
  // Codes 0 to 3 become kinds 17 to 20, so code 2 gives 19. Any other code gives 0, for which no
  // values are read.
  object.styleKind = code >= 0 && code <= 3 ? static_cast<std::uint8_t>(17 + code) : 0;
  // The length serves only to tell whether a name follows; the name brings its own length with it.
  if (nameLength != 0) {
    if (object.styleKind == 20) {
      std::int32_t length = file.getLong();
      // At most 65,536 characters are taken, so a damaged length cannot make the name grow without
      // bound.
      for (std::int32_t i = 0; i < length && i < 0x10000; ++i) object.styleName.push_back(static_cast<char>(file.getByte()));
    } else {
      object.styleName = file.getText();
    }
  }
  switch (object.styleKind) {
    case 17: {
      std::int16_t textLength = 0;
      std::uint8_t last = 0;
      file.format("2f2s", {object.styleFloats, object.styleShorts});
      file.format("s", {&textLength});
      object.styleText = file.getText();
      file.format("c", {&last});
      break;
    }
    case 18:
      // The format item for the doubles changes with version 3; their number, four here and five
      // for kind 19, does not.
      file.format(v >= 3 ? "4x" : "4D", {object.styleDoubles});
      break;
    case 19:
      file.format(v >= 3 ? "s5x" : "s5D", {&object.styleShorts[0], object.styleDoubles});
      break;
    case 20: {
      std::int32_t entries = 0;
      float values[6];
      file.format("i4f", {&entries, values});
      // Only the first of the four floats is kept.
      object.styleFloats[0] = values[0];
      for (std::int32_t i = 0; i < entries && !file.failed() && !endOfData(file); ++i) {
        // Scratch space, filled more than once per entry and then dropped. Six floats are needed
        // for the largest group, the 6f of version 4.
        float fl[6];
        std::int16_t sh[2];
        file.format("5f2s2f", {fl, sh, fl});
        if (v >= 4) file.format("sfs6f", {sh, fl, sh, fl});
      }
      break;
    }
    default:
      break;
  }
}

// The content of a formatted text (inside its own reference scope).
void readTextContent(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  beginReferenceScope();
  std::int16_t value = 0;
  std::int32_t runCount = 0;
  file.format("16d dd s", {object.matrix.data(), &object.d1, &object.d2, &value});
  readDrawingVector(file, object.origin);
  file.format("li", {&object.alignment, &runCount});
  // References take their numbers in the order they are read: this one, then each run's format
  // followed by the styles of its entries. Changing the order would make later numbers point to
  // other objects.
  object.referenced = readReference(file, document);
  for (std::int32_t i = 0; i < runCount && !file.failed() && !endOfData(file); ++i) {
    DrawingTextRun run;
    run.format = readReference(file, document);
    std::int32_t entries = 0;
    std::int16_t length = 0;
    file.format("iiis", {&run.values[0], &run.values[1], &entries, &length});
    for (std::int32_t e = 0; e < entries && !file.failed() && !endOfData(file); ++e) {
      const DrawingObject* style = readReference(file, document);
      std::int32_t entryValue = 0;
      file.format("i", {&entryValue});
      run.entries.emplace_back(style, entryValue);
    }
    run.text = file.getText();
    if (object.alignment == 0) {
      // Alignment 0 means not yet known, and the run's format decides: 0 or 3 gives 16, 1 gives
      // 48, 2 gives 32. Any other value leaves 0 and the next run is tried. A missing format
      // counts as 0 and so gives 16.
      const int first = static_cast<int>(styleFirstValue(run.format));
      object.alignment = first == 0 || first == 3 ? 16 : first == 1 ? 48 : first == 2 ? 32 : 0;
    }
    object.runs.push_back(std::move(run));
  }
  endReferenceScope();
}

// The part every dimension class begins with; false when its inline text
// fails.
bool readDimensionPart(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawDimension);
  // Versions 0 and 1 store nothing at this point, which is no failure: the fields of the
  // particular class follow directly.
  if (v <= 1) return true;
  std::int32_t hasText = 0;
  (void)file.getOwnedText(object.valueText);
  // A counted item fills neighbouring elements from one address, so 4b sets k[1] to k[4] here, and
  // k[5] to k[8] in readDimensionTail.
  file.format("ff4bi", {&object.f[0], &object.f[0] + 1, &object.k[1], &hasText});
  if (hasText) {
    // From version 5 the text is a full object record with its own frame. Before that its content
    // stands inline without frame or head, so the object is made here and given its class by hand.
    if (v >= 5) {
      bool atEnd = false;
      object.textObject = readDrawingObject(file, document, &atEnd);
    } else {
      object.textObject = std::make_unique<DrawingObject>();
      object.textObject->classId = kDrawText;
      readTextContent(file, document, *object.textObject);
      // Without a frame there is no known end of the text to go to, so the whole dimension is
      // given up.
      if (file.failed()) return false;
    }
  }
  return true;
}

// The closing fields of newer dimensions. withTexts adds h2 and two texts, which arc length
// dimensions never read here and angular ones only from version 4.
void readDimensionTail(DrawingFile& file, DrawingObject& object, bool withTexts) {
  file.format("4bffb", {&object.k[5], &object.h1, &object.f[2], &object.k[9]});
  if (withTexts) {
    file.format("f", {&object.h2});
    (void)file.getOwnedText(object.t2);
    (void)file.getOwnedText(object.t3);
  }
}

// The numbers count from 1 and stand in file order: with {4, 2, 3, 1} the first vector read goes
// to p[3] and the fourth to p[0].
void readPoints(DrawingFile& file, DrawingObject& object, std::initializer_list<int> which) {
  for (int i : which) readDrawingVector(file, object.p[static_cast<std::size_t>(i - 1)]);
}

void readFloats(DrawingFile& file, DrawingObject& object, std::initializer_list<int> which) {
  for (int i : which) {
    // The file holds a float but g holds doubles, so the value passes through a local; reading
    // straight into g would fill only part of a double.
    float value = 0.0f;
    file.format("f", {&value});
    object.g[static_cast<std::size_t>(i - 1)] = value;
  }
}

// For versions without the stored sizes: takes them from the dimension's text. A text of size 10
// gives h1 = h2 = 10 and, with alsoOffsets, g[2] = g[3] = 4. Without a text the fields stay as
// they are.
void applyTextSize(DrawingObject& object, bool alsoOffsets) {
  if (!object.textObject) return;
  const double size = textObjectSize(object.textObject.get());
  object.h1 = object.h2 = static_cast<float>(size);
  if (alsoOffsets) object.g[2] = object.g[3] = 0.4 * size;
}

// Reads the common part and then the fields of the class. False means the version is not supported
// or the inline text failed, and the caller then drops the object.
bool readDimension(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  if (!readDimensionPart(file, document, object)) return false;
  switch (object.classId) {
    case kDrawAngularDimension: {
      // Defaults come before the reads, so that a version which lacks a vector keeps them. Up to
      // version 1 seven points are read and only p[7] keeps its default; later versions replace
      // both.
      object.p[6] = {0, 0, 1, 0};
      object.p[7] = {1, 0, 0, 0};
      const std::uint16_t v = file.classVersion(kDrawAngularDimension);
      if (v <= 1) {
        readPoints(file, object, {1, 2, 3, 4, 5, 6, 7});
        readFloats(file, object, {1});
      } else {
        readPoints(file, object, {1, 2, 3, 4, 5, 6, 7, 8});
        if (v == 2) readFloats(file, object, {1, 2});
        else readFloats(file, object, {1, 2, 3, 4});
      }
      if (v >= 3) readDimensionTail(file, object, v >= 4);
      return true;
    }
    case kDrawLinearDimension: {
      // The x and y directions, kept by versions below 4, which do not store points 5 and 6. The
      // direction chosen further down relies on them.
      object.p[4] = {1, 0, 0, 0};
      object.p[5] = {0, 1, 0, 0};
      const std::uint16_t v = file.classVersion(kDrawLinearDimension);
      std::int16_t oldKind = 0;
      readPoints(file, object, {1, 2, 3});
      if (v == 0) {
        // The second text is read only to reach the kind behind it.
        std::string dropped;
        readFloats(file, object, {1});
        (void)file.getOwnedText(object.valueText);
        (void)file.getOwnedText(dropped);
        file.format("s", {&object.kind});
      } else if (v == 1) {
        readFloats(file, object, {1, 2});
        file.format("s", {&object.kind});
      } else if (v == 2 || v == 3) {
        readFloats(file, object, {1, 2});
        if (v == 2) file.format("sc", {&object.kind, &object.k[10]});
        else file.format("sc", {&oldKind, &object.k[10]});
        readPoints(file, object, {4});
        if (v == 3) file.format("s", {&object.kind});
        // Versions 2 and 3 store a direction only for kinds 4 and 5, so the kind must be known
        // first; from version 4 it is stored for all kinds.
        if (object.kind == 4 || object.kind == 5) readDrawingVector(file, object.direction);
      } else {
        readFloats(file, object, {1, 2});
        file.format("sc", {&oldKind, &object.k[10]});
        readPoints(file, object, {4});
        file.format("s", {&object.kind});
        readDrawingVector(file, object.direction);
        readPoints(file, object, {5, 6});
        if (v >= 5) {
          std::int16_t value = 0;
          readFloats(file, object, {3});
          file.format("b", {&object.k[11]});
          readFloats(file, object, {4});
          file.format("s", {&value});
          readFloats(file, object, {5, 6, 7, 8, 9, 10});
          readDimensionTail(file, object, true);
        }
      }
      // A zero direction is filled in from the kind: p[5] for 0, p[4] for 1, and for 2 the unit
      // vector from the first point to the second, so (0, 0) and (3, 4) give (0.6, 0.8). Other
      // kinds keep the zero vector.
      if (object.direction[0] == 0 && object.direction[1] == 0 && object.direction[2] == 0) {
        if (object.kind == 0) object.direction = object.p[5];
        else if (object.kind == 1) object.direction = object.p[4];
        else if (object.kind == 2) {
          DrawingVector d{object.p[1][0] - object.p[0][0], object.p[1][1] - object.p[0][1],
                          object.p[1][2] - object.p[0][2], 0};
          const double n = length3(d);
          // Equal points have no direction; the test avoids a division by zero and leaves the
          // vector at zero.
          if (n > 0) object.direction = {d[0] / n, d[1] / n, d[2] / n, 0};
        }
      }
      // The tail is read only from version 5, so older files get the text heights and offsets from
      // the text's size.
      if (v < 5) applyTextSize(object, true);
      return true;
    }
    case kDrawArcLengthDimension: {
      const std::uint16_t v = file.classVersion(kDrawArcLengthDimension);
      // Older versions are not read; the object is dropped and its record stepped over.
      if (v < 4) return false;
      std::int16_t value = 0;
      // The file's order differs from the numbering: point 4 comes first and point 1 fourth.
      readPoints(file, object, {4, 2, 3, 1, 5, 6});
      readFloats(file, object, {1, 2});
      file.format("s", {&value});
      readPoints(file, object, {7});
      if (v >= 5) {
        readFloats(file, object, {3, 4});
        readDimensionTail(file, object, false);
      }
      return true;
    }
    case kDrawRadiusDimension:
    case kDrawRadiusDimension2:
    case kDrawDiameterDimension: {
      object.p[3] = {0, 0, 1, 0};
      object.p[4] = {1, 0, 0, 0};
      // Both radius classes and the diameter class go by the version of the first radius class.
      const std::uint16_t v = file.classVersion(kDrawRadiusDimension);
      if (v == 0) return false;
      readPoints(file, object, {1, 2, 3});
      readFloats(file, object, {1, 2});
      if (v >= 2) file.format("b", {&object.k[10]});
      if (v >= 3) readPoints(file, object, {4, 5});
      if (v == 4) file.format("b", {&object.k[9]});
      if (v >= 5) file.format("bb", {&object.k[9], &object.k[7]});
      if (v < 6) applyTextSize(object, false);
      else readDimensionTail(file, object, true);
      return true;
    }
    default:
      return true;  // "dimen": the dimension part alone
  }
}

// Reads the balloon's points, sizes and texts, then one or two full object records. Either object
// may be null if its class is not read.
void readBalloon(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawBalloon);
  readPoints(file, object, {1, 2, 3});
  // The order is intended for the file, not the array: the second value goes to g[2] and the third
  // to g[1].
  file.format("ddd", {&object.g[0], &object.g[2], &object.g[1]});
  file.format("bb", {&object.balloonKind, &object.secondByte});
  (void)file.getOwnedText(object.texts[0]);
  (void)file.getOwnedText(object.texts[1]);
  if (v >= 1) file.format("16d", {object.matrix.data()});
  if (v >= 3) {
    file.format("ddd", {&object.g[3], &object.g[4], &object.g[5]});
  } else {
    // Before version 3 the last three sizes are derived from g[2]: a value of 5 gives 5, 5 and 1.
    object.g[3] = object.g[4] = object.g[2];
    object.g[5] = 0.2 * object.g[2];
  }
  bool atEnd = false;
  object.textObject = readDrawingObject(file, document, &atEnd);
  // Kinds above 5 have a second object. It is not tried once the data has ended.
  if (object.balloonKind > 5 && !atEnd) object.secondObject = readDrawingObject(file, document, &atEnd);
}

// Serves frames of their own and the frame inside a label; both go by the tolerance class's
// version.
void readFrame(DrawingFile& file, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawTolerance);
  std::int32_t count = 0;
  file.format("id", {&count, &object.frameValue});
  readDrawingVector(file, object.framePoint);
  if (v >= 2) file.format("16d", {object.frameMatrix1.data()});
  if (v >= 3) file.format("16d", {object.frameMatrix2.data()});
  for (std::int32_t i = 0; i < count && !file.failed() && !endOfData(file); ++i) {
    DrawingFrameCell cell;
    std::int32_t bytes = 0;
    file.format("si", {&cell.value, &bytes});
    // Bytes are added one at a time, so a damaged count ends with the data and no large block is
    // reserved for it beforehand.
    for (std::int32_t b = 0; b < bytes && !file.failed() && !endOfData(file); ++b) {
      std::uint8_t byte = 0;
      file.format("b", {&byte});
      cell.bytes.push_back(byte);
    }
    object.cells.push_back(std::move(cell));
  }
}

void readLabel(DrawingFile& file, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawLabel);
  std::int32_t values[2] = {0, 0};
  readPoints(file, object, {1, 2, 3});
  file.format("i", {&values[0]});
  if (v >= 1) file.format("i", {&values[1]});
  // The frame stands in the middle of the label's fields without a head or length of its own, so
  // it must be read completely for the three doubles after it to be found.
  readFrame(file, object);
  if (v >= 2) file.format("ddd", {&object.g[0], &object.g[1], &object.g[2]});
}

void readEllipse(DrawingFile& file, DrawingObject& object) {
  double values[9];
  file.format("9d", {values});
  // The nine doubles lie row by row, with the axes and the centre as columns: values[3], [4] and
  // [5] are the y of axis1, axis2 and centre.
  for (int i = 0; i < 3; ++i) {
    object.axis1[i] = values[3 * i];
    object.axis2[i] = values[3 * i + 1];
    object.centre[i] = values[3 * i + 2];
  }
  // The axes are directions and get 0 as fourth component; the centre is a point and gets 1.
  object.axis1[3] = object.axis2[3] = 0.0;
  object.centre[3] = 1.0;
  std::int16_t shorts[2];
  file.format("dd2s", {&object.startAngle, &object.endAngle, shorts});
}

// 1,048,576 points; a larger count is taken as damage before memory is reserved for it.
constexpr std::int32_t kMaxSplinePoints = 1 << 20;

// Reads a spline and, where present, a child spline in the same record. Called with depth 0 for
// the outer spline.
void readSplineContent(DrawingFile& file, DrawingObject& object, int depth) {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::int32_t childFlag = 0;
  file.format("ss ii ss l", {&object.order, &object.dimension, &count, &capacity, &object.segmentCount,
                             &object.splineFlags, &childFlag});
  // Values out of range end the read; the object is still kept, but without points, knots or
  // child. The limit on dimension also keeps the row index below within x, y and z.
  if (count < 0 || count > kMaxSplinePoints || object.dimension < 0 || object.dimension > 3 || object.order < 0 ||
      object.order > 64)
    return;
  // Coordinates the file does not store stay 0, and the fourth component stays 1 when there is no
  // row for it.
  object.controlPoints.assign(static_cast<std::size_t>(count), DrawingVector{0, 0, 0, 1});
  const int rows = object.dimension + ((object.splineFlags & 1) ? 1 : 0);
  for (int row = 0; row < rows; ++row) {
    // Values are stored by coordinate, all x first, then all y. Dimension 2 with flag bit 1 set
    // gives three rows, which go to components 0, 1 and 3.
    const int at = row < object.dimension ? row : 3;
    for (DrawingVector& point : object.controlPoints) file.format("d", {&point[static_cast<std::size_t>(at)]});
  }
  // There are as many knots as points plus the order: four points of order 4 have eight.
  object.knots.assign(static_cast<std::size_t>(count + object.order), 0.0);
  for (double& knot : object.knots) file.format("d", {&knot});
  // The child follows directly with its own head but no frame. The depth test allows at most four
  // children below the outer spline.
  if (childFlag != 0 && depth < 4 && !file.failed()) {
    object.child = std::make_unique<DrawingObject>();
    object.child->classId = kDrawSpline;
    readHead(file, *object.child);
    readSplineContent(file, *object.child, depth + 1);
  }
}

void readHatch(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  const std::uint16_t v = file.classVersion(kDrawHatch);
  // One scope covers the pattern and the members, so that a member can refer to the pattern by its
  // number.
  beginReferenceScope();
  if (v >= 2) file.format("d", {&object.hatchValue});
  if (v >= 3) {
    readDrawingVector(file, object.xDirection);
    readDrawingVector(file, object.yDirection);
  }
  object.pattern = readReference(file, document);
  readObjectList(file, document, object.members, nullptr);
  endReferenceScope();
}

// Reads the content of an object of a class this edition makes; false for
// the other classes (their records are skipped).
bool readObjectContent(DrawingFile& file, DrawingDocument& document, DrawingObject& object);

// Objects nest (group members, hatch outlines, the texts of dimensions and
// balloons, referenced styles); nesting deeper than any drawing needs is
// skipped whole, so a damaged file cannot exhaust the stack.
bool readContent(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
  if (groupDepth >= kMaxGroupDepth) return false;
  ++groupDepth;
  const bool read = readObjectContent(file, document, object);
  --groupDepth;
  return read;
}

// Chooses the reader by class. Classes that share a layout share a reader, and the object's class
// id still tells them apart.
bool readObjectContent(DrawingFile& file, DrawingDocument& document, DrawingObject& object) {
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
    case kDrawPanel:
      readHead(file, object);
      readGroup(file, document, object);
      return true;
    case kDrawEllipse:
    case kDrawBridgedEllipse:
      readHead(file, object);
      readEllipse(file, object);
      return true;
    case kDrawSpline:
    case kDrawBridgedSpline:
      readHead(file, object);
      readSplineContent(file, object, 0);
      return true;
    case kDrawHatch:
      readHead(file, object);
      readHatch(file, document, object);
      return true;
    // Styles have no head, so the pen, colour and layer fields keep their defaults.
    case kDrawStyle:
      readStyle(file, object);
      return true;
    case kDrawText:
      readHead(file, object);
      readTextContent(file, document, object);
      return true;
    case kDrawBalloon:
    case kDrawDimension:
    case kDrawAngularDimension:
    case kDrawLinearDimension:
    case kDrawArcLengthDimension:
    case kDrawRadiusDimension:
    case kDrawRadiusDimension2:
    case kDrawDiameterDimension:
      readHead(file, object);
      if (object.classId != kDrawBalloon) return readDimension(file, document, object);
      readBalloon(file, document, object);
      return true;
    case kDrawTolerance:
      readHead(file, object);
      readFrame(file, object);
      return true;
    case kDrawLabel:
      readHead(file, object);
      readLabel(file, object);
      return true;
    case kDrawVolume:
    case kDrawNurbSurface:
      // The object is kept with nothing but its class id.
      return true;  // nothing is read; the content is skipped
    default:
      return false;
  }
}

// Reads a count and that many records. Records of classes that are not read give no entry, so the
// list may be shorter than the count. stoppedAtEnd may be null and is only ever set to true, so
// the caller must set it to false first.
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
      file.format("ilC", {&a, &b, &name});
      if (name == "$END") break;
    }
  }
  if (level >= 10) {
    std::int32_t planes = 0;
    std::int32_t active = 0;
    file.format("ii", {&planes, &active});
    // Each plane is read and freed at once, only to get past its record to the model's own
    // objects.
    for (std::int32_t i = 0; i < planes; ++i) {
      bool atEnd = false;
      (void)readDrawingObject(file, document, &atEnd);  // work planes are not used here
      if (atEnd) break;
    }
  }
  readObjectList(file, document, model.objects, stoppedAtEnd);
}

// Only the name and the model index are kept. A view has no length of its own, so the other fields
// must still be read exactly as the level lays them out, or the next view would start at the wrong
// place.
void readView(DrawingFile& file, DrawingDocument& document, DrawingView& view) {
  const std::uint16_t level = document.formatLevel;
  view.name = readName(file, document);
  // Scratch space that the reads below overwrite again and again; 16 doubles is the largest group.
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
  for (int m = 0; m < 4; ++m) file.format("16d", {values});
}

// Keeps the name and the views. As with views, the remaining fields are read only to reach the
// next sheet.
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

// Reads the body in its fixed order. Most parts have no length around them, so a wrong level test
// would shift all that follows.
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
    const std::int32_t length = file.getLong();
    // A zero or negative length moves nothing, so a damaged one cannot lead backwards.
    if (length > 0) (void)file.seek(file.tell() + length);
  };
  // From level 15 there is a counted list of blobs, from 5 to 14 a single blob without a count,
  // and below 5 none.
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
      double values[10];
      file.format("s 4d 3d 3d", {&kind, values, values + 4, values + 7});
    }
  }
  // Only level 8 has this second table, with nine doubles per plane where the first has ten.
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
  for (std::int32_t i = 0; i < models && !stopped && !endOfData(file); ++i) {  // a damaged count ends with the data
    DrawingModel model;
    readModel(file, document, model, &stopped);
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
  const std::vector<std::uint8_t>& bytes;
  // Moves forward only, and never beyond the end of the bytes.
  std::size_t at = 0;
  std::uint16_t fileFormatVersion = 0;
  // Past the end this gives 0xFF for ever, so a value cut short still finishes; if the kind byte
  // itself is missing, readValue makes it kind 8.
  std::uint8_t next() { return at < bytes.size() ? bytes[at++] : 0xFF; }
};

// Declared ahead because values and entries contain each other. The vector in DrawingValue may
// name the incomplete type, as long as it is completed before the vector is used.
struct DrawingEntry;

struct DrawingValue {
  // 8 stands for no usable value; readValue also sets it for unknown kinds.
  int kind = 8;
  std::int32_t integer = 0;
  std::string text;
  std::vector<DrawingEntry> entries;  // a dictionary's pairs, at the top level only
};

struct DrawingEntry {
  DrawingValue key;
  DrawingValue item;
};

// Reads one value: 1 is a boolean, 2 an integer, 3 a real, 4 and 5 texts, 6 has no content and 7
// is a dictionary, which calls this again for its keys and items.
DrawingValue readValue(ValueCursor& cursor, int depth) {
  DrawingValue value;
  value.kind = cursor.next();
  switch (value.kind) {
    case 1: value.integer = cursor.next() != 0; break;
    case 2: value.integer = decodeCompactLong([&] { return cursor.next(); }); break;
    // Decoded only to move the cursor past it; the number is not kept.
    case 3: (void)decodeCompactReal([&] { return cursor.next(); }); break;
    case 4:
    case 5: {
      const int length = cursor.next();
      if (cursor.fileFormatVersion > 4) {
        // In these files one byte fewer than the length follows: a length of 6 means five bytes.
        for (int i = 1; i < length; ++i) {
          std::uint8_t c = cursor.next();
          // 0xFF starts a two-byte code, and the second byte counts towards the length as well.
          // Codes 1 to 5 pick a byte from the string here, 7 to 25 give 'A' plus the code, so 7
          // gives 'H', and others add nothing.
          if (c == 0xFF && i + 1 < length) {
            const std::uint8_t code = cursor.next();
            ++i;
            if (code >= 1 && code <= 5) value.text.push_back(static_cast<char>("\xFF\xB0\xB1\xD8\xAD"[code - 1]));
            else if (code >= 7 && code <= 25) value.text.push_back(static_cast<char>('A' + code));
            continue;
          }
          // Zero bytes are dropped, and so is a 0xFF in last place, which has no code after it.
          if (c != 0 && !(c == 0xFF && i + 1 == length)) value.text.push_back(static_cast<char>(c));
        }
      } else {
        // Older files count the text bytes exactly and have no two-byte codes; '@' is left out of
        // the text.
        for (int i = 0; i < length; ++i) {
          const std::uint8_t c = cursor.next();
          if (c != '@') value.text.push_back(static_cast<char>(c));
        }
      }
      break;
    }
    case 6: break;
    case 7: {
      const std::int32_t count = decodeCompactLong([&] { return cursor.next(); });
      // A damaged count ends with the bytes.
      for (std::int32_t i = 0; i < count && cursor.at < cursor.bytes.size(); ++i) {
        // Key and item are read in separate statements to fix their order; as arguments of one
        // call they could be read in either order.
        DrawingValue key = readValue(cursor, depth + 1);
        DrawingValue item = readValue(cursor, depth + 1);
        if (depth == 0) value.entries.push_back({std::move(key), std::move(item)});
      }
      break;
    }
    default:
      std::printf("!!!WARNING!!! Unknown Type: %d\n", value.kind);
      value.kind = 8;
      break;
  }
  return value;
}

// Gives the first variable of that name, or null. The pointer is good only while the document's
// list of variables stays unchanged.
const DrawingVariable* findVariable(const DrawingDocument& document, std::string_view name) {
  for (const DrawingVariable& variable : document.variables)
    if (variable.name == name) return &variable;
  return nullptr;
}

// A boolean or integer variable, else the default.
int variableValue(const DrawingDocument& document, const DrawingVariable& variable, int fallback) {
  if (variable.bytes.empty()) return fallback;
  ValueCursor cursor{variable.bytes, 0, document.fileFormatVersion};
  const DrawingValue value = readValue(cursor, 0);
  return value.kind == 1 || value.kind == 2 ? value.integer : fallback;
}

// Finds a text by its key in the dictionary held by one variable. Both key and item must be texts,
// and the first match wins. out is emptied first, so it is empty after a failure.
bool drawingInfoLookup(const DrawingDocument& document, std::string_view key, std::string& out) {
  out.clear();
  const DrawingVariable* info = findVariable(document, "aDrawingInfo");
  if (!info) return false;
  ValueCursor cursor{info->bytes, 0, document.fileFormatVersion};
  const DrawingValue value = readValue(cursor, 0);
  if (value.kind != 7) return false;
  for (const auto& [k, v] : value.entries) {
    if ((k.kind == 4 || k.kind == 5) && k.text == key && (v.kind == 4 || v.kind == 5)) {
      out = v.text;
      return true;
    }
  }
  return false;
}

// A variable of that name takes priority: its integer is returned as it is, or the fallback if it
// holds no number, and the dictionary is not asked. Otherwise the dictionary's text must equal a
// listed spelling exactly, giving 1 or 0.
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

}  // namespace

// Reads one framed record with three outcomes: an object; null with atEnd untouched, for a record
// that was skipped; null with atEnd true, when the caller must stop. atEnd must not be null and
// must start as false, as it is never reset here.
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
  // The index is a position in the file's class table, not a class id; an index past the table or
  // an entry with id 0 has no reader.
  if (static_cast<std::size_t>(classIndex) < file.classes.size() && file.classes[classIndex].classId != 0) {
    object = std::make_unique<DrawingObject>();
    object->classId = static_cast<std::uint16_t>(file.classes[classIndex].classId);
    if (!readContent(file, document, *object)) object.reset();
  }
  // The frame decides where the next record starts, wherever the reader stopped. With content at
  // 500 and length 120, a reader that ends at 590 is moved on to 620.
  if (!object || file.tell() != position + length) (void)file.seek(position + length);
  return object;
}

// Returns null if the container cannot be opened. failure may be null; otherwise it receives the
// code of the open, 0 on success. Data that ends early in the body is not reported there: the
// document holds what was read.
std::unique_ptr<DrawingDocument> openDrawingDocument(const std::string& path, int* failure) {
  auto document = std::make_unique<DrawingDocument>();
  DrawingFile file;
  SectionTarget target{document.get()};
  // The class table is read before the other sections, so the format level
  // is known when the layers are read.
  const int code = file.open(path, kDrawingOpenRead, &readSection, &target);
  if (failure) *failure = code;
  if (code != 0) return nullptr;
  // The level is the version of the file class in the table, or 0 if it is not listed. It must be
  // set before readBody, which tests it for nearly every part.
  document->formatLevel = 0;
  for (const ClassTableEntry& entry : file.classes)
    if (entry.classId == kDrawFile) document->formatLevel = entry.version;
  document->metric = file.magicVariant == 1 ? 1 : 0;
  document->timeStamp = file.timeStamp;
  document->productVersion = file.productVersion;
  document->fileFormatVersion = file.formatVersion;
  readBody(file, *document);
  (void)file.close();
  return document;
}

// The position in the layer table, or -1 for a missing document or an unknown name; the first of
// equal names wins.
int layerIndexByName(const DrawingDocument* document, std::string_view name) {
  if (!document) return -1;
  for (std::size_t i = 0; i < document->layers.size(); ++i)
    if (document->layers[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the document and is good only as long as its models stay in place.
const DrawingModel* modelByName(const DrawingDocument& document, std::string_view name) {
  for (const DrawingModel& model : document.models)
    if (model.name == name) return &model;
  return nullptr;
}

// A stored name matches when the name asked for begins with it: a stored "WID" answers to "WIDTH",
// but a stored "WIDTH" does not answer to "WID".
bool hasAttribute(const DrawingObject* object, std::string_view name) {
  if (!object) return false;
  for (const DrawingAttribute& a : object->attributes)
    if (name.substr(0, a.name.size()) == a.name) return true;
  return false;
}

// size counts a closing zero as a C buffer would, so 64 gives at most 63 characters. The matching
// rule is that of hasAttribute.
std::string attributeText(const DrawingObject* object, std::string_view name, std::size_t size) {
  if (!object || size == 0) return {};
  for (const DrawingAttribute& a : object->attributes)
    if (name.substr(0, a.name.size()) == a.name) return a.value.substr(0, size - 1);
  return {};
}

// The fallback is only for a missing attribute; one whose text does not begin with a number gives
// 0.
int attributeIntOr(const DrawingObject* object, std::string_view name, int fallback) {
  if (!hasAttribute(object, name)) return fallback;
  return std::atoi(attributeText(object, name, 64).c_str());
}

double attributeRealOr(const DrawingObject* object, std::string_view name, double fallback) {
  if (!hasAttribute(object, name)) return fallback;
  return std::atof(attributeText(object, name, 128).c_str());
}

// 1 for outside, 0 for inside, but a number held in the variable is passed on unchanged.
int designSide(const DrawingDocument& document, int fallback) {
  return fromInfo(document, "gDesignView", "designview", {"Outside", "outside", "O", "o"},
                  {"Inside", "inside", "I", "i"}, fallback);
}

// 1 for the spellings with ^, 0 for those with >; "^y" gives 1, while a plain "y" gives the
// fallback.
int corrugationDirection(const DrawingDocument& document, int fallback) {
  return fromInfo(document, "gCorrugationDirection", "corrdir", {"^Y", "^y", "Y^", "y^", "^"},
                  {">X", ">x", "X>", "x>", ">"}, fallback);
}

// Goes by a range of ids, so a class id added between the two ends would count as an arc.
bool isDrawingArcClass(int classId) {
  return (classId >= kDrawArc && classId <= kDrawArcThreePoint) || classId == kDrawBridgedArc;
}

bool isDrawingDimensionClass(int classId) {
  return classId >= kDrawDimensionFirst && classId <= kDrawDimensionLast;
}

// Reads the field that readStyle filled for the kind. A missing style or kind 0 gives 0, which
// callers cannot tell from a stored 0.
double styleFirstValue(const DrawingObject* style) {
  if (!style) return 0.0;
  switch (style->styleKind) {
    case 17: return style->styleFloats[0];
    case 18: return style->styleDoubles[0];
    case 19: return style->styleShorts[0];
    case 20: return style->styleFloats[0];
    default: return 0.0;
  }
}

// The size is the first value of the first style of the first run; later runs are not looked at,
// and a text without runs or entries gives 0.
double textObjectSize(const DrawingObject* text) {
  if (!text || text->runs.empty() || text->runs.front().entries.empty()) return 0.0;
  return styleFirstValue(text->runs.front().entries.front().first);
}

// Cuts a spline into pieces of four control points, where neighbours share an end: seven points
// give 0 to 3 and 3 to 6. Fewer than four points give none, and points left over at the end are
// not used.
std::vector<DrawingObject> splineToBeziers(const DrawingObject& spline) {
  std::vector<DrawingObject> pieces;
  const DrawingObject* source = &spline;
  // Flag bit 2 marks points that can be cut this way. If the spline lacks it, its child is used,
  // and if that lacks it too the result is empty.
  if (!(spline.splineFlags & 2)) {
    if (!spline.child || !(spline.child->splineFlags & 2)) return pieces;
    source = spline.child.get();
  }
  const std::size_t count = source->controlPoints.size();
  for (std::size_t i = 3; i < count; i += 3) {
    DrawingObject piece;
    piece.classId = kDrawBezier;
    // Pen, colour and layer come from the outer spline even when the points are the child's.
    piece.penStyle = spline.penStyle;
    piece.penWidth = spline.penWidth;
    piece.colour = spline.colour;
    piece.secondByte = spline.secondByte;
    piece.layerIndex = spline.layerIndex;
    piece.value1 = spline.value1;
    piece.controlPoints.assign(source->controlPoints.begin() + static_cast<std::ptrdiff_t>(i - 3),
                               source->controlPoints.begin() + static_cast<std::ptrdiff_t>(i + 1));
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

bool isDrawingLineClass(int classId) { return classId == kDrawLine || classId == kDrawBridgedLine; }

// The distance from centre to start. The fourth components are included, and add nothing when both
// are equal.
double drawingArcRadius(const DrawingObject& arc) {
  double sum = 0.0;
  for (int i = 0; i < 4; ++i) sum += (arc.start[i] - arc.centre[i]) * (arc.start[i] - arc.centre[i]);
  return std::sqrt(sum);
}

// The end point in the arc's frame: coordinates along the start vector S
// and the second axis V (the plane they span).
double drawingArcSweep(const DrawingObject& arc) {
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
  // Zero when the start vector and the second axis are parallel or one of them is zero; they then
  // span no plane and the sweep is given as 0.
  const double det = ss * vv - sv * sv;
  if (length3(s) == 0.0 || std::fabs(det) < 1e-300) return 0.0;
  const double es = e[0] * s[0] + e[1] * s[1] + e[2] * s[2];
  const double ev = e[0] * v[0] + e[1] * v[1] + e[2] * v[2];
  // Solves e = a*s + b*v by Cramer's rule from the dot products, so the two axes need not be
  // perpendicular. a and b count in lengths of s and v, so the angle is the true one only if these
  // are perpendicular and equally long.
  const double a = (es * vv - ev * sv) / det;
  const double b = (ev * ss - es * sv) / det;
  if (std::isnan(a) || std::isnan(b)) return 0.0;
  // 2 * atan2(1, 0) is pi. With s = (1, 0, 0), v = (0, 1, 0) and the end at (0, -1, 0) from the
  // centre, a is 0 and b is -1, which gives -90 and, after the next step, 270.
  double angle = std::atan2(b, a) * 180.0 / (2.0 * std::atan2(1.0, 0.0));
  if (angle < 0.0) angle += 360.0;
  return angle;
}

}  // namespace engine
