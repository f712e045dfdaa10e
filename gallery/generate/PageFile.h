// Writing one generated page: built as UTF-8 text, encoded into the
// character set it declares, and put in place only when its content
// changed, so that an unchanged page keeps its file and date and is not
// uploaded again.
#pragma once

#include <string>
#include <vector>

#include "gallery/generate/GalleryFiles.h"
#include "platform/FileError.h"

namespace PageFile {

// Marks in a page's text the place of the one part that changes every run by
// itself, the generation date. HtmlText::Escape never lets it through.
constexpr char kDateMark = '\x01';

enum class TWriteResult { kWritten, kKept, kFailed };

// One page: its subfolder, its file name and its text.
struct TPage {
  std::string Sub;
  std::string Name;
  std::string Text;
};

// Writes page (UTF-8 holding at most one kDateMark, where date goes) as the
// file name of the gallery's subfolder sub, encoded into charset
// (platform::EncodeWithReferences: a letter the set lacks becomes a numeric
// reference). An existing page that differs from the new one at most in the
// date stays as it is (kKept): the date then tells when the page's content
// last changed. Otherwise the page is written whole by
// TGalleryFiles::Write (kWritten). kFailed when the character set is
// unknown (failure kOther) or the page cannot be written (failure tells
// why); the page there is then as it was.
TWriteResult Write(TGalleryFiles& files, const std::string& sub, const std::string& name, const std::string& page,
                   const std::string& charset, const std::string& date, platform::FileResult* failure = nullptr);
// The same for several pages, all or none (TGalleryFiles::WriteAll): kWritten
// when any was written. On failure failed receives the page that failed
// (subfolder + "/" + name).
TWriteResult Write(TGalleryFiles& files, const std::vector<TPage>& pages, const std::string& charset,
                   const std::string& date, platform::FileResult* failure = nullptr, std::string* failed = nullptr);

}  // namespace PageFile
