#pragma once
// Text on device contexts needs the fonts of a graphical application. A
// program that draws pictures without a window (a headless plot to a file)
// holds a TextSession while it draws: when no application object exists yet,
// it makes an off-screen one for the session's lifetime, so that texts are
// drawn with the installed fonts.
#include <memory>

namespace pal {

class TextSession {
 public:
  TextSession();
  ~TextSession();
  TextSession(const TextSession&) = delete;
  TextSession& operator=(const TextSession&) = delete;

 private:
  struct Owned;
  std::unique_ptr<Owned> owned_;
};

}  // namespace pal
