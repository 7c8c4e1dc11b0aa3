// The program's entry point. Until the application shell and its windows
// exist, the program runs what the built engine can do from the command line:
// it restores a native design file and prints the sections and items the
// engine holds for it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/sections/section_tree.h"
#include "engine/session/messages.h"
#include "engine/variables/builtin_variables.h"
#include "platform/file_unit.h"
#include "platform/strings.h"

namespace {

void printUsage() {
  std::printf(
      "Zoreza %s - packaging CAD viewer\n"
      "usage: Zoreza [--help] [DESIGN]\n"
      "Restores the native design file DESIGN (default: the bundled sample\n"
      "%s) and prints its sections and items.\n",
      ZOREZA_VERSION, ZOREZA_SAMPLE_FILE);
}

const char* kindName(engine::ItemKind kind) {
  static const char* const names[] = {"END",   "LINE",     "SECTION", "TEXT",   "ARROW",
                                      "DISTANCE", "ANGLE", "RADIUS",  "DIAMETER", "CON",
                                      "MASK",  "BEZIER",   "IMAGE",   "FILEWIN"};
  const int k = static_cast<int>(kind);
  return k >= 0 && k < engine::kItemKindCount ? names[k] : "?";
}

std::string trimmed(const std::array<char, engine::kSectionNameLength>& name) {
  std::string text(name.begin(), name.end());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void printEntry(const engine::ItemTreeNode& node, int depth, int& sections, int& items) {
  std::printf("%*s%6.2f ", depth * 2, "", node.firstNumber / 100.0);
  if (node.record) {
    ++sections;
    std::printf("SECTION %s", platform::escapeControlChars(trimmed(node.record->name)).c_str());
    if (node.kind == engine::kExternalNode) std::printf(" (external)");
    std::printf("\n");
    return;
  }
  ++items;
  const engine::Item* item = node.item;
  std::printf("%s", kindName(item->kind));
  if (const auto* line = engine::asLine(item)) {
    const auto& g = line->geometry;
    if (g.radius < 0) {
      std::printf(" %g,%g to %g,%g", g.start.x, g.start.y, g.end.x, g.end.y);
    } else {
      std::printf(" arc %g,%g to %g,%g centre %g,%g radius %g", g.start.x, g.start.y, g.end.x, g.end.y,
                  g.centre.x, g.centre.y, g.radius);
    }
  } else if (const auto* text = engine::asText(item)) {
    std::printf(" at %g,%g \"%s\"", text->placement.position.x, text->placement.position.y,
                platform::escapeControlChars(engine::stringToStd(text->text)).c_str());
  }
  std::printf("\n");
}

// The message table's text for the status that refused a file, with the
// file's name for the codes that name it.
std::string refusalText(const platform::StatusWord& status) {
  std::string lastFile;
  platform::getLastFileName(lastFile);
  engine::MessageSources sources;
  sources.lastFileName = lastFile;
  std::string text = engine::composeMessageText(std::string_view(status.text.data(), status.text.size()), sources);
  text.erase(text.find_last_not_of(' ') + 1);
  return platform::escapeControlChars(text);
}

int showDesign(const std::string& path) {
  engine::EngineContext workspace;
  engine::constructWorkspace(&workspace);
  engine::FileLayer& fl = engine::engineFiles();
  engine::RestoreOptions options;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  options.fileName = error ? path : full.string();
  engine::restoreDesign(fl, &workspace, options, engine::RestoreRequest{});
  int result = 0;
  if (!fl.status.isBlank() || !workspace.root) {
    std::fprintf(stderr, "Zoreza: %s: not restored (status %s: %s)\n", platform::escapeControlChars(path).c_str(),
                 fl.status.trimmed().c_str(), refusalText(fl.status).c_str());
    result = 1;
  } else {
    std::printf("%s\n", path.c_str());
    int sections = 0, items = 0;
    engine::walkSectionTree(workspace.root, [&](const engine::ItemTreeNode& node, int depth) {
      printEntry(node, depth, sections, items);
    });
    std::printf("%d sections, %d items\n", sections, items);
  }
  engine::releaseWorkspace(&workspace);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string design = ZOREZA_SAMPLE_FILE;
  bool named = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printUsage();
      return 0;
    }
    if (argv[i][0] == '-' || named) {
      std::fprintf(stderr, "Zoreza: unknown argument '%s'\n", argv[i]);
      printUsage();
      return 2;
    }
    design = argv[i];
    named = true;
  }
  engine::installBuiltinVariables();
  return showDesign(design);
}
