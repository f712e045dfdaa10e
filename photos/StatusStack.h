// The text of a status line that long operations borrow: each pushes its
// text at the start and pops it with an empty text at the end, and the
// text shown before comes back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "photos/LastWord.h"

// One text of the status line, kept as what it tells rather than in words:
// a text of the table with the counts of a finished work (LastWord::Of),
// worded anew whenever it is shown, so that a change of language reaches
// the line at once; or a text of its own (a name), shown as it stands.
class TStatusText {
 public:
  TStatusText() = default;
  // Texts convert on their own: SetStatusText("") pops the line.
  TStatusText(std::string text) : fixed_(std::move(text)) {}
  TStatusText(const char* text) : fixed_(text) {}
  explicit TStatusText(int title, std::vector<LastWord::TCount> counts = {})
      : title_(title), counts_(std::move(counts)) {}

  // The words in the language in force, trimmed.
  std::string Words() const;

 private:
  int title_ = -1;
  std::vector<LastWord::TCount> counts_;
  std::string fixed_;
};

class TStatusStack {
 public:
  // A non-empty text is shown, the text shown before it pushed unless
  // empty; an empty text brings back the last pushed one ("" when none is
  // left). Returns the words to show.
  const std::string& Set(const TStatusText& text);
  // Shows text in place of the text shown, pushing nothing: the last word
  // of a finished work stays until another takes its place, and a long
  // operation that pushes its text and pops it brings it back.
  const std::string& Say(const TStatusText& text);
  // Words the text shown anew, after a change of language; returns them.
  const std::string& Renew();
  const std::string& Shown() const { return words_; }

 private:
  std::vector<TStatusText> stack_;
  TStatusText shown_;
  std::string words_;
};
