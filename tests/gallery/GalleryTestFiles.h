// A gallery as a generation run finds it, for the tests of the writers that
// put its files in place: its folders opened and made, and files recorded
// with the proof of what they hold, as the program records what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/generate/GalleryFiles.h"
#include "gallery/generate/GalleryRecord.h"
#include "platform/Folder.h"
#include "tests/support/TestSupport.h"

namespace gallerytest {

// The gallery in htmlDir opened (its folders made when missing) and
// looked at, as a run does before it writes.
inline TGalleryFiles OpenGallery(const std::string& htmlDir) {
  TGalleryFiles files;
  EXPECT_TRUE(files.Scan(htmlDir));
  std::string failed;
  EXPECT_TRUE(files.MakeFolders(failed)) << failed;
  return files;
}

// Records the files of the gallery (subfolder + "/" + name) with the proof
// of what each holds now, as if the program had written them.
inline void RecordAsWritten(const std::string& htmlDir, const std::vector<std::string>& files) {
  platform::Folder root;
  ASSERT_TRUE(root.OpenFollowingLink(htmlDir));
  GalleryRecord::TRecord record;
  GalleryRecord::Read(root, record);
  for (const std::string& file : files)
    record[file].Proofs = {GalleryRecord::ProofOf(testsupport::ReadFileBytes(htmlDir + "/" + file))};
  ASSERT_TRUE(GalleryRecord::Write(root, record));
}

// The record of the gallery in htmlDir.
inline GalleryRecord::TRecord ReadRecord(const std::string& htmlDir) {
  platform::Folder root;
  GalleryRecord::TRecord record;
  EXPECT_TRUE(root.OpenFollowingLink(htmlDir));
  EXPECT_EQ(GalleryRecord::Read(root, record), GalleryRecord::TRead::kRead);
  return record;
}

}  // namespace gallerytest
