/*
 * Hashes a byte span with nettle's SHA-256 and writes the 32-byte digest as hexadecimal text. It
 * also checks whether text has exactly that shape.
 */
#include "foundation/ContentHash.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <cstdint>

namespace ContentHash {

std::string Of(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(kDigits);
  for (const uint8_t byte : digest) {
    // The high nibble comes first, so the byte 0x3c gives "3c".
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

bool IsHash(std::string_view text) {
  // Upper-case hex digits are refused, so IsHash accepts only text in the form Of writes.
  return text.size() == kDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace ContentHash
