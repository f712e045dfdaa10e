// The pages' text rules: escaping and URL paths, a page written into its
// character set and kept when only its date differs, the comment's line
// breaks, the film strip's ends and places, and the EXIF page's rows.
#include "gallery/generate/GalleryPages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "gallery/generate/GalleryLayout.h"
#include "gallery/generate/HtmlText.h"
#include "gallery/generate/PageFile.h"
#include "metadata/exif.h"
#include "tests/gallery/GalleryTestFiles.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using PageFile::TWriteResult;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Appends a newline after every line, the last one too, so the joined strip ends in "\n" and the
// check for "\n</body></html>\n" can match.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// CR LF and tab pass through Escape unchanged, while NUL, BEL and PageFile::kDateMark each become
// one "&#65533;", so escaped text never carries the date mark.
TEST(HtmlText, EscapesMarkupAndEncodesUrlPaths) {
  const struct {
    std::string text, escaped;
  } escapes[] = {
      {"a & b < c > d", "a &amp; b &lt; c &gt; d"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"řádek\r\nřádek\tkonec", "řádek\r\nřádek\tkonec"},
      {std::string("nul\0bell\x07", 9) + PageFile::kDateMark, "nul&#65533;bell&#65533;&#65533;"},
  };
  for (const auto& e : escapes) EXPECT_EQ(HtmlText::Escape(e.text), e.escaped) << e.text;
  // UrlPath percent-encodes space, '#', '%', '?', '&', '"' and each UTF-8 byte in upper-case hex,
  // for example "ž" (bytes C5 BE) becomes "%C5%BE", and it leaves '/' and '.' as they are.
  const struct {
    const char* name;
    const char* url;
  } urls[] = {
      {"img_0001.jpg", "img_0001.jpg"},
      {"a #1.jpg", "a%20%231.jpg"},
      {"100%?.htm", "100%25%3F.htm"},
      {"žluť.htm", "%C5%BElu%C5%A5.htm"},
      {"../th/th_a&b\".jpg", "../th/th_a%26b%22.jpg"},
  };
  for (const auto& u : urls) EXPECT_EQ(HtmlText::UrlPath(u.name), u.url) << u.name;
}

TEST(PageFile, WritesTheDeclaredCharacterSetAndKeepsAPageThatDiffersOnlyInItsDate) {
  testsupport::TempDir dir;
  TGalleryFiles files = gallerytest::OpenGallery(dir.Path());
  const std::string target = dir.File("800x600/page.htm");
  // Fixes the subfolder and name, so each call differs only in page text, character set and date.
  const auto write = [&files](const std::string& page, const char* charset, const char* date) {
    return PageFile::Write(files, "800x600", "page.htm", page, charset, date);
  };
  // PageFile::Write puts the date argument where kDateMark stands, and the CR LF ending stays as
  // written.
  const std::string page = std::string("<p>Šťáva ż</p>Generated ") + PageFile::kDateMark + " by\r\n";
  // windows-1250 and ISO-8859-2 give Š and ť different single bytes but the same bytes for á and
  // ż. ISO-8859-1 has no Š, ť or ż, so those come out as decimal references.
  ASSERT_EQ(write(page, "windows-1250", "01.02.2003"), TWriteResult::kWritten);
  EXPECT_EQ(ReadFileBytes(target), "<p>\x8A\x9D\xE1va \xBF</p>Generated 01.02.2003 by\r\n");
  ASSERT_EQ(write(page, "ISO-8859-2", "01.02.2003"), TWriteResult::kWritten);
  EXPECT_EQ(ReadFileBytes(target), "<p>\xA9\xBB\xE1va \xBF</p>Generated 01.02.2003 by\r\n");
  ASSERT_EQ(write(page, "ISO-8859-1", "01.02.2003"), TWriteResult::kWritten);
  EXPECT_EQ(ReadFileBytes(target), "<p>&#352;&#357;\xE1va &#380;</p>Generated 01.02.2003 by\r\n");

  // The next run finds the page as this one left it.
  ASSERT_TRUE(files.Finish());
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(target, old);
  // Reopening the gallery stands for the next run, which sees the state that Finish saved.
  files = gallerytest::OpenGallery(dir.Path());
  EXPECT_EQ(write(page, "ISO-8859-1", "01.02.2003"), TWriteResult::kKept);
  EXPECT_EQ(write(page, "ISO-8859-1", "24.12.2030"), TWriteResult::kKept);
  EXPECT_EQ(fs::last_write_time(target), old);
  EXPECT_TRUE(Contains(ReadFileBytes(target), "01.02.2003"));
  // Any other difference writes the page again, with the new date.
  EXPECT_EQ(write(page + "x", "ISO-8859-1", "24.12.2030"), TWriteResult::kWritten);
  EXPECT_TRUE(Contains(ReadFileBytes(target), "24.12.2030"));
  // An unknown character set fails instead of writing the page.
  EXPECT_EQ(write(page, "no-such-set", "x"), TWriteResult::kFailed);
}

TEST(GalleryPages, LineBreaksAndDisplayBoxes) {
  using GalleryPages::ConvertLineBreaks;
  const std::string text = "one\r\ntwo\r\n\r\nthree";
  EXPECT_EQ(ConvertLineBreaks(text, GalleryPages::kBreaksToHtml), "one<br>two<br><br>three");
  // Each CR LF becomes a single NUL: 3 + 1 + 3 + 2 + 5 = 14 characters. The length argument is
  // needed because the literal holds NULs.
  const std::string marked = ConvertLineBreaks(text, GalleryPages::kBreaksToMarker);
  EXPECT_EQ(marked, std::string("one\0two\0\0three", 14));
  // The marker form converts back to the original CR LF text.
  EXPECT_EQ(ConvertLineBreaks(marked, GalleryPages::kMarkerToBreaks), text);
  EXPECT_EQ(GalleryPages::CharSetOf(0), "ISO-8859-1");
  EXPECT_EQ(GalleryPages::CharSetOf(-1), "windows-1250");
}

// A site photo is shown with its own shape: at its size on the 1024 pages,
// scaled into 533 x 400 on the 800 pages, never beyond its own size.
TEST(GalleryPages, PhotosAreShownWithTheirOwnShapeWithinThePageBox) {
  struct Case {
    int width, height;
    int width800, height800;
  };
  // The 800 pages scale by the tighter of 533/width and 400/height. For example, 566 x 377 gives
  // 377 × 533 / 566 ≈ 355, and 319 x 425 gives 319 × 400 / 425 ≈ 300. A photo of 200 x 150 is
  // never enlarged.
  const Case cases[] = {
      {566, 425, 533, 400},  // 4:3
      {566, 377, 533, 355},  // 3:2
      {566, 318, 533, 299},  // 16:9
      {566, 189, 533, 178},  // a panorama
      {425, 425, 400, 400},  // 1:1
      {319, 425, 300, 400},  // 3:4
      {283, 425, 266, 400},  // 2:3
      {200, 150, 200, 150},  // a small photo
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // DisplaySize changes width and height in place, so they are reset before each screen.
    int width = c.width, height = c.height;
    GalleryPages::DisplaySize(GalleryPages::ScreenOf(800), width, height);
    EXPECT_EQ(width, c.width800);
    EXPECT_EQ(height, c.height800);
    width = c.width, height = c.height;
    // On the 1024 screen every case keeps its own size.
    GalleryPages::DisplaySize(GalleryPages::ScreenOf(1024), width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(GalleryPages, FilmStripEndsPlacesAndAltTexts) {
  GalleryPages::TPageState state;
  state.Title = "<Title>";
  state.CharSet = "ISO-8859-2";
  const std::vector<std::string> names = {"a #1.jpg", "b.jpg"};
  const std::vector<std::string> comments = {
      GalleryPages::ConvertLineBreaks("line 1\r\n<i>\"2\"</i>", GalleryPages::kBreaksToMarker),
      std::string(1, GalleryPages::kMarker)};
  state.PageCounter[1] = 1;
  std::string page = Join(GalleryPages::FilmStripLines(state, 1024, names, comments, false));
  EXPECT_TRUE(Contains(page, "<html><head><title>&lt;Title&gt;</title>\n"));
  EXPECT_TRUE(Contains(page, "\n</center><center>\n\n<img src=\"../ico/bkgr.gif\" border=0 width=\"20\" height=\"20\">\n"));
  EXPECT_TRUE(Contains(page, "<a href=\"a%20%231.htm\" target=\"main\"><img src=\"../th/th_a%20%231.jpg\" "
                             "border=0 height=\"75\" width=\"100\" alt=\"line 1\r\n&lt;i&gt;&quot;2&quot;&lt;/i&gt;\"></a>\n"));
  EXPECT_TRUE(Contains(page, "<img src=\"../th/th_b.jpg\" border=0 height=\"75\" width=\"100\" ></a>\n"));
  // Fewer names than the nine places: seven blanks, and no right arrow.
  size_t blanks = 0;
  // The search starts one past each match, so every blank is counted once. At 1024 there are nine
  // places, and two names leave seven blanks.
  for (size_t at = page.find("bkgr.gif\" border=0 height=\"75\""); at != std::string::npos;
       at = page.find("bkgr.gif\" border=0 height=\"75\"", at + 1))
    ++blanks;
  EXPECT_EQ(blanks, 7u);
  EXPECT_FALSE(Contains(page, "right.gif"));

  // A full middle page has both arrows.
  state.PageCounter[0] = 2;
  // Seven names fill a strip at 800.
  const std::vector<std::string> seven(7, "c.jpg"), none(7, std::string(1, GalleryPages::kMarker));
  page = Join(GalleryPages::FilmStripLines(state, 800, seven, none, false));
  EXPECT_TRUE(Contains(page, "<a href=\"page0001.htm\">\n<img src=\"../ico/left.gif\" alt=\"\" border=0 width=\"20\" height=\"20\"></a>\n"));
  EXPECT_TRUE(Contains(page, "<a href=\"page0003.htm\"><img src=\"../ico/right.gif\""));
  EXPECT_TRUE(Contains(page, "\n</body></html>\n"));
}

// The summary shows the reader's texts: the ISO speed as a number, the
// whole flash field, and the UNICODE comment of a Motorola-order photo as
// other programs wrote it.
TEST(GalleryPages, PhotoPageShowsTheCameraValuesAndTheCommentAsWritten) {
  testsupport::TempDir dir;
  const std::string photo = testsupport::CopyPhoto("Fujifilm_FinePix_E500.jpg", dir);
  // exiftool writes the comment and the numeric Flash value 25. With -q, empty output means it
  // succeeded.
  ASSERT_EQ(testsupport::CommandOutput("exiftool -q -overwrite_original '-UserComment=Dovolená u moře' "
                                       "-Flash#=25 '" + photo + "'"),
            "");
  TExifReader reader;
  ASSERT_TRUE(reader.ReadFromFile(photo));
  TGalleryFiles files = gallerytest::OpenGallery(dir.File("web"));
  GalleryPages::TPageState state;
  state.CharSet = "ISO-8859-2";
  state.Reader = &reader;
  state.Files = &files;
  std::string failed;
  ASSERT_TRUE(GalleryPages::WritePhotoPages(state, "dscf0001.jpg", 566, 425, failed)) << failed;
  // Builds the exact label and value cells, with their CR LF layout, as the photo page writes
  // them.
  const auto row = [](const std::string& label, const std::string& value) {
    return "<td><font face=\"Verdana\"><font size=-3>" + label + "</font></font></td>\r\n\r\n"
           "<td><font face=\"Verdana\"><font size=-3>" + value + "</font></font></td>\r\n";
  };
  for (const int size : {800, 1024}) {
    SCOPED_TRACE(size);
    const std::string text = ReadFileBytes(dir.File(size == 800 ? "web/800x600/dscf0001.htm" : "web/1024x768/dscf0001.htm"));
    EXPECT_TRUE(Contains(text, row("ISO", "100"))) << text;
    EXPECT_TRUE(Contains(text, row("Flash", "flash fired, auto mode")));
    EXPECT_FALSE(Contains(text, "apex"));
    // The smaller page shows the comment, in the page's character set.
    if (size == 800) {
      // In ISO-8859-2, á is E1 and ř is F8. The literal is split so that the hex escape does not
      // take in the following "e".
      EXPECT_TRUE(Contains(text, "Dovolen\xE1 u mo\xF8" "e<br>"));
    }
  }
}

TEST(GalleryPages, ExifPageListsNamedTagsOnly) {
  testsupport::TempDir dir;
  // A photo with tags of no name ("0x..." rows).
  TExifReader reader;
  // The loop stops at the first photo that has a tag named "0x...", so the reader stays loaded
  // with that photo for the pages below.
  bool unnamed = false;
  for (const char* photo : {"Canon_40D.jpg", "Nikon_D70.jpg", "Pentax_K10D.jpg", "Panasonic_DMC-FZ30.jpg",
                            "Sony_HDR-HC3.jpg", "Olympus_C8080WZ.jpg", "Samsung_Digimax_i50_MP3.jpg"}) {
    ASSERT_TRUE(reader.ReadFromFile(testsupport::PhotoPath(photo)));
    for (const TExifRows* rows : {&reader.StandardRows(), &reader.MakerRows()})
      for (const std::string& name : rows->names) unnamed = unnamed || name.rfind("0x", 0) == 0;
    if (unnamed) break;
  }
  ASSERT_TRUE(unnamed);
  TGalleryFiles files = gallerytest::OpenGallery(dir.Path());
  GalleryPages::TPageState state;
  state.CharSet = "windows-1250";
  state.Reader = &reader;
  state.Files = &files;
  // The EXIF page is named "exif_" plus the photo's stem plus ".htm", and it lives in the exif
  // folder.
  ASSERT_EQ(GalleryPages::ExifPageOf(state, "img_1.jpg"), "exif_img_1.htm");
  std::string failed;
  ASSERT_TRUE(GalleryPages::WritePhotoPages(state, "img_1.jpg", 566, 425, failed)) << failed;
  const std::string text = ReadFileBytes(dir.File("exif/exif_img_1.htm"));
  EXPECT_TRUE(Contains(ReadFileBytes(dir.File("800x600/img_1.htm")),
                       "<a href=\"../exif/exif_img_1.htm\" target=\"exifinfo\">EXIF Detail</a>"));
  EXPECT_TRUE(Contains(text, "<font face=\"Verdana\"><font size=-3>Manufacturer of Digicam</font></font></small><br>\r\n"));
  EXPECT_TRUE(Contains(text, "Camera-specified information"));
  // No row label starts with "0x", so unnamed tags are left out.
  EXPECT_FALSE(Contains(text, "size=-3>0x"));

  state.ExifPages = false;
  EXPECT_EQ(GalleryPages::ExifPageOf(state, "img_2.jpg"), "");
  ASSERT_TRUE(GalleryPages::WritePhotoPages(state, "img_2.jpg", 566, 425, failed)) << failed;
  state.ExifPages = true;
  TExifReader empty;
  state.Reader = &empty;
  EXPECT_EQ(GalleryPages::ExifPageOf(state, "img_3.jpg"), "");
  ASSERT_TRUE(GalleryPages::WritePhotoPages(state, "img_3.jpg", 566, 425, failed)) << failed;
  EXPECT_FALSE(fs::exists(dir.File("exif/exif_img_2.htm")) || fs::exists(dir.File("exif/exif_img_3.htm")));
  EXPECT_FALSE(Contains(ReadFileBytes(dir.File("800x600/img_3.htm")), "EXIF Detail"));
}

}  // namespace
