// The foundation library's exceptions and error messages: contexts captured
// per thread, full messages, system error texts, the Windows result checks,
// message concatenation and the message catalogue.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <new>
#include <set>
#include <string>
#include <thread>

#include "foundation/error_message.h"
#include "foundation/exceptions.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"
#include "foundation/system_messages.h"

namespace foundation {
namespace {

// Checks how exceptions pick up the path context that is open when they are made, how codes and
// arguments turn into text, and which exception a system error becomes. Context scopes are stack
// objects that count for the current thread until their closing brace, so the nesting of blocks in
// a test decides which path is reported. Messages are compared as rendered UTF-8 text, which ties
// the tests to the exact wording of the catalogue and the system texts.
std::string text(const GErrorMessage& m) { return m.Render().ToStdString(GEncoding::UTF8()); }

// Serves as an address to compare. It throws because operator new calls its handler again and
// again until memory is found, so one that returned without freeing anything would loop.
void newHandlerForTest() { throw std::bad_alloc(); }

TEST(Exceptions, WithoutAContextTheFullMessageIsTheOwnMessage) {
  const GSimpleException e(kInvalidParameterCode);
  EXPECT_EQ(e.Context(), nullptr);
  EXPECT_EQ(e.GetFullMessage().GetCode(), kInvalidParameterCode);
  // A message made from a code has no text of its own; the words are found from the code when it
  // is rendered.
  EXPECT_TRUE(e.GetFullMessage().GetText().IsEmpty());
  EXPECT_EQ(text(e.GetFullMessage()), "Invalid value passed a parameter");
  EXPECT_EQ(GAbortException().GetCode(), 2459);
  EXPECT_EQ(text(GAbortException().GetMessage()), "Action has been canceled");
}

TEST(Exceptions, ContextsArePerThreadNestAndAreCapturedByCopies) {
  const GPathName outer("/data/designs");
  const GPathName inner("/data/designs/box.xrq");
  // Made while no scope is open, so that the copy taken later inside two scopes can differ from
  // it.
  GSimpleException before(kBufferTooLongCode);
  {
    GExceptionContextScope a(outer);
    {
      GExceptionContextScope b(inner);
      EXPECT_EQ(ExceptionContextDepth(), 2);
      const GSimpleException e(kBufferTooLongCode);
      // The innermost scope alone gives the prefix; the outer path is not added.
      EXPECT_EQ(text(e.GetFullMessage()), "/data/designs/box.xrq: Buffer too long");
      EXPECT_EQ(text(e.GetMessage()), "Buffer too long");
      const PWin32SystemException denied(5);
      EXPECT_EQ(text(denied.GetFullMessage()), "/data/designs/box.xrq: Access is denied.");
      // The code belongs to the exception and is not the system error 5 it was made from; GetError
      // returns that value.
      EXPECT_EQ(denied.GetCode(), 40073);

      // Another thread has its own, empty, stack.
      bool otherHasContext = true;
      // The flag starts as true, so the check fails unless the thread ran and found no context.
      // Joining first makes its write visible here.
      std::thread([&] { otherHasContext = GSimpleException(1).Context() != nullptr; }).join();
      EXPECT_FALSE(otherHasContext);

      // A copy captures the context of the moment it is made.
      const GSimpleException copied(before);
      // Copying leaves the source as it was: the new context belongs to the copy.
      EXPECT_EQ(before.Context(), nullptr);
      EXPECT_EQ(text(copied.GetFullMessage()), "/data/designs/box.xrq: Buffer too long");
    }
    // Scope b has ended, so the outer path is current again.
    EXPECT_EQ(text(GSimpleException(kInvalidPathCode).GetFullMessage()), "/data/designs: Invalid path");
  }
  EXPECT_EQ(ExceptionContextDepth(), 0);
  EXPECT_EQ(GSimpleException(1).Context(), nullptr);
}

TEST(Exceptions, MakingAnExceptionKeepsTheNewHandler) {
  const std::new_handler previous = std::set_new_handler(newHandlerForTest);
  const GPathName path("/p");
  {
    GExceptionContextScope scope(path);
    const GSimpleException e(kNotFoundCode);
    // Proves that a context was captured, so the handler check below covers that step too.
    EXPECT_NE(e.Context(), nullptr);
  }
  // set_new_handler returns the handler it replaces, so one call puts the previous handler back
  // and tells which one was installed until now.
  EXPECT_EQ(std::set_new_handler(previous), newHandlerForTest);
}

TEST(Exceptions, OutOfMemoryIsAStandardBadAllocationWithoutContext) {
  const GPathName path("/p");
  GExceptionContextScope scope(path);
  try {
    throw GMemoryException();
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ(e.what(), "bad allocation");
    // A cast across the hierarchy: the thrown object is both a std::bad_alloc and a GException,
    // and handlers for either type can catch it.
    const auto* g = dynamic_cast<const GException*>(&e);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetCode(), 2451);
    // A scope is open at the throw, yet this exception takes no context, so its full message has
    // no "/p: " in front.
    EXPECT_EQ(g->Context(), nullptr);
    EXPECT_EQ(text(g->GetFullMessage()), "Out of memory");
  }
}

TEST(Exceptions, WindowsErrorValuesAndResults) {
  EXPECT_NO_THROW(ThrowIfWin32Error(0));
  EXPECT_NO_THROW(ThrowIfFailedHResult(0));
  try {
    ThrowIfWin32Error(2);
    // FAIL returns from the test, so a call that does not throw cannot pass unnoticed.
    FAIL();
  } catch (const PWin32SystemException& e) {
    EXPECT_EQ(e.GetError(), 2u);
    EXPECT_EQ(e.GetMessage().GetCode(), 0);
    EXPECT_EQ(text(e.GetMessage()), "The system cannot find the file specified.");
  }
  try {
    ThrowIfFailedHResult(static_cast<int32_t>(0x80070005u));  // access denied, Win32 facility
    FAIL();
  } catch (const PWin32SystemException& e) {
    // The whole result value is kept, not the 5 in its low half, although both give the same text.
    EXPECT_EQ(e.GetError(), 0x80070005u);
    EXPECT_EQ(text(e.GetMessage()), "Access is denied.");
  }
  try {
    // This result has facility 0 instead of the Win32 facility 7, so it must arrive as the plain
    // exception with its own code.
    ThrowIfFailedHResult(static_cast<int32_t>(0x80004005u));
    FAIL();
  } catch (const PWin32SystemException&) {
    // Handlers are tried in order, so a system exception would end here before the general handler
    // below could accept it.
    FAIL();
  } catch (const GSimpleException& e) {
    EXPECT_EQ(e.GetCode(), 40071);
  }

  // Lookups that fail give the fallback text: the value in signed decimal,
  // the lookup's error in unsigned decimal.
  EXPECT_EQ(text(PWin32SystemException(0x8007FFFFu).GetMessage()),
            "Get system error string for error code -2146959361 failed with error code 317");
  EXPECT_EQ(text(PWin32SystemException(34).GetMessage()),  // a text with insert sequences
            "Get system error string for error code 34 failed with error code 87");

  struct Case {
    const char* in;
    const char* out;
  };
  // One final CR LF pair is removed and nothing else: a lone CR or LF stays, and two pairs lose
  // just the last.
  for (const Case& c : {Case{"a\r\n", "a"}, Case{"\r\n", ""}, Case{"\n", "\n"}, Case{"\r", "\r"},
                        Case{"a\n", "a\n"}, Case{"a\r\n\r\n", "a\r\n"}}) {
    GString s(c.in);
    TrimSystemLineEnd(s);
    EXPECT_EQ(s.ToStdString(GEncoding::UTF8()), c.out);
  }
}

TEST(ErrorMessages, ConcatenationAndArguments) {
  GErrorMessage empty;
  empty.Append(GErrorMessage());
  EXPECT_TRUE(empty.IsEmpty());
  // Appending to an empty message takes over the other one as it is, code included, without
  // wrapping it in arguments.
  empty.Append(GErrorMessage(kInvalidPathCode));
  EXPECT_EQ(empty.GetCode(), kInvalidPathCode);
  EXPECT_TRUE(empty.GetArguments().IsEmpty());

  GErrorMessage m(GString("first"));
  m.Append(GErrorMessage());
  EXPECT_EQ(text(m), "first");
  // Joining two messages that both have content gives a new one with code 0 and the text "%1%2",
  // whose arguments are the two parts.
  m.Append(GErrorMessage(kBufferTooLongCode));
  EXPECT_EQ(m.GetCode(), 0);
  EXPECT_EQ(m.GetText().ToStdString(GEncoding::UTF8()), "%1%2");
  ASSERT_EQ(m.GetArguments().Count(), 2);
  EXPECT_EQ(m.GetArguments()[0].Tag(), 5);
  EXPECT_EQ(m.GetArguments()[1].GetType(), GErrorMessageArgument::kMessage);
  EXPECT_EQ(text(m), "firstBuffer too long");
  m.Append(GErrorMessage(GString("!")));  // never flattened
  // The earlier pair has become the first argument of a new pair, so the nesting grows by one
  // level with this append.
  EXPECT_EQ(m.GetArguments()[0].MessageValue()->GetText().ToStdString(GEncoding::UTF8()), "%1%2");
  EXPECT_EQ(text(m), "firstBuffer too long!");

  GErrorMessage moving(40075);
  moving.AddArgument(GErrorMessageArgument(0, GString("a.txt")));
  // Too large for 32 bits, so a narrowing anywhere on the way to the text would show.
  moving.AddArgument(GErrorMessageArgument(0, int64_t{-5000000000}));
  EXPECT_EQ(text(moving), "Moving a.txt to -5000000000");
  GErrorMessage copy(moving);
  // Overwriting the source shows that the copy does not depend on the arguments of the original.
  moving = GErrorMessage();
  EXPECT_EQ(text(copy), "Moving a.txt to -5000000000");
  GErrorMessage moved(std::move(copy));
  EXPECT_TRUE(copy.IsEmpty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(moved.GetArguments()[0].StringValue()->ToStdString(GEncoding::UTF8()), "a.txt");
  // A path argument reads as its native text; a copy holds a path of its own.
  GErrorMessage copying(40076);
  copying.AddArgument(GErrorMessageArgument(0, GPathName("C:/dir/a.txt")));
  copying.AddArgument(GErrorMessageArgument(0, GPathName("/home/u/b.txt")));
  const GErrorMessage copied(copying);
  copying = GErrorMessage();
  EXPECT_EQ(text(copied), "Copying C:\\dir\\a.txt to /home/u/b.txt");
  EXPECT_EQ(copied.GetArguments()[0].GetType(), GErrorMessageArgument::kPathName);
  GErrorMessage number(40101);
  number.AddArgument(GErrorMessageArgument(0, int32_t{42}));
  EXPECT_EQ(text(number), "Could not determine process number for 42");
}

TEST(ErrorMessages, TheCatalogueHoldsEveryTextByCode) {
  std::ifstream file(ZOREZA_CATALOGUE_TEXTS);
  ASSERT_TRUE(file) << ZOREZA_CATALOGUE_TEXTS;
  int entries = 0;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    // An entry is a code, a tab and the text. The first tab is the separator, so a text may
    // contain tabs itself.
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos);
    const int32_t code = std::stoi(line.substr(0, tab));
    const char* stored = CatalogueText(code);
    ASSERT_NE(stored, nullptr) << code;
    EXPECT_EQ(std::string(stored), line.substr(tab + 1)) << code;
    ++entries;
  }
  // Each entry read was found in the catalogue; equal counts on both sides then leave no room for
  // extra entries there.
  EXPECT_EQ(entries, 151);
  EXPECT_EQ(MessageCatalogueSize(), 151);
  std::set<int32_t> codes;
  for (int32_t i = 0; i < MessageCatalogueSize(); ++i) codes.insert(MessageCatalogue()[i].code);
  // A set drops duplicates, so 151 distinct codes for 151 entries means that no code occurs twice.
  EXPECT_EQ(codes.size(), 151u);
  EXPECT_EQ(CatalogueText(40080), nullptr);
  EXPECT_STREQ(CatalogueText(2451), "Out of memory");
  EXPECT_STREQ(CatalogueText(40290), "Buffer too long");
}

}  // namespace
}  // namespace foundation
