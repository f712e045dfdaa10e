/*
 * Tests the JPEG checksum that ignores a leading EXIF segment, the replace-only-if-different file
 * writer, and the photo checker's on-disk cache of names, sizes and checksums. The checksum tests
 * build small JPEG headers by hand and compare against a plain CRC-32 taken from the offset where
 * the image data is expected to start. The checker tests share a fixture that copies sample
 * photos, scans them once and confirms each one, so that every later scan starts from a complete
 * cache. ReadCache parses the cache file independently, so the 176-byte record layout is checked
 * from outside the checker.
 */
#include "gallery/checker/ImageCRC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Win32CRC.h"
#include "gallery/publish/FTPFileMng.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::CopyPhoto;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Returns the CRC-32 of bytes from start to the end, or -1 when start is at or past the end. This
// mirrors the -1 that JpegCRC gives when nothing is left to sum. For the 22-byte truncated case,
// start 21 sums just the last byte.
int32_t CrcFrom(const std::string& bytes, size_t start) {
  if (start >= bytes.size()) return -1;
  // The unsigned CRC is cast to int32_t so it compares directly with JpegCRC's signed result, in
  // which -1 is reserved for failure.
  return static_cast<int32_t>(Win32CRC::BufferCRC32(bytes.data() + start,
                                                    static_cast<int64_t>(bytes.size() - start)));
}

TEST(ImageCRC, JpegCRCSkipsALeadingExifSegment) {
  const std::string body(100, 'b');
  struct Case {
    const char* what;
    std::string bytes;
    int32_t expected;
  };
  // The file begins with the JPEG start marker and then an APP1 marker whose big-endian length is
  // 0x20. The expected sum starts at 0x20 + 5 = 37.
  const std::string app1 = std::string("\xFF\xD8\xFF\xE1\x00\x20", 6) + body;
  // An APP0 segment first: with no EXIF segment to skip, the sum starts at the fixed offset 21.
  const std::string app0 = std::string("\xFF\xD8\xFF\xE0\x00\x10", 6) + body;
  // A JFIF APP0 of 16 bytes, then an EXIF APP1 of length 0x20.
  const std::string jfif = std::string("\xFF\xD8\xFF\xE0\x00\x10", 6) + std::string(14, 'j');
  // The APP1 here follows the 20-byte JFIF header, so its marker is at offset 20 and its length at
  // 22. The expected start is 0x20 + 23 = 55.
  const std::string exifApp1 = std::string("\xFF\xE1\x00\x20" "Exif\0\0", 10);
  const std::string jfifApp1 = jfif + exifApp1 + body;
  // Same layout as jfifApp1, but the APP1 payload does not begin with "Exif". It must not be
  // skipped, so the sum falls back to offset 21.
  const std::string jfifXmp = jfif + std::string("\xFF\xE1\x00\x20" "http:/", 10) + body;
  // APP0 length 0x11 instead of 0x10 moves the APP1 one byte later. Only the exact JFIF length
  // leads to the look for an APP1, so this case also sums from 21.
  const std::string longerApp0 =
      std::string("\xFF\xD8\xFF\xE0\x00\x11", 6) + std::string(15, 'j') + exifApp1 + body;
  const Case cases[] = {
      {"APP1 first: from L + 5", app1, CrcFrom(app1, 0x20 + 5)},
      {"APP0 first: from 21", app0, CrcFrom(app0, 21)},
      {"JFIF APP0, then APP1: from L + 23", jfifApp1, CrcFrom(jfifApp1, 0x20 + 23)},
      {"JFIF APP0, then an APP1 that is no EXIF: from 21", jfifXmp, CrcFrom(jfifXmp, 21)},
      {"an APP0 of another length, then APP1: from 21", longerApp0, CrcFrom(longerApp0, 21)},
      {"JFIF APP0 cut before the APP1's length: from 21", jfifApp1.substr(0, 22), CrcFrom(jfifApp1.substr(0, 22), 21)},
      {"not a JPEG at all: from 21", "123456" + body, CrcFrom("123456" + body, 21)},
      {"APP1 longer than the file: nothing to sum",
       std::string("\xFF\xD8\xFF\xE1\xFF\xFF", 6) + body, -1},
      {"shorter than six bytes", "\xFF\xD8\xFF", -1},
  };
  // One temp file is overwritten for every case, so each case reads only its own bytes.
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir.File("p.jpg"), c.bytes);
    EXPECT_EQ(ImageCRC::JpegCRC(dir.File("p.jpg")), c.expected);
  }
  // A file that cannot be opened gives -1, the same value as a file with nothing to sum.
  EXPECT_EQ(ImageCRC::JpegCRC(dir.File("missing.jpg")), -1);
}

TEST(ImageCRC, ExifEditsDoNotChangeTheChecksumButImageEditsDo) {
  // The EXIF segment first, and after a JFIF segment, where the EXIF writer
  // keeps it.
  const struct {
    const char* photo;
    // Offset of the APP1 marker in the sample file: 2 when EXIF comes straight after the start
    // marker, 20 when it follows a JFIF APP0.
    size_t app1At;
  } cases[] = {{"canon-ixus.jpg", 2}, {"Sony_HDR-HC3.jpg", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photo);
    TempDir dir;
    const std::string photo = CopyPhoto(c.photo, dir);
    const std::string original = ReadFileBytes(photo);
    ASSERT_EQ(original.substr(c.app1At, 2), "\xFF\xE1");
    const int32_t before = ImageCRC::JpegCRC(photo);
    ASSERT_NE(before, -1);

    // A longer EXIF segment: 40 bytes more before its end, its length raised.
    const size_t at = c.app1At + 2;
    // The segment length is big-endian and counts its own two bytes. So at + length is the first
    // byte after the segment, where the 40 filler bytes are inserted.
    const size_t length = (size_t{static_cast<unsigned char>(original[at])} << 8) |
                          static_cast<unsigned char>(original[at + 1]);
    std::string longer = original;
    longer.insert(at + length, 40, 'e');
    // The length is raised by the same 40 bytes, so the segment end and the checksum start move
    // together. The summed image bytes stay identical.
    longer[at] = static_cast<char>((length + 40) >> 8);
    longer[at + 1] = static_cast<char>((length + 40) & 0xFF);
    WriteFileBytes(photo, longer);
    EXPECT_EQ(ImageCRC::JpegCRC(photo), before);

    std::string edited = original;
    // A single bit flipped 100 bytes before the end lies in the image data, well past any header,
    // so the checksum must differ.
    edited[original.size() - 100] ^= 1;
    WriteFileBytes(photo, edited);
    EXPECT_NE(ImageCRC::JpegCRC(photo), before);
  }
}

// Content whose CRC-32 register ends at 0, as does an empty file's checksum:
// the register itself appended in little-endian order clears it.
std::string ZeroCrcContent(const std::string& prefix) {
  // Byte i of the appended value is bits 8i to 8i+7 of the register, which gives the little-endian
  // order the existing comment relies on.
  const uint32_t crc = Win32CRC::BufferCRC32(prefix.data(), static_cast<int64_t>(prefix.size()));
  std::string bytes = prefix;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(crc >> (8 * i));
  return bytes;
}

TEST(ImageCRC, ReplaceFileKeepsAnEqualTargetAndReplacesOthers) {
  TempDir dir;
  platform::Folder folder;
  ASSERT_TRUE(folder.OpenFollowingLink(dir.Path()));
  const std::string target = dir.File("page.htm");
  // Backdating the target by 48 hours lets the next check prove that an equal write leaves the
  // modification time untouched.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);

  WriteFileBytes(target, "same");
  fs::last_write_time(target, old);
  bool written = true;
  // Equal content: the call still reports success but sets written to false, and the file is
  // neither rewritten nor touched.
  EXPECT_TRUE(ImageCRC::ReplaceFile(folder, "page.htm", "same", &written));
  EXPECT_FALSE(written);
  EXPECT_EQ(fs::last_write_time(target), old);

  EXPECT_TRUE(ImageCRC::ReplaceFile(folder, "page.htm", "diff", &written));
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadFileBytes(target), "diff");

  // Equal checksums but different sizes still replace.
  WriteFileBytes(target, "");
  const std::string zero = ZeroCrcContent("page text");
  ASSERT_EQ(Win32CRC::FileCRC32(target), int32_t(Win32CRC::BufferCRC32(zero.data(), int64_t(zero.size()))));
  EXPECT_TRUE(ImageCRC::ReplaceFile(folder, "page.htm", ZeroCrcContent("page text")));
  EXPECT_EQ(ReadFileBytes(target), ZeroCrcContent("page text"));

  EXPECT_TRUE(ImageCRC::ReplaceFile(folder, "new.htm", "first"));
  EXPECT_EQ(ReadFileBytes(dir.File("new.htm")), "first");

  // A link at the target is replaced, never written through.
  fs::create_symlink(target, dir.File("link.htm"));
  EXPECT_TRUE(ImageCRC::ReplaceFile(folder, "link.htm", "through"));
  EXPECT_FALSE(fs::is_symlink(dir.File("link.htm")));
  EXPECT_EQ(ReadFileBytes(target), ZeroCrcContent("page text"));

  // A target that cannot be replaced stays as it is, and so does nothing
  // beside it.
  fs::create_directories(dir.File("folder.htm/inside"));
  // A directory at the target name makes ReplaceFile fail without removing the directory or its
  // contents.
  EXPECT_FALSE(ImageCRC::ReplaceFile(folder, "folder.htm", "x"));
  EXPECT_TRUE(fs::is_directory(dir.File("folder.htm/inside")));
  // A name that climbs out of the opened folder is refused.
  EXPECT_FALSE(ImageCRC::ReplaceFile(folder, "../page.htm", "x"));
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) names.insert(entry.path().filename());
  // The listing proves that neither a failed nor a successful replace left a temporary or extra
  // file in the folder.
  EXPECT_EQ(names, (std::set<std::string>{"folder.htm", "link.htm", "new.htm", "page.htm"}));
}

// --- The checker cache ---------------------------------------------------------

struct CacheRecord {
  std::string name;
  uint32_t size;
  int32_t crc;
};

// Parses the cache independently of the checker. Each 176-byte record holds a length byte at 0
// with the name after it, a little-endian size at 136 and a checksum at 140. Bytes 144 to 175 must
// be zero.
std::vector<CacheRecord> ReadCache(const TempDir& dir) {
  const std::string bytes = ReadFileBytes(dir.File("quillmarsh.cache"));
  EXPECT_EQ(bytes.size() % 176, 0u);
  std::vector<CacheRecord> records;
  for (size_t pos = 0; pos + 176 <= bytes.size(); pos += 176) {
    const auto u32 = [&](size_t at) {
      uint32_t v = 0;
      // i runs 3, 2, 1, 0, so the highest-addressed byte is shifted furthest: bytes 01 00 00 00
      // read as 1.
      for (size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[pos + at + i]);
      return v;
    };
    EXPECT_EQ(bytes.substr(pos + 144, 32), std::string(32, '\0'));
    records.push_back({bytes.substr(pos + 1, static_cast<unsigned char>(bytes[pos])), u32(136),
                       static_cast<int32_t>(u32(140))});
  }
  // Records are sorted by name so tests can index them regardless of the order in which the
  // checker wrote them.
  std::sort(records.begin(), records.end(),
            [](const CacheRecord& a, const CacheRecord& b) { return a.name < b.name; });
  return records;
}

const char* const kPhotos[] = {"canon-ixus.jpg", "Fujifilm_FinePix_E500.jpg",
                               "Olympus_C8080WZ.jpg", "Sony_HDR-HC3.jpg"};

// A folder of test photos with a cache in which every photo is done.
class CheckerCache : public ::testing::Test {
 protected:
  // Besides the photos, a text file, a dot-file and a directory named like a JPEG are added. The
  // record-count test expects only the four photos to be cached, so none of these may be taken as
  // a photo.
  void SetUp() override {
    for (const char* photo : kPhotos) CopyPhoto(photo, dir_);
    WriteFileBytes(dir_.File("notes.txt"), "not a photo");
    WriteFileBytes(dir_.File(".hidden.jpg"), "dot file");
    fs::create_directories(dir_.File("folder.jpg"));
    TJPegChecker checker;
    checker.ScanDirectory(dir_.Path());
    for (const char* photo : kPhotos) {
      // In a fresh folder with no cache, every photo is new and must read as changed before it is
      // confirmed.
      EXPECT_TRUE(checker.IsChanged(checker.IndexOf(photo))) << photo;
      checker.ConfirmOutputs(checker.IndexOf(photo));
    }
  }

  // Scans the folder and tells per photo whether it changed, confirming each;
  // with atOnce the checksums are computed for all photos first.
  std::vector<std::string> ChangedPhotos(bool confirm = true, bool atOnce = false) {
    // A new checker per call means each call reads the cache from disk. Tests then read the cache
    // file after the checker is gone, so it has been saved by then.
    TJPegChecker checker;
    checker.ScanDirectory(dir_.Path());
    if (atOnce) checker.ComputeChecksums();
    std::vector<std::string> changed;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename();
      // Files the checker does not track, such as notes.txt, get index -1 and are skipped.
      const int index = checker.IndexOf(entry.path());
      if (index == -1) continue;
      if (checker.IsChanged(index)) changed.push_back(name);
      if (confirm) checker.ConfirmOutputs(index);
    }
    std::sort(changed.begin(), changed.end());
    return changed;
  }

  TempDir dir_;
};

TEST_F(CheckerCache, RecordsEveryPhotoWithItsSizeAndChecksum) {
  const std::vector<CacheRecord> records = ReadCache(dir_);
  ASSERT_EQ(records.size(), 4u);
  for (const CacheRecord& r : records) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.size, fs::file_size(dir_.File(r.name)));
    EXPECT_EQ(r.crc, ImageCRC::JpegCRC(dir_.File(r.name)));
    EXPECT_NE(r.crc, -1);
  }
  EXPECT_TRUE(ChangedPhotos().empty());
}

TEST_F(CheckerCache, ContentAndSizeChangesCountButTimeDoesNot) {
  std::string bytes = ReadFileBytes(dir_.File("Sony_HDR-HC3.jpg"));
  bytes[bytes.size() - 50] ^= 0x10;
  WriteFileBytes(dir_.File("Sony_HDR-HC3.jpg"), bytes);
  // Appending "tail" changes the size; the other photo keeps its size but changes its content; the
  // third only gets an older modification time.
  WriteFileBytes(dir_.File("Olympus_C8080WZ.jpg"),
                 ReadFileBytes(dir_.File("Olympus_C8080WZ.jpg")) + "tail");
  fs::last_write_time(dir_.File("canon-ixus.jpg"),
                      fs::file_time_type::clock::now() - std::chrono::hours(1000));
  EXPECT_EQ(ChangedPhotos(true, true), (std::vector<std::string>{"Olympus_C8080WZ.jpg", "Sony_HDR-HC3.jpg"}));
  // The first call confirmed both changes, so a second scan finds nothing.
  EXPECT_TRUE(ChangedPhotos(true, true).empty());
}

TEST_F(CheckerCache, UnconfirmedPhotoStaysChanged) {
  std::string bytes = ReadFileBytes(dir_.File("Sony_HDR-HC3.jpg"));
  bytes[bytes.size() - 50] ^= 0x10;
  WriteFileBytes(dir_.File("Sony_HDR-HC3.jpg"), bytes);
  // Without confirmation the stored checksum stays old, so the change is reported again on the
  // next scan. It is only cleared after the third call confirms it.
  EXPECT_EQ(ChangedPhotos(false), std::vector<std::string>{"Sony_HDR-HC3.jpg"});
  EXPECT_EQ(ChangedPhotos(false), std::vector<std::string>{"Sony_HDR-HC3.jpg"});
  EXPECT_EQ(ChangedPhotos(true), std::vector<std::string>{"Sony_HDR-HC3.jpg"});
  EXPECT_TRUE(ChangedPhotos().empty());
}

TEST_F(CheckerCache, NewPhotoUnconfirmedIsSavedUnknown) {
  CopyPhoto("Kodak_CX7530.jpg", dir_);
  EXPECT_EQ(ChangedPhotos(false), std::vector<std::string>{"Kodak_CX7530.jpg"});
  const std::vector<CacheRecord> records = ReadCache(dir_);
  ASSERT_EQ(records.size(), 5u);
  // The new photo was scanned but never confirmed, so it is saved with checksum -1 while all the
  // others keep real ones.
  for (const CacheRecord& r : records) EXPECT_EQ(r.crc == -1, r.name == "Kodak_CX7530.jpg");
}

TEST_F(CheckerCache, RenamedPhotosKeepTheirChecksum) {
  {
    TJPegChecker checker;
    checker.ScanDirectory(dir_.Path());
    fs::rename(dir_.File("canon-ixus.jpg"), dir_.File("20240101_120000.jpg"));
    // The old path is given with surrounding spaces and in upper case. The entry is still found,
    // so the lookup trims and ignores case.
    checker.RenameEntry(dir_.File(" CANON-IXUS.JPG "), dir_.File("20240101_120000.jpg"));
  }
  const std::vector<CacheRecord> records = ReadCache(dir_);
  ASSERT_EQ(records.size(), 4u);
  // Digits sort before letters, so the renamed photo is first after ReadCache's sort.
  EXPECT_EQ(records[0].name, "20240101_120000.jpg");
  EXPECT_EQ(records[0].crc, ImageCRC::JpegCRC(dir_.File("20240101_120000.jpg")));
  EXPECT_TRUE(ChangedPhotos().empty());
}

TEST_F(CheckerCache, RemovedPhotosAreReportedThenDropped) {
  fs::remove(dir_.File("Olympus_C8080WZ.jpg"));
  {
    TJPegChecker checker;
    // The trailing "/ " is accepted as the same folder.
    checker.ScanDirectory(dir_.Path() + "/ ");
    EXPECT_EQ(checker.GetRemovedFiles(false), std::vector<std::string>{"Olympus_C8080WZ.jpg"});
    // With true the removed entries come back as full paths, and with false as bare names.
    EXPECT_EQ(checker.GetRemovedFiles(true),
              std::vector<std::string>{dir_.File("Olympus_C8080WZ.jpg")});
    EXPECT_EQ(checker.IndexOf("olympus_c8080wz.jpg"), -1);
  }
  // Once the checker is gone, the removed photo's record is no longer in the cache, so the next
  // scan reports nothing removed.
  EXPECT_EQ(ReadCache(dir_).size(), 3u);
  TJPegChecker checker;
  checker.ScanDirectory(dir_.Path());
  EXPECT_TRUE(checker.GetRemovedFiles(false).empty());
}

TEST_F(CheckerCache, SameFolderScannedAgainKeepsItsChecksums) {
  TJPegChecker checker;
  checker.ScanDirectory(dir_.Path());
  const int index = checker.IndexOf("Sony_HDR-HC3.jpg");
  EXPECT_FALSE(checker.IsChanged(index));
  std::string bytes = ReadFileBytes(dir_.File("Sony_HDR-HC3.jpg"));
  bytes[bytes.size() - 50] ^= 0x10;
  WriteFileBytes(dir_.File("Sony_HDR-HC3.jpg"), bytes);
  CopyPhoto("Kodak_CX7530.jpg", dir_);
  // Rescanning the same folder, even written with extra spaces, keeps the checksums in memory. The
  // edited photo is not re-read and the new photo is not indexed.
  checker.ScanDirectory("  " + dir_.Path() + " ");
  EXPECT_FALSE(checker.IsChanged(checker.IndexOf("Sony_HDR-HC3.jpg")));
  EXPECT_EQ(checker.IndexOf("Kodak_CX7530.jpg"), -1);
  // Indices that name no entry, negative or past the end, read as changed.
  EXPECT_TRUE(checker.IsChanged(-1));
  EXPECT_TRUE(checker.IsChanged(99));
}

TEST_F(CheckerCache, ScanningAnotherFolderSavesTheFirst) {
  TempDir other;
  CopyPhoto("Kodak_CX7530.jpg", dir_);
  TJPegChecker checker;
  checker.ScanDirectory(dir_.Path());
  checker.ConfirmOutputs(checker.IndexOf("Kodak_CX7530.jpg"));
  // Switching folders first saves the previous one, including the confirmation of the fifth photo.
  checker.ScanDirectory(other.Path());
  EXPECT_EQ(ReadCache(dir_).size(), 5u);
  EXPECT_EQ(checker.IndexOf("Kodak_CX7530.jpg"), -1);
}

TEST_F(CheckerCache, DamagedCacheRecordsAreDropped) {
  std::string bytes = ReadFileBytes(dir_.File("quillmarsh.cache"));
  std::string crafted(176, '\0');
  // A record naming "../x" with zero size and checksum: it does not appear among the removed
  // files, unlike the over-long record.
  crafted.replace(0, 5, std::string("\x04../x", 5));
  std::string tooLong(176, 'L');
  tooLong[0] = static_cast<char>(200);  // length beyond the field
  bytes += crafted + tooLong + std::string(100, 'p');  // and a partial record
  WriteFileBytes(dir_.File("quillmarsh.cache"), bytes);
  TJPegChecker checker;
  checker.ScanDirectory(dir_.Path());
  // The record whose length byte exceeds the field still comes back, as a 127-character name. The
  // 100-byte partial tail yields nothing, and the four real photos stay unchanged.
  EXPECT_EQ(checker.GetRemovedFiles(false), std::vector<std::string>{std::string(127, 'L')});
  for (const char* photo : kPhotos) EXPECT_FALSE(checker.IsChanged(checker.IndexOf(photo)));
}

TEST_F(CheckerCache, SaveReplacesTheCacheWholeAndALinkAsALink) {
  const std::string saved = ReadFileBytes(dir_.File("quillmarsh.cache"));
  CopyPhoto("Kodak_CX7530.jpg", dir_);
  {
    // The new cache (five records) does not fit: the old one stays whole.
    testsupport::ScopedFileSizeLimit limit(saved.size() + 10);
    // Four records took 704 bytes; five need 880, past the limit of 714. The failed save must
    // leave the old file byte for byte.
    ChangedPhotos();
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("quillmarsh.cache")), saved);

  // A link named like the cache is replaced, never written through; one to a
  // device reads as no cache.
  TempDir outside;
  WriteFileBytes(outside.File("victim"), "keep me");
  fs::remove(dir_.File("quillmarsh.cache"));
  // A link to a device is read as an empty cache, so all five photos count as changed.
  fs::create_symlink("/dev/zero", dir_.File("quillmarsh.cache"));
  EXPECT_EQ(ChangedPhotos().size(), 5u);
  EXPECT_FALSE(fs::is_symlink(dir_.File("quillmarsh.cache")));
  fs::remove(dir_.File("quillmarsh.cache"));
  fs::create_symlink(outside.File("victim"), dir_.File("quillmarsh.cache"));
  ChangedPhotos();
  // The save replaces the link with a regular file and never writes into the file the link pointed
  // to.
  EXPECT_EQ(ReadFileBytes(outside.File("victim")), "keep me");
  EXPECT_FALSE(fs::is_symlink(dir_.File("quillmarsh.cache")));
  EXPECT_EQ(ReadCache(dir_).size(), 5u);
}

// Both caches have a record type of the same name; one program holds both.
TEST(ImageCRCChecker, CheckerAndFtpCacheRecordsLiveInOneProgram) {
  TempDir dir;
  CopyPhoto("canon-ixus.jpg", dir);
  TFTPDirectoryManager published;
  published.ScanLocal(dir.Path());
  ASSERT_EQ(published.Entries().size(), 1u);
  // The publishing side's record holds a whole-file CRC. The checker's record of the same name
  // holds the EXIF-skipping JpegCRC, as the two last checks compare.
  const FTPFileMng::TCheckerField& sent = published.Entries()[0];
  {
    TJPegChecker checker;
    checker.ScanDirectory(dir.Path());
    EXPECT_TRUE(checker.IsChanged(checker.IndexOf(sent.name)));
    checker.ConfirmOutputs(checker.IndexOf(sent.name));
  }
  platform::Folder folder;
  ASSERT_TRUE(folder.OpenFollowingLink(dir.Path()));
  const std::vector<ImageCRC::TCheckerField> cached = ImageCRC::ReadCacheFile(folder, ImageCRC::kCacheName);
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0].name, sent.name);
  EXPECT_EQ(cached[0].crc, ImageCRC::JpegCRC(dir.File(sent.name)));
  EXPECT_EQ(sent.crc, Win32CRC::FileCRC32(dir.File(sent.name)));
}

TEST(ImageCRCChecker, UnwritableOrUnsetFolderSavesNothing) {
  // A checker that never scanned has no folder: saving does nothing, and lookups find nothing.
  TJPegChecker idle;
  idle.SaveCache();
  EXPECT_EQ(idle.IndexOf("x.jpg"), -1);
  EXPECT_TRUE(idle.GetRemovedFiles(true).empty());

  TempDir dir;
  TJPegChecker missing;
  missing.ScanDirectory(dir.File("gone"));
  // Saving for a folder that does not exist must not create it.
  missing.SaveCache();
  EXPECT_FALSE(fs::exists(dir.File("gone")));

  // A blank folder is no folder: nothing lands in the working folder.
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  {
    TJPegChecker blank;
    blank.ScanDirectory("  ");
  }
  fs::current_path(previous);
  EXPECT_FALSE(fs::exists(dir.File("quillmarsh.cache")));
}

}  // namespace
