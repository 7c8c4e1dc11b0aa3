#pragma once
// Error messages: a catalogue code or a literal text with typed arguments,
// the per-thread stack of exception contexts, and the message catalogue.
#include <cstdint>
#include <memory>

#include "foundation/allocator.h"
#include "foundation/arrays.h"
#include "foundation/exceptions.h"
#include "foundation/strings.h"

namespace foundation {

class GErrorMessage;
class GPathName;  // path_name.h

// One tagged argument of a message.
class GErrorMessageArgument {
 public:
  enum Type : uint8_t {
    kInt32 = 0,
    kString = 1,
    kPathName = 2,
    kMessage = 3,
    kInt64 = 4,
    kNothing = 255,
  };

  GErrorMessageArgument() = default;
  GErrorMessageArgument(int32_t tag, int32_t value);
  GErrorMessageArgument(int32_t tag, int64_t value);
  GErrorMessageArgument(int32_t tag, const GString& value);
  GErrorMessageArgument(int32_t tag, const GPathName& value);
  GErrorMessageArgument(int32_t tag, const GErrorMessage& value);
  GErrorMessageArgument(const GErrorMessageArgument& other);
  GErrorMessageArgument(GErrorMessageArgument&& other) noexcept;
  GErrorMessageArgument& operator=(const GErrorMessageArgument& other);
  GErrorMessageArgument& operator=(GErrorMessageArgument&& other) noexcept;
  ~GErrorMessageArgument();

  int32_t Tag() const { return tag_; }
  Type GetType() const { return type_; }
  int64_t IntValue() const { return number_; }
  const GString* StringValue() const { return type_ == kString ? string_.get() : nullptr; }
  const GErrorMessage* MessageValue() const { return type_ == kMessage ? message_.get() : nullptr; }
  const GPathName* PathValue() const { return type_ == kPathName ? path_.get() : nullptr; }

 private:
  void copyFrom(const GErrorMessageArgument& other);
  void reset();

  int32_t tag_ = 0;
  Type type_ = kNothing;
  int64_t number_ = 0;
  std::unique_ptr<GString> string_;
  std::unique_ptr<GErrorMessage> message_;
  std::unique_ptr<GPathName> path_;
};

class GErrorMessage {
 public:
  // The tag of the two halves of a concatenation.
  static constexpr int32_t kConcatenationTag = 5;

  GErrorMessage() = default;
  explicit GErrorMessage(int32_t code) : code_(code) {}
  explicit GErrorMessage(GString text) : text_(std::move(text)) {}
  GErrorMessage(const GErrorMessage& other) = default;
  GErrorMessage(GErrorMessage&& other) noexcept;
  GErrorMessage& operator=(const GErrorMessage& other);
  GErrorMessage& operator=(GErrorMessage&& other) noexcept;
  ~GErrorMessage() = default;

  int32_t GetCode() const { return code_; }
  const GString& GetText() const { return text_; }
  const GArray<GErrorMessageArgument>& GetArguments() const { return arguments_; }
  void AddArgument(const GErrorMessageArgument& argument) { arguments_.Append(argument); }

  // Code 0 and no text, whatever the arguments.
  bool IsEmpty() const { return code_ == 0 && text_.IsEmpty(); }
  // Concatenation: an empty message becomes a copy of the other, an empty
  // other changes nothing, else this becomes "%1%2" over the two.
  void Append(const GErrorMessage& other);
  void Swap(GErrorMessage& other) noexcept;

  // The message read as one UTF-16 text: the catalogue text of the code (or
  // the literal text) with its placeholders replaced by the arguments.
  GString Render() const;

 private:
  int32_t code_ = 0;
  GString text_;
  GArray<GErrorMessageArgument> arguments_;
};

// What the library is working on, asked for its message when an exception
// is made.
class GExceptionContext : public GFastAllocatable {
 public:
  virtual ~GExceptionContext() = default;
  virtual GErrorMessage GetMessage() const = 0;
};

// The path being worked on: its native form, as a literal text. The path is
// not owned and outlives the context.
class GExceptionContextPathName : public GExceptionContext {
 public:
  explicit GExceptionContextPathName(const GPathName* path) : path_(path) {}
  GErrorMessage GetMessage() const override;

 private:
  const GPathName* path_;
};

// The calling thread's context stack; the innermost context is the last.
void PushExceptionContext(GExceptionContext* context);
// Pops and destroys the innermost context.
void PopExceptionContext();
int32_t ExceptionContextDepth();
const GExceptionContext* InnermostExceptionContext();

// Pushes a path context for its lifetime; scopes nest.
class GExceptionContextScope {
 public:
  explicit GExceptionContextScope(const GPathName& path);
  // The context points at the path: a temporary would not outlive it.
  explicit GExceptionContextScope(GPathName&&) = delete;
  ~GExceptionContextScope();
  GExceptionContextScope(const GExceptionContextScope&) = delete;
  GExceptionContextScope& operator=(const GExceptionContextScope&) = delete;
};

// The message catalogue: the library's English texts by code.
struct GCatalogueEntry {
  int32_t code;
  const char* text;
};
const GCatalogueEntry* MessageCatalogue();
int32_t MessageCatalogueSize();
// The text of a code; null when the catalogue has none.
const char* CatalogueText(int32_t code);
// The support portal named by the locking failure's message.
extern const char* const kSupportPortalAddress;

}  // namespace foundation
