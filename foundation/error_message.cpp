/*
 * Builds, copies and renders error messages, and keeps each thread's stack of what the library is
 * working on. A message is a code or a literal text plus arguments, and an argument can own
 * another message, so messages form trees that are copied deeply and rendered recursively into one
 * text. The stack owns the contexts pushed on it, and GExceptionContextScope pairs its push with a
 * pop. The innermost context supplies the text that an exception captures when it is made.
 */
#include "foundation/error_message.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <utility>

#include "foundation/arrays.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace foundation {

// Arguments

GErrorMessageArgument::GErrorMessageArgument(int32_t tag, int32_t value) : tag_(tag), type_(kInt32), number_(value) {}

GErrorMessageArgument::GErrorMessageArgument(int32_t tag, int64_t value) : tag_(tag), type_(kInt64), number_(value) {}

GErrorMessageArgument::GErrorMessageArgument(int32_t tag, const GString& value)
    : tag_(tag), string_(std::make_unique<GString>(value)) {
  type_ = kString;
}

GErrorMessageArgument::GErrorMessageArgument(int32_t tag, const GPathName& value)
    : tag_(tag), path_(std::make_unique<GPathName>(value)) {
  type_ = kPathName;
}

GErrorMessageArgument::GErrorMessageArgument(int32_t tag, const GErrorMessage& value)
    : tag_(tag), message_(std::make_unique<GErrorMessage>(value)) {
  type_ = kMessage;
}

// The members start from their defaults, so copyFrom fills an argument that holds nothing yet.
GErrorMessageArgument::GErrorMessageArgument(const GErrorMessageArgument& other) { copyFrom(other); }

GErrorMessageArgument::GErrorMessageArgument(GErrorMessageArgument&& other) noexcept
    : tag_(other.tag_),
      type_(other.type_),
      number_(other.number_),
      string_(std::move(other.string_)),
      message_(std::move(other.message_)),
      path_(std::move(other.path_)) {
  // The moved pointers are null now; with the old type left in place, Render would dereference a
  // null value.
  other.type_ = kNothing;
}

GErrorMessageArgument& GErrorMessageArgument::operator=(const GErrorMessageArgument& other) {
  if (this != &other) {
    // copyFrom fills just the member of the new type, so the old value has to go first. Without
    // the self check this would destroy the source.
    reset();
    copyFrom(other);
  }
  return *this;
}

GErrorMessageArgument& GErrorMessageArgument::operator=(GErrorMessageArgument&& other) noexcept {
  if (this != &other) {
    tag_ = other.tag_;
    type_ = other.type_;
    number_ = other.number_;
    string_ = std::move(other.string_);
    message_ = std::move(other.message_);
    path_ = std::move(other.path_);
    other.type_ = kNothing;
  }
  return *this;
}

// Defined here because the header only forward-declares GPathName, and unique_ptr needs the
// complete type to delete it.
GErrorMessageArgument::~GErrorMessageArgument() = default;

void GErrorMessageArgument::reset() {
  type_ = kNothing;
  string_.reset();
  message_.reset();
  path_.reset();
  number_ = 0;
}

void GErrorMessageArgument::copyFrom(const GErrorMessageArgument& other) {
  // Holds nothing until the value is copied: a failed copy leaves it so.
  tag_ = other.tag_;
  type_ = kNothing;
  switch (other.type_) {
    case kInt32:
    case kInt64:
      number_ = other.number_;
      break;
    case kString:
      if (other.string_) string_ = std::make_unique<GString>(*other.string_);
      break;
    case kMessage:
      if (other.message_) message_ = std::make_unique<GErrorMessage>(*other.message_);
      break;
    case kPathName:
      if (other.path_) path_ = std::make_unique<GPathName>(*other.path_);
      break;
    default:
      return;
  }
  type_ = other.type_;
}

// Messages

GErrorMessage::GErrorMessage(GErrorMessage&& other) noexcept
    : code_(other.code_), text_(std::move(other.text_)), arguments_(std::move(other.arguments_)) {
  // Moving an int leaves it unchanged, so the code is zeroed and the text cleared to make the
  // source answer true to IsEmpty.
  other.code_ = 0;
  other.text_.Clear();
}

GErrorMessage& GErrorMessage::operator=(const GErrorMessage& other) {
  if (this != &other) {
    // The copy is finished before anything here changes: if it throws, this message is intact, and
    // other may even be nested in these arguments.
    GErrorMessage copy(other);
    Swap(copy);
  }
  return *this;
}

GErrorMessage& GErrorMessage::operator=(GErrorMessage&& other) noexcept {
  if (this != &other) {
    GErrorMessage taken(std::move(other));
    Swap(taken);
  }
  return *this;
}

void GErrorMessage::Swap(GErrorMessage& other) noexcept {
  std::swap(code_, other.code_);
  std::swap(text_, other.text_);
  std::swap(arguments_, other.arguments_);
}

void GErrorMessage::Append(const GErrorMessage& other) {
  if (IsEmpty()) {
    *this = other;
    return;
  }
  if (other.IsEmpty()) return;
  // Both halves are copied before the swap, so a message can be appended to itself. Appending B
  // and then C to A nests A and B inside the first half, which still reads A, B, C.
  GErrorMessage joined(GString("%1%2"));
  joined.arguments_.Append(GErrorMessageArgument(kConcatenationTag, *this));
  joined.arguments_.Append(GErrorMessageArgument(kConcatenationTag, other));
  Swap(joined);
}

GString GErrorMessage::Render() const {
  GString text;
  if (code_ != 0) {
    const char* catalogue = CatalogueText(code_);
    text = catalogue ? GString(catalogue) : GString(code_);
  } else {
    text = text_;
  }
  // Without arguments the text skips Format, so a literal path keeps a "%1" that is part of its
  // name.
  if (arguments_.IsEmpty()) return text;
  GArray<GString> values;
  for (const GErrorMessageArgument& argument : arguments_) {
    switch (argument.GetType()) {
      case GErrorMessageArgument::kInt32:
        values.Append(GString(static_cast<int32_t>(argument.IntValue())));
        break;
      case GErrorMessageArgument::kInt64: {
        // The longest value, -9223372036854775808, takes 20 characters and the terminator.
        char digits[32];
        std::snprintf(digits, sizeof digits, "%" PRId64, argument.IntValue());
        values.Append(GString(digits));
        break;
      }
      case GErrorMessageArgument::kString:
        values.Append(*argument.StringValue());
        break;
      case GErrorMessageArgument::kMessage:
        values.Append(argument.MessageValue()->Render());
        break;
      case GErrorMessageArgument::kPathName:
        values.Append(argument.PathValue()->GetNativePath());
        break;
      default:
        // An empty text holds the place, so that the arguments after it keep their placeholder
        // numbers.
        values.Append(GString());
    }
  }
  text.Format(values);
  return text;
}

// Contexts

GErrorMessage GExceptionContextPathName::GetMessage() const {
  return path_ ? GErrorMessage(path_->GetNativePath()) : GErrorMessage();
}

namespace {

// Each thread's own stack: the file work of one thread never lends its path
// to an exception made on another.
GArray<GExceptionContext*>& contextStack() {
  thread_local GArray<GExceptionContext*> stack;
  return stack;
}

}  // namespace

void PushExceptionContext(GExceptionContext* context) {
  // The stack owns the context once Append succeeds. A null push adds nothing and must not be
  // matched by a pop, which would destroy the context below.
  if (context) contextStack().Append(context);
}

void PopExceptionContext() {
  GArray<GExceptionContext*>& stack = contextStack();
  if (stack.IsEmpty()) return;
  GExceptionContext* context = stack[stack.Count() - 1];
  stack.RemoveAt(stack.Count() - 1);
  delete context;
}

int32_t ExceptionContextDepth() { return contextStack().Count(); }

const GExceptionContext* InnermostExceptionContext() {
  GArray<GExceptionContext*>& stack = contextStack();
  return stack.IsEmpty() ? nullptr : stack[stack.Count() - 1];
}

GExceptionContextScope::GExceptionContextScope(const GPathName& path) {
  auto* context = new GExceptionContextPathName(&path);
  // If the push throws, the stack has not taken the context and this scope's destructor will not
  // run, so it is deleted here.
  try {
    PushExceptionContext(context);
  } catch (...) {
    delete context;
    throw;
  }
}

// Pops whatever is innermost, so scopes must end in reverse order and on the thread that made
// them.
GExceptionContextScope::~GExceptionContextScope() { PopExceptionContext(); }

}  // namespace foundation
