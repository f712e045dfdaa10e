// The proof of what a file holds: the SHA-256 of its bytes (nettle), as 64
// lower-case hexadecimal digits. A record that names a file together with
// this proof and the file's size can tell later whether the file still holds
// what was written there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ContentHash {

constexpr size_t kDigits = 64;

// The SHA-256 of bytes, as kDigits lower-case hexadecimal digits.
std::string Of(std::string_view bytes);

// True for text Of could give: kDigits digits 0-9, a-f.
bool IsHash(std::string_view text);

}  // namespace ContentHash
