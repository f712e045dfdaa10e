// Rebuilding segment files: the minimal segment, inserts and deletes in both
// byte orders, where new data goes, and refusal of damaged segments.
#include <gtest/gtest.h>

#include <memory>

#include "metadata/exif.h"
#include "metadata/exifDataBlock.h"
#include "metadata/exifSegment.h"
#include "tests/metadata/ExifBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

using exiftest::Builder;
using exiftest::Ifd;
using testsupport::At;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Reads a 16-bit value in the segment's byte order: bytes 0x12 0x34 give 0x1234 when motorola is
// set and 0x3412 otherwise.
uint32_t U16At(const std::string& b, size_t at, bool motorola) {
  const uint8_t x = uint8_t(b[at]), y = uint8_t(b[at + 1]);
  return motorola ? uint32_t(x << 8 | y) : uint32_t(y << 8 | x);
}

// Builds a 32-bit value from two 16-bit halves. In Motorola order the high half comes first; in
// Intel order it is the second pair. So the Intel bytes 08 00 00 00 give lo = 8 and hi = 0, which
// is 8.
uint32_t U32At(const std::string& b, size_t at, bool motorola) {
  const uint32_t hi = U16At(b, at + (motorola ? 0 : 2), motorola);
  const uint32_t lo = U16At(b, at + (motorola ? 2 : 0), motorola);
  return hi << 16 | lo;
}

// IFD0 with an out-of-line Make, the Exif IFD with an exposure time and a
// comment, and IFD1.
std::string SampleSegment(bool motorola) {
  // The Make text is 17 bytes with its NUL, too long for the 4-byte value field, so it lies out of
  // line. The comment's 20 bytes are the 8-byte character code and "old comment!".
  const Builder b(motorola);
  auto exifIfd = std::make_shared<Ifd>();
  exifIfd->entries = {b.Rational(33434, {{1, 250}}),
                      b.Raw(37510, 7, 20, std::string("ASCII\0\0\0old comment!", 20))};
  auto ifd1 = std::make_shared<Ifd>();
  ifd1->entries = {b.Short(259, {6}), b.Ascii(305, "thumbnail software")};
  Ifd ifd0;
  ifd0.entries = {b.Ascii(271, "Maker of cameras"), b.Pointer(34665, exifIfd)};
  ifd0.next = ifd1;
  return b.Jpeg(ifd0);
}

// Joins values from IFD0, the Exif IFD and IFD1 into one string, so a single comparison shows that
// a rewrite kept all three. The comment is left out because the test changes it.
std::string ReadBack(const std::string& file, TExifReader& reader) {
  EXPECT_TRUE(reader.ReadFromFile(file));
  return reader.GetTagText(exif::kIfd0, 271) + "|" + reader.GetTagText(exif::kExifIfd, 33434) +
         "|" + reader.GetTagText(exif::kIfd1, 305);
}

// Only the tags the EXIF standard requires of a JPEG and the size given:
// no date, no thumbnail IFD, resolutions of 72/1.
TEST(ExifSegment, MinimalSegmentHoldsTheRequiredTagsAndTheSize) {
  TempDir dir;
  const std::string file = dir.File("empty.seg");
  ASSERT_TRUE(exif::WriteEmptyExif(file, 640, 480));
  const std::string bytes = ReadFileBytes(file);
  ASSERT_EQ(bytes.size(), exif::kEmptyExifSize);
  // The TIFF header begins at byte 12, after SOI, the APP1 marker, its 2-byte length (0x00B0 =
  // 176, counting itself) and "Exif\0\0". It is Intel and puts IFD0 at offset 8.
  EXPECT_EQ(bytes.substr(0, 20),
            std::string("\xFF\xD8\xFF\xE1\x00\xB0" "Exif\0\0II*\0\x08\0\0\0", 20));
  // IFD0 has five entries: the four listed rows and the Exif pointer. It therefore ends at 8 + 2 +
  // 5 * 12 + 4 = 74, where the XResolution and YResolution rationals of 72/1 follow in Intel
  // order.
  EXPECT_EQ(bytes.substr(12 + 74, 16), std::string("\x48\0\0\0\x01\0\0\0\x48\0\0\0\x01\0\0\0", 16));
  TExifReader reader;
  ASSERT_TRUE(reader.ReadFromFile(file));
  // Each key is an IFD kind and a decimal tag joined by "x": 0 for IFD0 and 2 for the Exif IFD, as
  // these tags show.
  EXPECT_EQ(reader.StandardRows().keys,
            (std::vector<std::string>{"0x282", "0x283", "0x296", "0x531", "2x36864", "2x40960",
                                      "2x40961", "2x40962", "2x40963"}));
  EXPECT_EQ(reader.GetTagText(exif::kIfd0, 282), "72");
  EXPECT_EQ(reader.GetTagText(exif::kExifIfd, 36864), "2.20");
  EXPECT_EQ(reader.Values().pixelXDimension, 640u);
  EXPECT_EQ(reader.Values().pixelYDimension, 480u);
  EXPECT_EQ(reader.GetPictureDate(), exif::NullDate());
}

TEST(ExifSegment, InsertAndDeleteKeepEveryOtherValueInBothByteOrders) {
  for (const bool motorola : {false, true}) {
    SCOPED_TRACE(motorola ? "MM" : "II");
    TempDir dir;
    const std::string file = dir.File("sample.seg");
    WriteFileBytes(file, SampleSegment(motorola));
    TExifReader reader;
    const std::string before = ReadBack(file, reader);
    // Kept so the shrink after the delete can be measured exactly.
    const uint32_t length = reader.App1Length();

    // The comment goes: its entry and its 20 value bytes.
    ASSERT_TRUE(exif::DeleteTagFromSegment(file, exif::kExifIfd, 37510));
    EXPECT_EQ(ReadBack(file, reader), before);
    // 32 bytes go: the 12-byte entry and its 20 out-of-line value bytes.
    EXPECT_EQ(reader.App1Length(), length - 12 - 20);
    EXPECT_LT(reader.FindTagIndex(exif::kExifIfd, 37510), 0);

    // A comment merged into the Exif IFD and a new GPS IFD.
    TExifDataBlock comment = TExifDataBlock::ForKind(exif::kExifIfd);
    comment.AddString(37510, "new one");
    ASSERT_TRUE(exif::WriteBlockIntoSegment(file, comment));
    TExifDataBlock gps = TExifDataBlock::ForPointerTag(exif::kTagGpsPointer);
    gps.AddString(1, "S");
    // The rationals are numerator and denominator pairs: 10/1, 20/1 and 30500/1000 make 10 + 20/60
    // + 30.5/3600 = 10.341806, negated by the "S" reference.
    gps.AddRationals(2, {10, 1, 20, 1, 30500, 1000});
    gps.AddString(3, "E");
    gps.AddRationals(4, {1, 1, 2, 1, 3, 1});
    ASSERT_TRUE(exif::WriteBlockIntoSegment(file, gps));

    EXPECT_EQ(ReadBack(file, reader), before);
    EXPECT_EQ(reader.Values().userComment, "new one");
    EXPECT_EQ(reader.GetLatitudeText(), "-10.341806");
    // 1 + 2/60 + 3/3600 = 1.034167, kept positive by "E".
    EXPECT_EQ(reader.GetLongitudeText(), "1.034167");
    int damage = -1;
    uint32_t size = 0, offset = 0, entry = 0;
    // damage, size, offset and entry are out-parameters. The expected entry is 34, the TIFF offset
    // of the third IFD0 record: IFD0 starts at 8, has a 2-byte count, and then holds Make (271)
    // and the Exif pointer (34665) ahead of 34853.
    ASSERT_TRUE(exif::FindTagInSegment(file, exif::kIfd0, exif::kTagGpsPointer, damage, size,
                                       offset, entry));
    EXPECT_EQ(damage, exif::kDamageNone);
    // IFD0 stays sorted: the pointer follows the Exif pointer.
    EXPECT_EQ(entry, 8u + 2 + 2 * 12);
  }
}

// Offsets within the TIFF data: IFD0, its entry count and the IFD1 link read after its entries.
// makerNote is the reader's value, and 0 or less means no note.
struct Layout {
  uint32_t ifd0, ifd0Count, ifd1;
  int32_t makerNote;
};

// Reads the layout straight from the exported segment bytes, starting 12 bytes in plus the
// reader's tiffShift. With 10 entries, the IFD1 link is read at ifd0 + 2 + 120.
Layout LayoutOf(const std::string& segment, const TExifReader& reader) {
  const bool motorola = reader.ByteOrder() == exif::kMotorolaOrder;
  const size_t tiff = 12 + size_t(reader.Values().tiffShift);
  const uint32_t ifd0 = U32At(segment, tiff + 4, motorola);
  const uint32_t count = U16At(segment, tiff + ifd0, motorola);
  return {ifd0, count, U32At(segment, tiff + ifd0 + 2 + 12 * count, motorola),
          reader.Values().makerNoteOffset};
}

// A new GPS IFD stands in front of IFD1, which moves behind it with the
// thumbnail, and IFD0 gains its pointer where it stands. Beside a maker
// note nothing moves: IFD0 grows at the end of the TIFF data, the GPS IFD
// behind it, and every byte before stays.
TEST(ExifSegment, NewGpsIfdStandsInFrontOfMovedIfd1) {
  for (const char* name : {"Nikon_D70.jpg", "Canon_PowerShot_S40.jpg"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    testsupport::ScopedHome home;
    const std::string photo = testsupport::CopyPhoto(name, dir);
    const std::string seg = dir.File("seg");
    TExifReader reader;
    ASSERT_TRUE(reader.ReadFromFile(photo));
    ASSERT_FALSE(reader.HasGPS());
    ASSERT_TRUE(reader.ExportExifSegment(seg));
    const std::string old = ReadFileBytes(seg);
    const Layout before = LayoutOf(old, reader);
    // The assertion below pins which photo has a note: the Canon does and the Nikon_D70 does not.
    const bool note = before.makerNote > 0;
    ASSERT_EQ(note, std::string(name) != "Nikon_D70.jpg");

    reader.SetLatitude(1, 2, true, 3);
    reader.SetLongitude(4, 5, true, 6);
    ASSERT_TRUE(reader.SaveChanges());
    ASSERT_TRUE(reader.ExportExifSegment(seg));
    const std::string now = ReadFileBytes(seg);
    const Layout after = LayoutOf(now, reader);
    EXPECT_EQ(after.ifd0Count, before.ifd0Count + 1);
    EXPECT_EQ(after.makerNote, before.makerNote);
    // Count, the version and four entries, link, two coordinates.
    const uint32_t gps = 2 + 5 * 12 + 4 + 2 * 24;
    // Without a note, IFD0 stays put but grows by one 12-byte entry, which shifts everything
    // behind it. The GPS IFD (2 + 60 + 4 + 48 = 114 bytes) lands where IFD1 was plus 12, and IFD1
    // follows it at +126.
    if (!note) {
      EXPECT_EQ(after.ifd0, before.ifd0);
      EXPECT_EQ(uint32_t(reader.Values().gpsOffset), before.ifd1 + 12);
      EXPECT_EQ(after.ifd1, before.ifd1 + 12 + gps);
      // IFD1 and everything after it move as one block, so the tail length is unchanged.
      EXPECT_EQ(now.size() - after.ifd1, old.size() - before.ifd1);
      continue;
    }
    // With a note, IFD0 moves to the old end of the TIFF data rounded up to even: a length of 9001
    // gives 9002. The GPS IFD follows IFD0's count, entries and link.
    const size_t tiff = 12 + size_t(reader.Values().tiffShift);
    const uint32_t end = uint32_t(old.size() - tiff + 1) / 2 * 2;
    EXPECT_EQ(after.ifd0, end);
    EXPECT_EQ(uint32_t(reader.Values().gpsOffset), end + 2 + 12 * after.ifd0Count + 4);
    EXPECT_EQ(after.ifd1, before.ifd1);
    // The GPS IFD is the last thing in the segment.
    EXPECT_EQ(now.size(), tiff + size_t(reader.Values().gpsOffset) + gps);
    // The transplant writes the real pixel size, which this scaled photo
    // does not hold.
    std::string kept = old;
    // The pixel size values are the only old bytes the save changes, so they are copied from the
    // new file before comparing.
    for (const int32_t at : {reader.Values().pixelXPos, reader.Values().pixelYPos})
      kept.replace(size_t(at), 4, now, size_t(at), 4);
    // Comparison starts after the 8-byte TIFF header, whose IFD0 offset does change. Every other
    // old byte, the old IFD0 and the note included, must match.
    EXPECT_TRUE(now.compare(tiff + 8, kept.size() - tiff - 8, kept, tiff + 8) == 0);
  }
}

// Canon and plain Nikon notes are Intel whatever the segment's order, and
// their offsets count from the TIFF header. A delete and an insert in front
// of the note leave it where it stands, its values readable.
TEST(ExifSegment, AnIntelNoteStaysWhereItStandsInEitherSegmentOrder) {
  // For each camera, the make text to write, the reader's kind for its note IFD, and the note tag
  // read back to prove the note still parses.
  const struct {
    const char* make;
    uint8_t kind;
    uint16_t tag;
  } notes[] = {{"Canon", exif::kCanonIfd, 6}, {"NIKON CORPORATION", exif::kNikon2Ifd, 4}};
  for (const bool motorola : {false, true}) {
    for (const auto& n : notes) {
      SCOPED_TRACE(testing::Message() << n.make << (motorola ? " MM" : " II"));
      // The note is always built with the Intel builder, whatever order the segment uses.
      const Builder b(motorola), intel(false);
      Ifd note;
      note.entries = {intel.Ascii(n.tag, "a text out of line")};
      exiftest::Entry makerNote = b.Raw(exif::kTagMakerNote, 7, 0, "");
      // The note is serialized at its own TIFF position, so its out-of-line offset counts from the
      // TIFF header. The declared count comes from a build at position 0.
      makerNote.make = [&](uint32_t at) { return intel.Serialize(note, at); };
      makerNote.count = uint32_t(makerNote.make(0).size());
      auto exifIfd = std::make_shared<Ifd>();
      exifIfd->entries = {makerNote};
      // The software text stands in front of the note.
      Ifd ifd0;
      ifd0.entries = {b.Ascii(271, n.make), b.Ascii(305, "software in front of the note"),
                      b.Pointer(34665, exifIfd)};
      TempDir dir;
      const std::string file = dir.File("note.seg");
      WriteFileBytes(file, b.Jpeg(ifd0));
      TExifReader reader;
      ASSERT_TRUE(reader.ReadFromFile(file));
      ASSERT_EQ(reader.GetTagText(n.kind, n.tag), "a text out of line");
      const int32_t noteAt = reader.Values().makerNoteOffset;

      ASSERT_TRUE(exif::DeleteTagFromSegment(file, exif::kIfd0, 305));
      ASSERT_TRUE(reader.ReadFromFile(file));
      EXPECT_LT(reader.FindTagIndex(exif::kIfd0, 305), 0);
      EXPECT_EQ(reader.GetTagText(n.kind, n.tag), "a text out of line");
      TExifDataBlock description = TExifDataBlock::ForKind(exif::kIfd0);
      description.AddString(270, "a description in front of the note");
      ASSERT_TRUE(exif::WriteBlockIntoSegment(file, description));
      ASSERT_TRUE(reader.ReadFromFile(file));
      EXPECT_EQ(reader.GetTagText(exif::kIfd0, 270), "a description in front of the note");
      EXPECT_EQ(reader.GetTagText(n.kind, n.tag), "a text out of line");
      // The note's offset is unchanged after both the delete and the insert in front of it.
      EXPECT_EQ(reader.Values().makerNoteOffset, noteAt);
    }
  }
}

TEST(ExifSegment, DamagedStandardIfdIsNeverRewritten) {
  const Builder b(false);
  struct Case {
    const char* name;
    exiftest::Entry entry;
  };
  exiftest::Entry outside = b.Ascii(305, "points outside the segment");
  // The forced value sends the text's offset to 60000, far past the end of this small segment.
  outside.forcedValue = 60000;
  const Case cases[] = {{"value outside", outside},
                        {"unknown type", b.Raw(305, 13, 8, std::string(8, 'x'))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.File("bad.seg");
    Ifd ifd0;
    ifd0.entries = {b.Ascii(271, "Maker"), c.entry};
    WriteFileBytes(file, b.Jpeg(ifd0));
    const std::string before = ReadFileBytes(file);
    TExifDataBlock block = TExifDataBlock::ForKind(exif::kIfd0);
    block.AddString(270, "description");
    EXPECT_FALSE(exif::InsertDataBlockInSegment(file, block));
    EXPECT_FALSE(exif::DeleteTagFromSegment(file, exif::kIfd0, 271));
    EXPECT_EQ(ReadFileBytes(file), before);
  }
}

// IFD1 ends with the TIFF data, its link cut off. Beside a maker note its
// entries would be rewritten in place, or moved with their link.
TEST(ExifSegment, IfdCutOffBeforeItsLinkIsNeverRewritten) {
  for (const bool motorola : {false, true}) {
    SCOPED_TRACE(motorola ? "MM" : "II");
    const Builder b(motorola);
    auto exifIfd = std::make_shared<Ifd>();
    // An 8-byte maker note is present so the rewrite has a note to keep in place.
    exifIfd->entries = {b.Raw(exif::kTagMakerNote, 7, 8, std::string(8, '\0'))};
    auto ifd1 = std::make_shared<Ifd>();
    ifd1->entries = {b.Short(259, {6}), b.Short(296, {2})};
    Ifd ifd0;
    ifd0.entries = {b.Pointer(34665, exifIfd)};
    ifd0.next = ifd1;
    const std::string tiff = b.Tiff(ifd0);
    TempDir dir;
    const std::string file = dir.File("cut.seg");
    // The TIFF data is written without its last 4 bytes.
    WriteFileBytes(file, Builder::JpegOfTiff(tiff.substr(0, tiff.size() - 4)));
    const std::string before = ReadFileBytes(file);
    EXPECT_FALSE(exif::DeleteTagFromSegment(file, exif::kIfd1, 259));
    TExifDataBlock block = TExifDataBlock::ForKind(exif::kIfd1);
    block.AddString(305, "software");
    EXPECT_FALSE(exif::WriteBlockIntoSegment(file, block));
    EXPECT_EQ(ReadFileBytes(file), before);
  }
}

TEST(ExifSegment, SegmentOverAnApp1IsRefused) {
  const Builder b(true);
  Ifd ifd0;
  // The 65480-byte description leaves too little room under the 16-bit APP1 length, which is at
  // most 65535, to add a GPS IFD.
  ifd0.entries = {b.Ascii(270, std::string(65480, 'd'))};
  TempDir dir;
  const std::string file = dir.File("full.seg");
  WriteFileBytes(file, b.Jpeg(ifd0));
  const std::string before = ReadFileBytes(file);
  TExifDataBlock block = TExifDataBlock::ForPointerTag(exif::kTagGpsPointer);
  block.AddString(1, "N");
  block.AddRationals(2, {1, 1, 2, 1, 3, 1});
  EXPECT_FALSE(exif::InsertDataBlockInSegment(file, block));
  EXPECT_EQ(ReadFileBytes(file), before);
}

// Damaged segments of real photos: every rewrite ends, leaves a segment
// that reads again or the file as it was, and never touches memory it
// should not (the sanitizers watch).
TEST(ExifSegment, MutatedSegmentsAreRewrittenSafelyOrNotAtAll) {
  TempDir dir;
  // A linear congruential generator with a fixed seed, so every run mutates the same bytes. The
  // shift drops the low bits, whose periods are short.
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (const char* name : {"Canon_40D.jpg", "Nikon_D70.jpg", "Fujifilm_FinePix_E500.jpg",
                           "gps_DSCN0010.jpg", "Olympus_C8080WZ.jpg"}) {
    TExifReader reader;
    ASSERT_TRUE(reader.ReadFromFile(testsupport::PhotoPath(name)));
    const std::string seg = dir.File("seg");
    ASSERT_TRUE(reader.ExportExifSegment(seg));
    const std::string original = ReadFileBytes(seg);
    for (int round = 0; round < 60; ++round) {
      std::string bytes = original;
      // Four bytes change per round, never in the first 20, so SOI, the APP1 header, "Exif" and
      // the TIFF header with its IFD0 offset survive.
      for (int i = 0; i < 4; ++i) bytes[20 + next() % (bytes.size() - 20)] = char(next());
      WriteFileBytes(seg, bytes);
      TExifDataBlock gps = TExifDataBlock::ForPointerTag(exif::kTagGpsPointer);
      gps.AddString(1, "N");
      gps.AddRationals(2, {1, 1, 2, 1, 3, 1});
      const bool inserted = exif::WriteBlockIntoSegment(seg, gps);
      const bool deleted = exif::DeleteTagFromSegment(seg, exif::kIfd0, 271);
      TExifReader again;
      // Either call may succeed on its own. If either wrote, the segment must read again; if
      // neither did, the bytes must be exactly as mutated.
      if (inserted || deleted) {
        EXPECT_TRUE(again.ReadFromFile(seg));
      } else {
        EXPECT_EQ(ReadFileBytes(seg), bytes);
      }
    }
  }
}

// Seconds of latitude and altitude in metres, with the rationals each should be stored as.
struct RationalCase {
  double seconds, metres;
  uint32_t secNum, secDen, altNum, altDen;
};

TEST(ExifSegment, GpsRationalsAreWholeWhereTheyCanBe) {
  // Whole seconds are stored over 1 and others over 1000, and whole metres over 1 and others over
  // 100. So 12.5 s becomes 12500/1000 and 245.37 m becomes 24537/100. Halves round to even: 62.5
  // thousandths becomes 62 and 187.5 becomes 188.
  const RationalCase cases[] = {{12.5, 245.0, 12500, 1000, 245, 1},
                                {30.0, 245.37, 30, 1, 24537, 100},
                                // Halves go to the even neighbour.
                                {0.0625, 0.0, 62, 1000, 0, 1},
                                {0.1875, 0.01, 188, 1000, 1, 100}};
  for (const RationalCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    TempDir dir;
    testsupport::ScopedHome home;
    const std::string photo = testsupport::CopyPhoto("gps_DSCN0010.jpg", dir);
    TExifReader reader;
    ASSERT_TRUE(reader.ReadFromFile(photo));
    reader.SetLatitude(50, 4, true, c.seconds);
    reader.SetAltitude(c.metres);
    ASSERT_TRUE(reader.SaveChanges());
    const std::string bytes = ReadFileBytes(photo);
    const bool motorola = !reader.IsIntelOrder();
    const size_t lat = size_t(reader.Values().latitudePos), alt = size_t(reader.Values().altitudePos);
    // Seconds are the third rational of the latitude, 2 * 8 = 16 bytes in, with the denominator 4
    // bytes later.
    EXPECT_EQ(U32At(bytes, lat + 16, motorola), c.secNum);
    EXPECT_EQ(U32At(bytes, lat + 20, motorola), c.secDen);
    EXPECT_EQ(U32At(bytes, alt, motorola), c.altNum);
    EXPECT_EQ(U32At(bytes, alt + 4, motorola), c.altDen);
  }
}

}  // namespace
