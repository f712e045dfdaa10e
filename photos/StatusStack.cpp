/*
 * Set pushes the text shown under each non-empty new one and pops on an empty one, Say replaces it
 * without pushing, and Renew rewords it.
 */
#include "photos/StatusStack.h"

#include "foundation/StrFunc.h"

std::string TStatusText::Words() const {
  return StrFunc::Trim(title_ < 0 ? fixed_ : LastWord::Of(title_, counts_));
}

const std::string& TStatusStack::Set(const TStatusText& text) {
  std::string words = text.Words();
  if (!words.empty()) {
    // A text worded blank is never pushed, so a pop never brings back an empty line.
    if (!words_.empty()) stack_.push_back(shown_);
    shown_ = text;
    words_ = std::move(words);
  } else if (stack_.empty()) {
    shown_ = TStatusText();
    words_.clear();
  } else {
    shown_ = std::move(stack_.back());
    stack_.pop_back();
    words_ = shown_.Words();
  }
  return words_;
}

const std::string& TStatusStack::Say(const TStatusText& text) {
  shown_ = text;
  return Renew();
}

const std::string& TStatusStack::Renew() {
  words_ = shown_.Words();
  return words_;
}
