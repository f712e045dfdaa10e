// A photo folder with things beside its photos that no tool may touch (a
// document, the ignore list, the side-file folder, a gallery's output
// folder, links to a folder outside and to the program's data folder), and
// a byte-for-byte picture of a tree to tell whether anything was touched.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "photos/OwnFiles.h"
#include "tests/photos/BatchTree.h"
#include "tests/support/TestSupport.h"

namespace planted {

// Every entry below root, not through links: a file by its size, checksum
// and last-write time, a link by what it points to, a folder by its name.
inline std::map<std::string, std::string> Snapshot(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    const std::string rel = it->path().lexically_relative(root).string();
    if (it->is_symlink()) {
      entries[rel] = "link -> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      entries[rel] = "folder";
    } else {
      const std::string bytes = testsupport::ReadFileBytes(it->path().string());
      platform::FileStatus status;
      platform::LinkStatPath(it->path().string(), status);
      entries[rel] = std::to_string(bytes.size()) + " bytes, CRC " +
                     std::to_string(Win32CRC::BufferCRC32(bytes.data(), int64_t(bytes.size()))) +
                     ", written " + std::to_string(status.modifiedSeconds);
    }
  }
  return entries;
}

inline std::vector<std::string> gGalleries;
inline std::vector<std::string> Galleries() { return gGalleries; }

// The photo folder root/photos, the folder root/outside and the data folder
// root/data, with the links photos/l (to outside), photos/d (to data) and
// photos/link.jpg (to outside/x.jpg).
class PlantedFolder {
 public:
  PlantedFolder() {
    batchtest::Photo(Photos(), "a.jpg", testsupport::At(2013, 10, 5, 10));
    batchtest::Photo(Photos(), "b.jpg", testsupport::At(2013, 10, 5, 11));
    testsupport::WriteFileBytes(Photos() + "/thesis.odt", "my thesis");
    testsupport::WriteFileBytes(Photos() + "/ignore.list", "b.jpg\r\n");
    batchtest::MakeFolderOf(Photos() + "/exif/a.exif");
    testsupport::WriteFileBytes(Photos() + "/exif/a.exif", "side file");
    batchtest::MakeFolderOf(Photos() + "/web/foto/a.jpg");
    testsupport::WriteFileBytes(Photos() + "/web/foto/a.jpg", "gallery copy");
    batchtest::MakeFolderOf(Outside() + "/x.jpg");
    testsupport::WriteFileBytes(Outside() + "/x.jpg", "someone else's photo");
    batchtest::MakeFolderOf(Data() + "/quillmarsh.dat");
    testsupport::WriteFileBytes(Data() + "/quillmarsh.dat", "every project");
    testsupport::WriteFileBytes(Data() + "/img_1.jpg", "a photo kept with the data");
    EXPECT_EQ(symlink(Outside().c_str(), (Photos() + "/l").c_str()), 0);
    EXPECT_EQ(symlink(Data().c_str(), (Photos() + "/d").c_str()), 0);
    EXPECT_EQ(symlink((Outside() + "/x.jpg").c_str(), (Photos() + "/link.jpg").c_str()), 0);
    gGalleries = {Photos() + "/web"};
    OwnFiles::SetGalleryFolderSource(&Galleries);
  }
  ~PlantedFolder() { OwnFiles::SetGalleryFolderSource(nullptr); }
  PlantedFolder(const PlantedFolder&) = delete;
  PlantedFolder& operator=(const PlantedFolder&) = delete;

  std::string Photos() const { return dir_.Path() + "/photos"; }
  std::string Outside() const { return dir_.Path() + "/outside"; }
  std::string Data() const { return dir_.Path() + "/data"; }
  // The three folders, the journal named left out.
  std::map<std::string, std::string> All(const std::string& journal) const {
    std::map<std::string, std::string> all;
    for (const std::string& folder : {Photos(), Outside(), Data()})
      for (const auto& [rel, bytes] : Snapshot(folder))
        if (rel != journal) all[folder + "/" + rel] = bytes;
    return all;
  }

 private:
  testsupport::TempDir dir_;
};

// A journal's planted lines, against one target.
struct TPlanted {
  const char* target;
  std::vector<std::string> batchLines;     // name now TAB temporary name TAB new name
  std::vector<std::string> renumberLines;  // path below the root TAB new name
};

// Lines of both journals naming each kind of thing that is no photo of the
// folder: a document, a file behind a link, the data folder through a link,
// the gallery's output folder, the side-file folder, the ignore list.
inline const std::vector<TPlanted>& Targets() {
  static const std::vector<TPlanted> targets = {
      {"a document",
       {"thesis.odt\tthesis.odt.~qm.tmp\tc.jpg", "a.jpg\ta.jpg.~qm.tmp\tthesis.odt"},
       {"thesis.odt\timg_9.odt", "a.jpg\tthesis.odt"}},
      {"a file behind a link",
       {"l/x.jpg\tl/x.jpg.~qm.tmp\tc.jpg", "link.jpg\tlink.jpg.~qm.tmp\tc.jpg"},
       {"l/x.jpg\timg_9.jpg", "link.jpg\timg_9.jpg"}},
      {"the data folder through a link",
       {"d/quillmarsh.dat\td/quillmarsh.dat.~qm.tmp\tc.jpg", "d/img_1.jpg\td/img_1.jpg.~qm.tmp\tc.jpg"},
       {"d/quillmarsh.dat\timg_9.dat", "d/img_1.jpg\timg_9.jpg"}},
      {"the gallery folder",
       {"web\tweb.~qm.tmp\tc.jpg", "web/foto/a.jpg\tweb/foto/a.jpg.~qm.tmp\tc.jpg"},
       {"web\timg_9", "web/foto/a.jpg\timg_9.jpg"}},
      {"the side-file folder",
       {"exif\texif.~qm.tmp\tc.jpg", "exif/a.exif\texif/a.exif.~qm.tmp\tc.jpg"},
       {"exif\timg_9", "exif/a.exif\timg_9.exif"}},
      {"the ignore list",
       {"ignore.list\tignore.list.~qm.tmp\tc.jpg", "a.jpg\ta.jpg.~qm.tmp\tignore.list"},
       {"ignore.list\timg_9.list", "a.jpg\tignore.list"}},
  };
  return targets;
}

inline std::string BatchJournal(const TPlanted& planted) {
  std::string text = "Quillmarsh batch rename\r\npass 1\r\n";
  for (const std::string& line : planted.batchLines) text += line + "\r\n";
  return text;
}

inline std::string RenumberJournal(const TPlanted& planted) {
  std::string text = "Quillmarsh renumbering\r\npass 1\r\ntag 1A2B\r\n";
  for (const std::string& line : planted.renumberLines) text += line + "\r\n";
  return text;
}

}  // namespace planted
