// A generation run's test fixture over a small project of the test photos:
// a photo folder, an output folder and the project, the run as the main
// window starts it, and what a test looks at afterwards: the gallery's
// files, their dates, and the state of every file and folder below a root.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gallery/generate/GalleryRun.h"
#include "metadata/exif.h"
#include "photos/IgnoreList.h"
#include "platform/jpeg/JpegWriter.h"
#include "tests/support/TestSupport.h"

namespace galleryruntest {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

const auto kOld = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A photo without EXIF.
inline void WritePlainPhoto(const std::string& path, int width, int height) {
  platform::Bitmap picture;
  picture.width = width;
  picture.height = height;
  for (int i = 0; i < width * height * 3; ++i) picture.pixels.push_back(static_cast<uint8_t>(i * 7));
  ASSERT_TRUE(platform::WriteJpegFile(picture, path, 90));
}

inline void SetComment(const std::string& photo, const std::string& comment) {
  TExifReader reader;
  ASSERT_TRUE(reader.ReadFromFile(photo));
  reader.SetUserComment(comment);
  ASSERT_TRUE(reader.WriteUserComment());
}

class GalleryRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project_.ProjectName = "  Výlet  ";
    project_.HtmlDir = out_.File("Web Out");
    project_.Shortcut = "vylet";
    // Bands the small test photos reach, so that unchanged outputs stay.
    project_.ImgMaxSize = "20";
    project_.ImgTolerance = "19";
    project_.TbTolerance = "2500";
  }

  std::string Add(const char* photo, const std::string& name) {
    const std::string path = photos_.File(name);
    fs::copy_file(testsupport::PhotoPath(photo), path, fs::copy_options::overwrite_existing);
    return path;
  }

  // The small camera photos, in exposure order once added.
  std::vector<std::string> AddCameraPhotos(int count) {
    static const char* const kPhotos[] = {
        "fujifilm-finepix40i.jpg", "olympus-c960.jpg", "canon-ixus.jpg", "Ricoh_Caplio_RR330.jpg",
        "Konica_Minolta_DiMAGE_Z3.jpg", "Kodak_CX7530.jpg", "Samsung_Digimax_i50_MP3.jpg",
        "Fujifilm_FinePix_E500.jpg", "Olympus_C8080WZ.jpg", "Sony_HDR-HC3.jpg"};
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(Add(kPhotos[i], kPhotos[i]));
    return paths;
  }

  std::string Html(const std::string& path) const { return out_.File("Web Out/" + path); }
  std::string Page(const std::string& path) const { return ReadFileBytes(Html(path)); }

  GalleryRun::TReport Run(const std::vector<std::string>& order = {}) {
    encodings_ = 0;
    TIgnoreList ignore;
    ignore.Load(photos_.Path());
    GalleryRun::TEvents events = events_;
    events.Info = [this](const std::string& what, const std::string& level) {
      if (!level.empty() && what.find("Komprese") == 0) ++encodings_;
    };
    const std::vector<std::string> photos =
        order.empty() ? GalleryRun::ListPhotos(photos_.Path(), ignore) : order;
    return GalleryRun::Generate(project_, photos_.Path(), photos, ignore.Names(), events);
  }

  // Every file of the gallery below the output folder but the navigation
  // images, with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Html(""))) {
      const std::string rel = fs::relative(entry.path(), Html("")).string();
      if (entry.is_regular_file() && rel.rfind("ico/", 0) != 0) files[rel] = ReadFileBytes(entry.path());
    }
    return files;
  }
  void Age() const {
    for (const auto& [rel, bytes] : Files()) fs::last_write_time(Html(rel), kOld);
  }
  std::set<std::string> Changed() const {
    std::set<std::string> changed;
    for (const auto& [rel, bytes] : Files())
      if (fs::last_write_time(Html(rel)) != kOld) changed.insert(rel);
    return changed;
  }

  testsupport::ScopedHome home_;
  testsupport::TempDir photos_;
  testsupport::TempDir out_;
  THtmlProject project_;
  // What a test adds to the run's events (Info counts the encodings).
  GalleryRun::TEvents events_;
  int encodings_ = 0;
};

// A file as a test tells whether it was written: its inode, date and bytes;
// a folder by its date, which any file made, renamed or removed in it moves.
struct TFileState {
  fs::file_time_type time;
  uintmax_t links = 0;
  ino_t inode = 0;
  std::string bytes;
  bool operator==(const TFileState&) const = default;
};
inline void PrintTo(const TFileState& state, std::ostream* out) {
  *out << "inode " << state.inode << ", " << state.bytes.size() << " bytes, written "
       << state.time.time_since_epoch().count();
}

// Every file and folder below root, with its state.
inline std::map<std::string, TFileState> States(const std::string& root) {
  std::map<std::string, TFileState> states;
  states["."] = {fs::last_write_time(root), 0, 0, {}};
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_directory()) {
      states[fs::relative(entry.path(), root).string() + "/"] = {entry.last_write_time(), 0, 0, {}};
      continue;
    }
    struct stat info {};
    EXPECT_EQ(stat(entry.path().c_str(), &info), 0);
    states[fs::relative(entry.path(), root).string()] = {entry.last_write_time(), entry.hard_link_count(),
                                                         info.st_ino, ReadFileBytes(entry.path().string())};
  }
  return states;
}

}  // namespace galleryruntest
