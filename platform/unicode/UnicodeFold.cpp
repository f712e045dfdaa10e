/*
 * Converts strict UTF-8 to ICU's UTF-16, then normalises and case-folds it for name comparison, or
 * tests a single code point by its general category and by comparing its NFC and NFKC forms.
 */
#include "platform/unicode/UnicodeFold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/unistr.h>

#include <climits>

namespace platform {

namespace {

// The UTF-16 form of well-formed UTF-8; false for anything else.
bool FromUtf8(std::string_view text, icu::UnicodeString& out) {
  // This bound keeps the byte count within int32_t, and UTF-8 never yields more UTF-16 units than
  // bytes, so the length fits as well.
  if (text.size() > static_cast<size_t>(INT32_MAX / 2)) return false;
  const auto size = static_cast<int32_t>(text.size());
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // Preflight: ill-formed input is an error, never a replacement character.
  u_strFromUTF8(nullptr, 0, &length, text.data(), size, &status);
  // A zero-capacity preflight of non-empty text reports buffer overflow along with the needed
  // length, so only other failures mean ill-formed input.
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  status = U_ZERO_ERROR;
  UChar* buffer = out.getBuffer(length);
  if (buffer == nullptr) return false;
  u_strFromUTF8(buffer, length, nullptr, text.data(), size, &status);
  // On failure the buffer is released with length 0, leaving out empty.
  out.releaseBuffer(U_SUCCESS(status) ? length : 0);
  return U_SUCCESS(status);
}

}  // namespace

bool CompatibilityCaseFold(std::string_view text, std::string& out) {
  out.clear();
  icu::UnicodeString chars;
  if (!FromUtf8(text, chars)) return false;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status) || nfkc == nullptr) return false;
  icu::UnicodeString folded = nfkc->normalize(chars, status);
  if (U_FAILURE(status)) return false;
  folded.foldCase(U_FOLD_CASE_DEFAULT);
  const icu::UnicodeString key = nfkc->normalize(folded, status);
  if (U_FAILURE(status)) return false;
  // toUTF8String appends, which is why out was cleared first.
  key.toUTF8String(out);
  return true;
}

bool IsLookalikeCharacter(char32_t c) {
  // Values beyond U+10FFFF and surrogates are not characters, so they are never lookalikes.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  const auto code = static_cast<UChar32>(c);
  const int8_t type = u_charType(code);
  if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK)
    return true;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status) || nfc == nullptr || nfkc == nullptr) return false;
  const icu::UnicodeString one(code);
  const icu::UnicodeString canonical = nfc->normalize(one, status);
  const icu::UnicodeString compatible = nfkc->normalize(one, status);
  // Both normalisations share status, so a failure in either gives false.
  return U_SUCCESS(status) && canonical != compatible;
}

}  // namespace platform
