// The held pane over a widget in memory that keeps CR and LF as they come, as the
// edit control does: held or not, the widget ends with the same text, caret and
// line count, and the count while held is the count of the text it stands for.
#include "shell/common/held_pane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reporting/message_sink.h"
#include "tests/support/case_names.h"

namespace opalwing::shell::testing {
namespace {

class MemoryWidget final : public PaneWidget {
 public:
  int LineCount() const override { return CountPaneLines(text_); }
  CaretNeighbours DropSelection() override {
    anchor_ = caret_;
    return {caret_ > 0 ? text_[caret_ - 1] : '\0', caret_ < text_.size() ? text_[caret_] : '\0'};
  }
  void InsertAtCaret(std::string_view shown) override {
    DropSelection();
    text_.insert(caret_, shown);
    caret_ += shown.size();
    anchor_ = caret_;
    ++insertions_;
  }
  void ReplaceText(std::string_view shown) override {
    text_ = shown;
    caret_ = anchor_ = text_.size();
  }
  void ScrollToCaret() override {}

  void Select(std::size_t anchor, std::size_t caret) {
    anchor_ = anchor;
    caret_ = caret;
  }
  std::string State() const {
    return text_ + "|" + std::to_string(anchor_) + "-" + std::to_string(caret_);
  }
  int Insertions() const { return insertions_; }

 private:
  std::string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  int insertions_ = 0;
};

struct HeldCase {
  const char* what;
  std::vector<std::string> before;  // shown before the command
  int anchor, caret;                // the user's selection then; -1: none
  std::vector<std::string> during;
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.what; }

const HeldCase kHeldCases[] = {
    {"one after another", {"start\r\n"}, -1, -1, {"a\r\n", "b\n", "c\r", "d"}},
    {"CR and LF in separate messages", {}, -1, -1, {"one\r", "\ntwo\r", "\n"}},
    {"between a CR and an LF", {"ab\r\ncd"}, 3, 3, {"X"}},
    {"an LF after a CR before the caret", {"ab\r"}, -1, -1, {"\ncd"}},
    {"beside a selection", {"abcdefg"}, 5, 2, {"X", "Y"}},
    {"emptied part-way", {}, -1, -1, std::vector<std::string>(515, "line\r\n")},
    {"emptied part-way after a selection", std::vector<std::string>(510, "line\r\n"), 3, 1,
     {"a\r\n", "b\r\n", "c\r\n", "d\r\n", "last"}},
    {"nothing said", {"abc"}, 0, 2, {}},
};

class HeldPaneRule : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldPaneRule, EndsAsIfEachMessageHadGoneIn) {
  const HeldCase& c = GetParam();
  std::string ends[2];
  for (const bool held : {false, true}) {
    MemoryWidget widget;
    HeldPane pane(widget);
    InstallOutputPane(&pane);
    for (const std::string& message : c.before) OutputMessage(message);
    if (c.anchor >= 0) {
      widget.Select(static_cast<std::size_t>(c.anchor), static_cast<std::size_t>(c.caret));
    }
    if (held) pane.Hold();
    const int insertions_before = widget.Insertions();
    for (const std::string& message : c.during) {
      OutputMessage(message);
      if (held) {
        EXPECT_EQ(widget.Insertions(), insertions_before) << "the widget waits";
      }
    }
    const int count_while_held = pane.LineCount();
    if (held) pane.Release();
    InstallOutputPane(nullptr);
    EXPECT_EQ(count_while_held, widget.LineCount());
    ends[held] = widget.State();
  }
  EXPECT_EQ(ends[1], ends[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldPaneRule, ::testing::ValuesIn(kHeldCases),
                         opalwing::testing::NameFromWhat());

}  // namespace
}  // namespace opalwing::shell::testing
