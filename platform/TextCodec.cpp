#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <string>
#include <utility>

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr char32_t kReplacementCode = 0xFFFD;

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The converters a thread has opened, kept open for its later calls: a page
// converts several texts, and opening a converter costs more than using it.
class Converters {
 public:
  Converters() = default;
  ~Converters() { CloseAll(); }
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;

  // The converter from from to to, in its initial shift state; kNoConverter
  // when iconv knows no such conversion.
  iconv_t Get(const std::string& to, const std::string& from) {
    const std::pair<std::string, std::string> key{to, from};
    auto found = open_.find(key);
    if (found == open_.end()) {
      // Character sets come from projects: a bound, should many be met.
      if (open_.size() >= kMaxOpen) CloseAll();
      found = open_.emplace(key, iconv_open(to.c_str(), from.c_str())).first;
    }
    if (found->second != kNoConverter) iconv(found->second, nullptr, nullptr, nullptr, nullptr);
    return found->second;
  }

 private:
  static constexpr size_t kMaxOpen = 16;

  void CloseAll() {
    for (const auto& [key, cd] : open_)
      if (cd != kNoConverter) iconv_close(cd);
    open_.clear();
  }

  std::map<std::pair<std::string, std::string>, iconv_t> open_;
};

iconv_t ConverterOf(const std::string& to, const std::string& from) {
  thread_local Converters converters;
  return converters.Get(to, from);
}

// Converts what it can of in into out; stops at the end or at a byte it
// cannot take, and then returns false with in at that byte.
bool Convert(iconv_t cd, std::string_view& in, std::string& out) {
  char buf[4096];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  bool whole = true;
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      whole = false;
      break;
    }
  }
  in = std::string_view(src, srcLeft);
  return whole;
}

// The UTF-8 character at the front of text and its length; U+FFFD and 1
// when the bytes there are no well-formed character.
char32_t FrontCharacter(std::string_view text, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t n = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, code = lead & 0x07u;
  }
  length = 1;
  if (n == 0 || text.size() < n) return kReplacementCode;
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return kReplacementCode;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return kReplacementCode;
  length = n;
  return code;
}

}  // namespace

std::string Windows1250ToUtf8(std::string_view bytes) {
  const iconv_t cd = ConverterOf("UTF-8", "WINDOWS-1250");
  if (cd == kNoConverter) return std::string(bytes);
  std::string out;
  while (!Convert(cd, bytes, out)) {
    // An undefined byte: mark it and go on after it.
    out += kReplacement;
    bytes.remove_prefix(1);
  }
  return out;
}

bool EncodeWithReferences(std::string_view utf8, const std::string& charset, std::string& out) {
  out.clear();
  const iconv_t cd = ConverterOf(charset, "UTF-8");
  if (cd == kNoConverter) return false;
  while (!Convert(cd, utf8, out)) {
    size_t length = 1;
    const char32_t code = FrontCharacter(utf8, length);
    out += "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
    utf8.remove_prefix(length);
  }
  return true;
}

}  // namespace platform
