#include "gallery/generate/PageFile.h"

#include "gallery/generate/HtmlText.h"
#include "platform/TextCodec.h"

namespace PageFile {

namespace {

// No page the generator writes comes near this; a larger file is no page of
// its own and is replaced.
constexpr size_t kMaxPageBytes = 16 << 20;
// The longest date text an old page may hold in the mark's place.
constexpr size_t kMaxDateBytes = 64;

bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// True when old is the page of head + some date + tail.
bool DiffersOnlyInDate(const std::string& old, const std::string& head, const std::string& tail) {
  if (old.size() < head.size() + tail.size() || !StartsWith(old, head) || !EndsWith(old, tail))
    return false;
  const std::string date = old.substr(head.size(), old.size() - head.size() - tail.size());
  return date.size() <= kMaxDateBytes && date.find_first_of("<>\"\r\n") == std::string::npos;
}

TWriteResult Failed(platform::FileResult why, platform::FileResult* failure) {
  if (failure != nullptr) *failure = why;
  return TWriteResult::kFailed;
}

// The page's bytes in charset, with date in the mark's place, unless the
// page there differs from them at most in its date: then it stays (kept).
bool Encode(TGalleryFiles& files, const TPage& page, const std::string& charset, const std::string& date,
            std::string& fresh, bool& kept) {
  kept = false;
  std::string bytes, dateBytes;
  if (!platform::EncodeWithReferences(page.Text, charset, bytes) ||
      !platform::EncodeWithReferences(HtmlText::Escape(date), charset, dateBytes))
    return false;
  const size_t mark = bytes.find(kDateMark);
  const bool dated = mark != std::string::npos;
  const std::string head = dated ? bytes.substr(0, mark) : bytes;
  const std::string tail = dated ? bytes.substr(mark + 1) : std::string();
  fresh = dated ? head + dateBytes + tail : bytes;
  std::string old;
  kept = dated && !files.Holds(page.Sub, page.Name, fresh) && files.SizeOf(page.Sub, page.Name) >= 0 &&
         files.Read(page.Sub, page.Name, kMaxPageBytes, old) && DiffersOnlyInDate(old, head, tail) &&
         files.Adopt(page.Sub, page.Name);
  return true;
}

}  // namespace

TWriteResult Write(TGalleryFiles& files, const std::vector<TPage>& pages, const std::string& charset,
                   const std::string& date, platform::FileResult* failure, std::string* failed) {
  std::vector<std::string> bytes(pages.size());
  std::vector<TGalleryFiles::TNewFile> news;
  for (size_t i = 0; i < pages.size(); ++i) {
    bool kept = false;
    if (!Encode(files, pages[i], charset, date, bytes[i], kept)) {
      if (failed != nullptr) *failed = pages[i].Sub + "/" + pages[i].Name;
      return Failed(platform::Refused(platform::FileError::kOther), failure);
    }
    if (!kept) news.push_back({pages[i].Sub, pages[i].Name, bytes[i]});
  }
  std::string which;
  int written = 0;
  if (const platform::FileResult put = files.WriteAll(news, which, &written); !put) {
    if (failed != nullptr) *failed = which;
    return Failed(put, failure);
  }
  return written > 0 ? TWriteResult::kWritten : TWriteResult::kKept;
}

TWriteResult Write(TGalleryFiles& files, const std::string& sub, const std::string& name, const std::string& page,
                   const std::string& charset, const std::string& date, platform::FileResult* failure) {
  return Write(files, {TPage{sub, name, page}}, charset, date, failure);
}

}  // namespace PageFile
