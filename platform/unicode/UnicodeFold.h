// Unicode normalising and case folding, from ICU: the reading of a name that
// makes equal what a server normalising by Unicode rules (as several
// Windows and NAS servers do) and ignoring case would take for one name.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// NFKC, then full case folding, then NFKC again (folding may undo the
// normal form): "ｉｎｄｅｘ" (full-width), "𝐢𝐧𝐝𝐞𝐱" (mathematical bold) and
// "INDEX" all give "index", "ﬁ" gives "fi", "ſ" gives "s", and "e" with a
// combining accent equals "é". False, out empty, when text is not valid
// UTF-8 (overlong forms and surrogates included) or ICU fails.
bool CompatibilityCaseFold(std::string_view text, std::string& out);

// True for a character that normalising turns into another (NFKC differs
// from NFC: full-width and mathematical letters, ligatures, the long s) and
// for a combining mark: what makes a name look like another one.
bool IsLookalikeCharacter(char32_t c);

}  // namespace platform
