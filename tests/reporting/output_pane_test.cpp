// The pane's line rule: CR LF, a bare LF and a bare CR each end a line, and a pane
// that keeps its count as it changes ends with the count of its whole text.
#include "reporting/output_pane.h"

#include <gtest/gtest.h>

#include <string>

namespace opalwing {
namespace {

TEST(PaneLineCount, CountsEachKindOfLineBreakOnce) {
  const struct {
    const char* text;
    int lines;
  } cases[] = {
      {"", 1},         {"a", 1},          {"a\r\n", 2},     {"a\n", 2},
      {"a\r", 2},      {"\r\n\r\n", 3},   {"\n\r", 3},      {"\r\r\n", 3},
      {"a\n\nb", 3},   {"x\r\ny\rz\nw", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(CountPaneLines(c.text), c.lines) << c.text;
}

// Every insertion between every pair of neighbours, against a count of the whole
// result: inserting must never need the whole text counted again.
TEST(PaneLineCount, BreaksAddedByAnInsertionMatchTheWholeTextsCount) {
  const char neighbours[] = {'\0', 'a', '\r', '\n'};
  const char* insertions[] = {"", "x", "\r", "\n", "\r\n", "\n\r", "\nmid\r", "a\r\nb\r\n"};
  const auto text_of = [](char c) { return c == '\0' ? std::string() : std::string(1, c); };
  for (const char before : neighbours) {
    for (const char after : neighbours) {
      for (const char* inserted : insertions) {
        const std::string around = text_of(before) + text_of(after);
        const std::string result = text_of(before) + inserted + text_of(after);
        EXPECT_EQ(CountPaneLines(around) + LineBreaksAdded(before, inserted, after),
                  CountPaneLines(result))
            << "before " << int{before} << ", inserted \"" << inserted << "\", after "
            << int{after};
      }
    }
  }
}

}  // namespace
}  // namespace opalwing
