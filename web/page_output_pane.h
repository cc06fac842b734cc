// The page's output pane: the text that the page shows, kept here so that the
// 512-line rule of the message sink applies to it exactly as to the windows' panes.
#pragma once

#include <string>
#include <string_view>

#include "reporting/output_pane.h"

namespace opalwing::web {

class PageOutputPane final : public OutputPane {
 public:
  int LineCount() const override { return line_count_; }
  void Clear() override;
  // The page's pane is read-only and always takes messages at its end.
  void InsertAtCaret(std::string_view text) override;

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  int line_count_ = 1;
};

}  // namespace opalwing::web
