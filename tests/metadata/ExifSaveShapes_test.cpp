// A comment and then a GPS position saved into photos of unusual shapes,
// each checked by exiftool: the save is not refused, exiftool finds no new
// warning, every maker-note value reads as before, and what the shape is
// about comes through whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "metadata/exif.h"
#include "tests/metadata/ExifBuilder.h"
#include "tests/metadata/ExifWriteSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using exiftest::Builder;
using exiftest::Entry;
using exiftest::Ifd;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// The image of a small test photo: its bytes behind the SOI and the
// application segments.
std::string ImageBody() {
  const std::string photo = ReadFileBytes(testsupport::PhotoPath("Fujifilm_FinePix_E500.jpg"));
  size_t at = 2;
  while (at + 4 <= photo.size() && uint8_t(photo[at]) == 0xFF &&
         (uint8_t(photo[at + 1]) >> 4 == 0xE || uint8_t(photo[at + 1]) == 0xFE))
    at += 2 + (size_t(uint8_t(photo[at + 2])) << 8 | uint8_t(photo[at + 3]));
  return photo.substr(at);
}

// A whole small JPEG, to serve as a thumbnail.
std::string SmallJpeg() { return std::string("\xFF\xD8", 2) + ImageBody(); }

// A photo of the image behind an EXIF segment of this TIFF data.
std::string PhotoOfTiff(const std::string& tiff) {
  const std::string head = Builder::JpegOfTiff(tiff);
  return head.substr(0, head.size() - 2) + ImageBody();
}

// The TIFF data of ifd0 followed by extra bytes; fill makes the extra
// bytes once it knows where they start.
std::string TiffWithTail(const Builder& b, Ifd& ifd0,
                         const std::function<std::string(uint32_t at)>& fill) {
  const uint32_t at = uint32_t(b.Tiff(ifd0).size() + 1) / 2 * 2;
  const std::string tail = fill(at);
  std::string tiff = b.Tiff(ifd0);
  tiff.resize(at, '\0');
  return tiff + tail;
}

std::shared_ptr<Ifd> ExifIfdWith(const Builder& b, std::vector<Entry> more) {
  auto exifIfd = std::make_shared<Ifd>();
  exifIfd->entries = {b.Raw(36864, 7, 4, "0220"), b.Ascii(36867, "1998:01:01 00:00:00")};
  exifIfd->entries.insert(exifIfd->entries.end(), more.begin(), more.end());
  return exifIfd;
}

// A camera whose note holds offsets counted from the TIFF header, the
// note's own file position among them: nothing of it may move.
std::string AbsoluteNotePhoto() {
  const Builder b(false);
  Entry note = b.Raw(37500, 7, 0, "");
  note.make = [b](uint32_t at) {
    Ifd ifd;
    ifd.entries = {b.Long(0x00FF, {at + 12}),
                   b.Raw(0x0100, 7, uint32_t(SmallJpeg().size()), SmallJpeg()),
                   b.Long(0x0200, {2, 7, 0}),
                   b.Short(0x0201, {0x0104}),
                   b.Rational(0x0204, {{3, 2}}),
                   b.Ascii(0x0207, "SANYO V1.02"),
                   b.Raw(0x0209, 7, 16, "camera 0123456-7")};
    return std::string("SANYO\0\1\0", 8) + b.Serialize(ifd, at + 8);
  };
  note.count = uint32_t(note.make(0).size());
  auto ifd1 = std::make_shared<Ifd>();
  ifd1->entries = {b.Short(259, {6}), b.Long(513, {0}),
                   b.Long(514, {uint32_t(SmallJpeg().size())})};
  Ifd ifd0;
  ifd0.entries = {b.Ascii(271, "SANYO Electric Co.,Ltd."), b.Ascii(272, "VPC-G250"),
                  b.Ascii(306, "1998:01:01 00:00:00"), b.Pointer(34665, ExifIfdWith(b, {note}))};
  ifd0.next = ifd1;
  return PhotoOfTiff(TiffWithTail(b, ifd0, [&](uint32_t at) {
    ifd1->entries[1].forcedValue = at;
    return SmallJpeg();
  }));
}

// An old Motorola camera that stores the offsets of its IFD1 as SHORTs:
// the JPEG thumbnail's, or those of an uncompressed strip.
std::string ShortOffsetsPhoto(bool strip) {
  const Builder b(true);
  const std::string stripBytes(4 * 2 * 3, '\x5A');
  const std::string data = strip ? stripBytes : SmallJpeg();
  auto ifd1 = std::make_shared<Ifd>();
  if (strip)
    ifd1->entries = {b.Short(256, {4}), b.Short(257, {2}), b.Short(259, {1}), b.Short(262, {2}),
                     b.Short(273, {0}), b.Short(277, {3}), b.Short(278, {2}),
                     b.Short(279, {uint16_t(data.size())})};
  else
    ifd1->entries = {b.Short(259, {6}), b.Short(513, {0}), b.Short(514, {uint16_t(data.size())})};
  Ifd ifd0;
  ifd0.entries = {b.Ascii(271, "EASTMAN KODAK COMPANY"), b.Ascii(272, "KODAK DC210 ZOOM"),
                  b.Pointer(34665, ExifIfdWith(b, {}))};
  ifd0.next = ifd1;
  return PhotoOfTiff(TiffWithTail(b, ifd0, [&](uint32_t at) {
    // A Motorola SHORT fills the first half of the value field.
    ifd1->entries[strip ? 4 : 1].forcedValue = int64_t(at) << 16;
    return data;
  }));
}

// IFD0 holds a GPS pointer of 0: no GPS IFD.
std::string ZeroGpsPointerPhoto() {
  const Builder b(false);
  Ifd ifd0;
  ifd0.entries = {b.Ascii(271, "Phone"), b.Pointer(34665, ExifIfdWith(b, {})), b.Long(34853, {0})};
  return PhotoOfTiff(b.Tiff(ifd0));
}

// A Nikon note whose preview IFD pointer leads out of the note: into free
// space behind everything else, or past the segment's end.
std::string StrayPointerPhoto(bool pastTheEnd) {
  const Builder b(true);
  auto ifd1 = std::make_shared<Ifd>();
  ifd1->entries = {b.Short(259, {6}), b.Long(513, {0}),
                   b.Long(514, {uint32_t(SmallJpeg().size())})};
  uint32_t freeSpace = 0;
  Entry note = b.Raw(37500, 7, 0, "");
  note.make = [b, &freeSpace](uint32_t at) {
    const uint32_t inner = at + 10;
    Ifd ifd;
    ifd.entries = {b.Raw(0x0001, 7, 4, "0210"), b.Ascii(0x0004, "FINE  "),
                   b.Long(0x0011, {freeSpace - inner})};
    const std::string tiff = std::string("MM\0*", 4) + b.U32(8) + b.Serialize(ifd, 8);
    return std::string("Nikon\0\x02\x10\0\0", 10) + tiff;
  };
  note.count = uint32_t(note.make(0).size());
  Ifd ifd0;
  ifd0.entries = {b.Ascii(271, "NIKON CORPORATION"), b.Ascii(272, "NIKON D70"),
                  b.Pointer(34665, ExifIfdWith(b, {note}))};
  ifd0.next = ifd1;
  const auto fill = [&](uint32_t at) {
    ifd1->entries[1].forcedValue = at;
    freeSpace = at + uint32_t(SmallJpeg().size()) + (pastTheEnd ? 64 : 0);
    return SmallJpeg() + std::string(pastTheEnd ? 0 : 64, '\0');
  };
  TiffWithTail(b, ifd0, fill);  // places the free space
  return PhotoOfTiff(TiffWithTail(b, ifd0, fill));
}

std::string NoExifPhoto() { return std::string("\xFF\xD8", 2) + ImageBody(); }

// A binary value as exiftool extracts it.
std::string BinaryValue(const std::string& tag, const std::string& photo) {
  return testsupport::CommandOutput("exiftool -q -q -b -" + tag + " '" + photo + "'");
}

struct ShapeCase {
  const char* name;
  std::function<std::string()> make;
  // What the shape is about, checked after each save.
  std::function<void(const std::string& photo, TExifReader& reader)> check;
};

// The IFD entry records of a tag.
std::vector<TExifEntryRecord> EntriesOf(TExifReader& reader, uint8_t kind, uint16_t tag) {
  std::vector<TExifEntryRecord> found;
  TExifEntryRecord r;
  for (int32_t i = 0; i < reader.Records().Count(); ++i) {
    reader.Records().GetItem(i, &r);
    if (r.recordType == kRecordEntry && r.kind == kind && r.tag == tag) found.push_back(r);
  }
  return found;
}

const ShapeCase kShapes[] = {
    {"absolute maker-note offsets", AbsoluteNotePhoto,
     [](const std::string& photo, TExifReader&) {
       EXPECT_TRUE(BinaryValue("SanyoThumbnail", photo) == SmallJpeg());
       EXPECT_TRUE(BinaryValue("ThumbnailImage", photo) == SmallJpeg());
     }},
    {"SHORT thumbnail offsets", [] { return ShortOffsetsPhoto(false); },
     [](const std::string& photo, TExifReader& reader) {
       EXPECT_TRUE(BinaryValue("ThumbnailImage", photo) == SmallJpeg());
       const auto offset = EntriesOf(reader, exif::kIfd1, 513);
       ASSERT_EQ(offset.size(), 1u);
       EXPECT_EQ(offset[0].type, exif::kTypeShort);
     }},
    {"SHORT strip offsets", [] { return ShortOffsetsPhoto(true); },
     [](const std::string& photo, TExifReader& reader) {
       const auto offset = EntriesOf(reader, exif::kIfd1, 273);
       ASSERT_EQ(offset.size(), 1u);
       EXPECT_EQ(offset[0].type, exif::kTypeShort);
       const size_t at = 12 + size_t(offset[0].value >> 16);  // the Motorola SHORT
       EXPECT_EQ(ReadFileBytes(photo).substr(at, 24), std::string(24, '\x5A'));
     }},
    {"GPS pointer of 0", ZeroGpsPointerPhoto,
     [](const std::string&, TExifReader& reader) {
       EXPECT_EQ(EntriesOf(reader, exif::kIfd0, exif::kTagGpsPointer).size(), 1u);
     }},
    {"stray pointer into free space", [] { return StrayPointerPhoto(false); }, {}},
    {"stray pointer past the segment's end", [] { return StrayPointerPhoto(true); }, {}},
    // Only what was given and what the EXIF standard requires, the real
    // pixel size (59 x 100) among it; no date, no IFD1.
    {"no EXIF", NoExifPhoto,
     [](const std::string& photo, TExifReader&) {
       EXPECT_EQ(testsupport::CommandOutput("exiftool -q -q -a -n -s -s -G1 -IFD0:all -ExifIFD:all "
                                            "-IFD1:all '" + photo + "'"),
                 "[IFD0] XResolution: 72\n"
                 "[IFD0] YResolution: 72\n"
                 "[IFD0] ResolutionUnit: 2\n"
                 "[IFD0] YCbCrPositioning: 1\n"
                 "[ExifIFD] ExifVersion: 0220\n"
                 "[ExifIFD] ComponentsConfiguration: 1 2 3 0\n"
                 "[ExifIFD] UserComment: Saved words\n"
                 "[ExifIFD] FlashpixVersion: 0100\n"
                 "[ExifIFD] ColorSpace: 65535\n"
                 "[ExifIFD] ExifImageWidth: 59\n"
                 "[ExifIFD] ExifImageHeight: 100\n");
       EXPECT_EQ(exifwrite::ValidationWarnings(photo), std::set<std::string>{});
     }},
};

void SaveCommentThenGps(const ShapeCase& c) {
  testsupport::ScopedHome home;
  testsupport::TempDir dir;
  const std::string photo = dir.File("photo.jpg");
  WriteFileBytes(photo, c.make());
  const std::set<std::string> warnings = exifwrite::ValidationWarnings(photo);
  const std::string notes = exifwrite::MakerNoteValues(photo);

  TExifReader reader;
  reader.ReadFromFile(photo);
  reader.SetUserComment("Saved words");
  ASSERT_TRUE(reader.SaveChanges());
  EXPECT_EQ(reader.Values().userComment, "Saved words");
  // The EXIF standard pads the character code with NULs.
  EXPECT_EQ(ReadFileBytes(photo).substr(size_t(reader.Values().userCommentPos), 20),
            std::string("ASCII\0\0\0Saved words\0", 20));
  EXPECT_EQ(exifwrite::NewWarnings(warnings, photo), std::set<std::string>{});
  EXPECT_EQ(exifwrite::MakerNoteValues(photo), notes);
  if (c.check) c.check(photo, reader);

  reader.SetLatitude(49, 12, true, 12.5);
  reader.SetLongitude(16, 35, true, 30);
  ASSERT_TRUE(reader.SaveChanges());
  EXPECT_EQ(reader.GetLatitudeText(), "49.203472");
  EXPECT_EQ(reader.Values().userComment, "Saved words");
  EXPECT_EQ(exifwrite::NewWarnings(warnings, photo), std::set<std::string>{});
  EXPECT_EQ(exifwrite::MakerNoteValues(photo), notes);
  if (c.check) c.check(photo, reader);
}

TEST(ExifSaveShapes, CommentAndGpsLeaveEverythingElseAsItWas) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    SaveCommentThenGps(c);
  }
}

}  // namespace
