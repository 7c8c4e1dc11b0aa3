#include "frontend/output_param_record.h"

namespace engine {

OutputParamRecord::OutputParamRecord() {
  for (int i = 0; i < kEntryCount; ++i) entryPointers[i] = entries[i].data();
  InfoType.fill(1);
  DesignLayer.fill(1);
  ManuLayer.fill(1);
  // The sample block starts from the engine's first set of values, which the
  // reset then replaces.
  for (CounterToolSet& set : sample.Counter) set.CreaseType = 3;
  for (int i = 11; i <= 14; ++i) sample.LineType[i] = 8;
  sample.LineType[16] = 1;
  ResetSampleData();
}

void OutputParamRecord::ResetSampleData() { sample = OutputSampleBlock{}; }

namespace {

bool isWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

void trim(OutputText& text) {
  std::size_t begin = 0;
  while (begin < text.size() && isWhite(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && isWhite(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
}

}  // namespace

void splitCamDriverName(OutputText& name, OutputText& options) {
  for (char16_t& c : name)
    if (c == u'_') c = u' ';
  const std::size_t blank = name.size() > 1 ? name.find(u' ', 1) : OutputText::npos;
  if (blank != OutputText::npos) {
    options += name.substr(blank);
    name.resize(blank);
  }
  trim(name);
  trim(options);
}

}  // namespace engine
