/*
 * Checks that platform::CompatibilityCaseFold gives one key to names that differ only in
 * compatibility forms, accent encoding or case, while distinct names keep distinct keys. It also
 * checks which single code points platform::IsLookalikeCharacter flags, and that input which is
 * not valid UTF-8 gets no key and leaves the output empty.
 */
#include "platform/unicode/UnicodeFold.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Names a normalising server that ignores case takes for one: each row's
// spellings give one key.
TEST(UnicodeFold, CompatibilityFormsAndCaseGiveOneKey) {
  const struct {
    const char* plain;
    const char* spelling;
  } cases[] = {
      {"index.html", "\uFF49\uFF4E\uFF44\uFF45\uFF58.html"},           // full-width letters
      {"index.html", "\U0001D422\U0001D427\U0001D41D\U0001D41E\U0001D431.html"},  // bold
      {"index.html", "INDEX.HTML"},
      {"caf\u00E9.htm", "cafe\u0301.htm"},                             // combining accent
      {"caf\u00E9.htm", "CAF\u00C9.HTM"},
      {"file.jpg", "\uFB01le.jpg"},                                    // ligature
      {"style.css", "\u017Ftyle.css"},                                 // long s
      {"strasse.jpg", "STRA\u00DFE.jpg"},                              // full folding: ß is ss
      {"\u010Dern\u00FD.jpg", "\u010CERN\u00DD.JPG"},
      {"a b.jpg", "a\u00A0b.jpg"},                                     // no-break space
      {"x2.jpg", "x\u00B2.jpg"},                                       // superscript two
  };
  for (const auto& c : cases) {
    std::string plain, spelling;
    ASSERT_TRUE(platform::CompatibilityCaseFold(c.plain, plain)) << c.plain;
    ASSERT_TRUE(platform::CompatibilityCaseFold(c.spelling, spelling)) << c.spelling;
    EXPECT_EQ(plain, spelling) << c.spelling;
    EXPECT_EQ(plain, c.plain) << "the plain lower-case name is its own key";
  }
  // The rows above would still pass if folding merged different names, so two names that differ
  // only in one digit must keep different keys.
  std::string a, b;
  ASSERT_TRUE(platform::CompatibilityCaseFold("photo1.jpg", a));
  ASSERT_TRUE(platform::CompatibilityCaseFold("photo2.jpg", b));
  EXPECT_NE(a, b);
}

TEST(UnicodeFold, LookalikeCharactersAreCompatibilityFormsAndMarks) {
  for (const char32_t c : {U'\uFF4B', U'\U0001D422', U'\uFB01', U'\u017F', U'\u0301', U'\u00A0',
                           U'\u2024', U'\u00B2'})
    EXPECT_TRUE(platform::IsLookalikeCharacter(c)) << static_cast<uint32_t>(c);
  // Plain letters and punctuation, accented and non-Latin letters that are not compatibility
  // forms, a surrogate code point and a value past the Unicode range are all not lookalikes.
  for (const char32_t c : {U'a', U'.', U'\u00E9', U'\u010D', U'\u00DF', U'\u0416', U'\u4E2D',
                           char32_t{0xD800}, char32_t{0x110000}})
    EXPECT_FALSE(platform::IsLookalikeCharacter(c)) << static_cast<uint32_t>(c);
}

TEST(UnicodeFold, TextThatIsNoUtf8HasNoKey) {
  for (const std::string bad : {"\x80", "a\xFF", "\xC0\xAE", "\xE0\x80\xAE", "\xED\xA0\x80",
                                "\xF4\x90\x80\x80", "\xC3"}) {
    // The key starts out non-empty, so the test shows that a failed fold clears it rather than
    // leaving old text in place.
    std::string key = "left over";
    EXPECT_FALSE(platform::CompatibilityCaseFold(bad, key)) << testing::PrintToString(bad);
    EXPECT_TRUE(key.empty());
  }
  // Empty input is valid and gives an empty key.
  std::string key;
  EXPECT_TRUE(platform::CompatibilityCaseFold("", key));
  EXPECT_EQ(key, "");
  // An embedded NUL byte passes through unchanged, so the string's length, not a terminator,
  // bounds the input.
  EXPECT_TRUE(platform::CompatibilityCaseFold(std::string("a\0b", 3), key));
  EXPECT_EQ(key, std::string("a\0b", 3));
}

}  // namespace
