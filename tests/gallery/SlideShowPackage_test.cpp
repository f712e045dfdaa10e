// Slide-show packages: the two records, writing projects into a package and
// reading it back, self-running shows, damaged packages, the work folder and
// the player the program carries.
#include "gallery/slideshow/SlideShowPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "gallery/slideshow/FListFile.h"
#include "gallery/slideshow/SlideShowExe.h"
#include "gallery/slideshow/SlideShowRecords.h"
#include "gallery/slideshow/SlideShowWorkDir.h"
#include "metadata/exif.h"
#include "platform/Environment.h"
#include "platform/Process.h"
#include "platform/jpeg/JpegReader.h"
#include "platform/jpeg/JpegWriter.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::CopyPhoto;
using testsupport::ReadFileBytes;
using testsupport::ScopedHome;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// A plain photo without EXIF, of one colour.
std::string WritePhoto(const TempDir& dir, const std::string& name, int width, int height) {
  platform::Bitmap picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 90);
  EXPECT_TRUE(platform::WriteJpegFile(picture, dir.File(name), 90));
  return dir.File(name);
}

std::pair<int, int> SizeOf(const std::string& jpeg) {
  platform::JpegReader reader;
  if (!reader.OpenFile(jpeg)) return {0, 0};
  return {reader.Width(), reader.Height()};
}

// The names of a container's entries in order.
std::vector<std::string> EntryNames(const std::string& path) {
  TFListFile container;
  EXPECT_TRUE(container.OpenRead(path));
  std::vector<std::string> names;
  for (int i = 0; i < container.EntryCount(); ++i) names.push_back(container.EntryName(i));
  return names;
}

TSlideShowSource Project(int index, const std::string& title, std::vector<std::string> photos) {
  TSlideShowSource source;
  source.Project.Index = index;
  source.Project.Title = title;
  source.Photos = std::move(photos);
  return source;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string RunProgram(const std::string& program) {
  return testsupport::CommandOutput("'" + program + "'");
}

// A program carrying the test player as "reelwright" in its own container.
std::string ProgramCarryingPlayer(const TempDir& dir) {
  fs::create_directories(dir.File("bin"));
  fs::create_directories(dir.File("parts"));
  fs::copy_file(QUILLMARSH_TEST_PLAYER, dir.File("parts/reelwright"));
  {
    TFListFile container;
    container.OpenWrite(dir.File("parts/player.ssp"));
    container.AddFile(dir.File("parts/reelwright"));
  }
  EXPECT_TRUE(FListFile::MakeExecutable(QUILLMARSH_TEST_PLAYER, dir.File("parts/player.ssp"),
                                        dir.File("bin/program")));
  return dir.File("bin/program");
}

TEST(SlideShowRecords, LayoutOfBothRecords) {
  TSlideShowProject project;
  project.Index = -2;
  project.Count = 3;
  // 79 ASCII bytes plus the two-byte á make 81, one more than the title field holds, so the
  // encoder has to drop the whole character rather than keep half of it.
  project.Title = std::string(79, 't') + "\xC3\xA1";  // á would end at byte 81
  const auto p = project.Encode();
  // The first nine bytes are Index (-2) and Count (3) as four-byte little-endian integers, then
  // the title's length byte, which is 79 because the á was dropped.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data()), 9),
            std::string("\xFE\xFF\xFF\xFF\x03\x00\x00\x00\x4F", 9));
  // Everything after the 79 title bytes is zero padding, from offset 88 to the end of the 345-byte
  // record: 257 bytes.
  EXPECT_EQ(std::count(p.begin() + 8 + 1 + 79, p.end(), 0), 345 - 88);
  const TSlideShowProject back = TSlideShowProject::Decode(p);
  EXPECT_EQ(back.Index, -2);
  EXPECT_EQ(back.Count, 3);
  EXPECT_EQ(back.Title, std::string(79, 't'));

  TSlideInfoRec info;
  info.ExifRead = true;
  info.Digitized = testsupport::At(2008, 5, 4, 16, 47, 24);
  // 249 bytes plus the two bytes of ž would reach 251, past the 250-byte comment field, so the ž
  // is cut and the tail with it.
  info.Comment = std::string(249, 'c') + "\xC5\xBE" + "tail";  // ž across byte 250
  const auto i = info.Encode();
  // Byte 0 is the EXIF flag, bytes 1 to 8 hold the date as a double, and byte 9 is the comment
  // length.
  EXPECT_EQ(i[0], 1);
  EXPECT_EQ(i[9], 249);
  // From offset 259 to the end of the 516-byte record, 257 bytes, all padding.
  EXPECT_EQ(std::count(i.begin() + 9 + 1 + 249, i.end(), 0), 516 - 259);
  const TSlideInfoRec read = TSlideInfoRec::Decode(i);
  EXPECT_TRUE(read.ExifRead);
  EXPECT_EQ(read.Digitized, info.Digitized);
  EXPECT_EQ(read.Comment, std::string(249, 'c'));

  // Without EXIF the record is all zeros, whatever the fields hold.
  info.ExifRead = false;
  const auto none = info.Encode();
  EXPECT_EQ(std::count(none.begin(), none.end(), 0), 516);

  // A stored date that is no number reads as no date.
  SlideShowRecords::InfoBytes nan{};
  // The flag claims EXIF was read, so only the NaN in the date field decides the result: Decode
  // checks the value, not just the flag.
  nan[0] = 1;
  const double value = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(&nan[1], &value, 8);
  EXPECT_EQ(TSlideInfoRec::Decode(nan).Digitized, 0);
}

TEST(SlideShowPackage, WritesProjectsInOrderAndReadsThemBack) {
  ScopedHome home;
  TempDir dir;
  const std::string dated = CopyPhoto("Pentax_K10D.jpg", dir);
  {
    TExifReader writer;
    ASSERT_TRUE(writer.ReadFromFile(dated));
    // This comment must come back from the photo's .inf record with CRLF appended.
    writer.SetUserComment("Na horách");
    ASSERT_TRUE(writer.SaveChanges());
  }
  const std::string plain = WritePhoto(dir, "plain.jpg", 64, 48);
  const std::string other = CopyPhoto("canon-ixus.jpg", dir);
  std::vector<std::pair<int, int>> progress;
  std::vector<std::string> shown;
  TSlideShowEvents events;
  // Progress is reported once per project, the empty one included, so there are three calls with a
  // total of 3.
  events.Progress = [&](int done, int total) { progress.emplace_back(done, total); };
  events.Showing = [&](const std::string& photo) { shown.push_back(photo); };

  const std::string ssp = dir.File("trip.ssp");
  ASSERT_EQ(SlideShowPackage::Write(ssp,
                                    {Project(4, "Hory", {dated, plain}), Project(5, "Prázdný", {}),
                                     Project(7, "Město", {other})},
                                    "", "", events),
            TPackageResult::Written);
  // The project list and the language entry come first. Then each photo adds its record, thumbnail
  // and picture in that order, and the empty project adds no entries.
  EXPECT_EQ(EntryNames(ssp),
            (std::vector<std::string>{"ssplist.tmp", "empty.lng", "Pentax_K10D.inf",
                                      "tn_Pentax_K10D.jpg", "Pentax_K10D.jpg", "plain.inf",
                                      "tn_plain.jpg", "plain.jpg", "canon-ixus.inf",
                                      "tn_canon-ixus.jpg", "canon-ixus.jpg"}));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(shown, (std::vector<std::string>{dated, plain, other}));

  TSlideShowWorkDir work;
  TSlideShowPackage package;
  ASSERT_EQ(package.Open(ssp, work), TSlideShowPackage::TOpenResult::Opened);
  ASSERT_EQ(package.Projects().size(), 2u);  // the empty project left out
  EXPECT_EQ(package.Projects()[0].Index, 4);
  EXPECT_EQ(package.Projects()[0].Count, 2);
  EXPECT_EQ(package.Projects()[0].Title, "Hory");
  EXPECT_EQ(package.Projects()[1].Title, "Město");
  // FirstInfoEntry gives the entry index of a project's first .inf. The first project's two photos
  // fill entries 2 to 7, so the second project starts at 8. Past the last project the result is
  // -1.
  EXPECT_EQ(package.FirstInfoEntry(0), 2);
  EXPECT_EQ(package.FirstInfoEntry(1), 8);
  EXPECT_EQ(package.FirstInfoEntry(2), -1);
  // No language was given, so the package carries an empty.lng entry and ExtractLanguage returns
  // an empty path.
  EXPECT_EQ(package.ExtractLanguage(), "");
  // That placeholder entry holds a single zero byte.
  EXPECT_EQ(ReadFileBytes(package.Extract(1)), std::string(1, '\0'));

  const TSlideInfoRec withExif = package.ReadInfo(2);
  EXPECT_TRUE(withExif.ExifRead);
  EXPECT_EQ(withExif.Digitized, testsupport::At(2008, 5, 4, 16, 47, 24));
  EXPECT_EQ(withExif.Comment, "Na horách\r\n");
  const TSlideInfoRec withoutExif = package.ReadInfo(5);
  EXPECT_FALSE(withoutExif.ExifRead);
  EXPECT_EQ(withoutExif.Digitized, 0);
  // Entry 3 is tn_Pentax_K10D.jpg. Entry 10 is the canon-ixus picture, which stays at 640 x 480.
  EXPECT_GT(SizeOf(package.Extract(3)).first, 0);  // the embedded thumbnail
  EXPECT_EQ(SizeOf(package.Extract(10)), std::make_pair(640, 480));
  // Only the files taken out remain; the package's own work files are gone.
  EXPECT_EQ(FilesIn(work.Path()).size(), 3u);
  // The private temp folder holds nothing but the work folder itself.
  EXPECT_EQ(FilesIn(platform::PrivateTempDir()).size(), 1u);
}

TEST(SlideShowPackage, PicturesAreSizedForTheScreenAndStandUpright) {
  ScopedHome home;
  TempDir dir;
  const std::string tall = WritePhoto(dir, "tall.jpg", 2000, 3000);
  const std::string small = WritePhoto(dir, "small.jpg", 1200, 800);
  const std::string turned = CopyPhoto("orientation_portrait_6.jpg", dir);
  ASSERT_EQ(SlideShowPackage::Write(dir.File("s.ssp"), {Project(0, "p", {tall, small, turned})},
                                    "", "", {}),
            TPackageResult::Written);
  TSlideShowWorkDir work;
  TSlideShowPackage package;
  ASSERT_EQ(package.Open(dir.File("s.ssp"), work), TSlideShowPackage::TOpenResult::Opened);
  // Each photo takes three entries after the first two, so the pictures are entries 4, 7 and 10
  // and the thumbnails 3, 6 and 9. The 2000 x 3000 photo comes out at 712 x 1067.
  EXPECT_EQ(SizeOf(package.Extract(4)), std::make_pair(712, 1067));
  const std::string kept = package.Extract(7);
  EXPECT_EQ(SizeOf(kept), std::make_pair(1200, 800));  // never enlarged
  EXPECT_NE(ReadFileBytes(kept), ReadFileBytes(small));  // but re-encoded
  EXPECT_EQ(SizeOf(package.Extract(10)), std::make_pair(450, 600));  // stored 600 x 450
  // Its thumbnail stands as the picture does: the cache's 160 x 120, turned.
  EXPECT_EQ(SizeOf(package.Extract(9)), std::make_pair(120, 160));
  // The 1200 x 800 photo's thumbnail is 160 wide: 800 x 160 / 1200 = 106.7, which rounds to 107.
  EXPECT_EQ(SizeOf(package.Extract(6)), std::make_pair(160, 107));
}

TEST(SlideShowPackage, CarriesTheLanguageInForce) {
  ScopedHome home;
  TempDir dir;
  // A minimal language file; the package must carry its bytes unchanged under its own file name.
  WriteFileBytes(dir.File("English.lng"), "[Language]\r\nDescription=English\r\n");
  ASSERT_EQ(SlideShowPackage::Write(dir.File("s.ssp"),
                                    {Project(0, "p", {WritePhoto(dir, "a.jpg", 8, 8)})},
                                    dir.File("English.lng"), "", {}),
            TPackageResult::Written);
  TSlideShowWorkDir work;
  TSlideShowPackage package;
  ASSERT_EQ(package.Open(dir.File("s.ssp"), work), TSlideShowPackage::TOpenResult::Opened);
  const std::string language = package.ExtractLanguage();
  EXPECT_EQ(fs::path(language).filename(), "English.lng");
  EXPECT_EQ(ReadFileBytes(language), ReadFileBytes(dir.File("English.lng")));
}

TEST(SlideShowPackage, FailuresLeaveOldFilesAndNoPartialOne) {
  ScopedHome home;
  TempDir photos;
  TempDir out;
  const std::string photo = WritePhoto(photos, "a.jpg", 8, 8);
  // Old files of both names exist so the test can see that failed writes leave them untouched.
  WriteFileBytes(out.File("trip.ssp"), "old package");
  WriteFileBytes(out.File("trip.run"), "old show");

  // A photo gone since the list was read: no thumbnail, no package.
  EXPECT_EQ(SlideShowPackage::Write(out.File("trip.ssp"),
                                    {Project(0, "p", {photo, photos.File("gone.jpg")})}, "", "",
                                    {}),
            TPackageResult::Failed);
  EXPECT_EQ(ReadFileBytes(out.File("trip.ssp")), "old package");
  // Nothing to show: nothing is written.
  EXPECT_EQ(SlideShowPackage::Write(out.File("trip.ssp"), {Project(0, "p", {})}, "", "", {}),
            TPackageResult::NoPictures);
  // No projects at all also counts as nothing to show, and no new.ssp is created.
  EXPECT_EQ(SlideShowPackage::Write(out.File("new.ssp"), {}, "", "", {}),
            TPackageResult::NoPictures);
  // A language file gone since it was loaded is a container error.
  EXPECT_THROW(SlideShowPackage::Write(out.File("trip.ssp"), {Project(0, "p", {photo})},
                                       out.File("gone.lng"), "", {}),
               EFListFileError);
  // After every failure above, no new or half-written file sits beside the old ones.
  EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::string>{"trip.run", "trip.ssp"}));

  // A package that is written replaces the old one; the show of the same
  // name stays as it was.
  ASSERT_EQ(SlideShowPackage::Write(out.File("trip.ssp"), {Project(0, "p", {photo})}, "", "", {}),
            TPackageResult::Written);
  EXPECT_EQ(ReadFileBytes(out.File("trip.run")), "old show");
  // The five entries are the project list, empty.lng, and the photo's record, thumbnail and
  // picture.
  EXPECT_EQ(EntryNames(out.File("trip.ssp")).size(), 5u);
  EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::string>{"trip.run", "trip.ssp"}));
  // Every temporary file used while writing has been removed.
  EXPECT_EQ(FilesIn(platform::PrivateTempDir()), std::vector<std::string>{});
}

TEST(SlideShowPackage, SelfRunningShowRunsLikeThePlayer) {
  ScopedHome home;
  TempDir dir;
  // The old content is far longer than the new show, so any leftover run of 'o' would mean the
  // file was overwritten without being cut to its new length.
  WriteFileBytes(dir.File("trip.run"), std::string(100000, 'o'));  // an older, longer show
  ASSERT_EQ(SlideShowPackage::Write(dir.File("trip.run"),
                                    {Project(0, "p", {WritePhoto(dir, "a.jpg", 8, 8)})}, "",
                                    QUILLMARSH_TEST_PLAYER, {}),
            TPackageResult::Written);
  // The test player prints the entry count of the container it carries: project list, language and
  // the photo's three entries.
  EXPECT_EQ(RunProgram(dir.File("trip.run")), "entries 5\n");
  EXPECT_EQ(ReadFileBytes(dir.File("trip.run")).find(std::string(1000, 'o')), std::string::npos);
  EXPECT_NE(fs::status(dir.File("trip.run")).permissions() & fs::perms::owner_exec,
            fs::perms::none);
  // The show is written straight to the .run path, and no .ssp is left beside it.
  EXPECT_FALSE(fs::exists(dir.File("trip.ssp")));
  TSlideShowWorkDir work;
  TSlideShowPackage package;
  // A self-running show still opens as a package.
  EXPECT_EQ(package.Open(dir.File("trip.run"), work), TSlideShowPackage::TOpenResult::Opened);
}

TEST(SlideShowPackage, DamagedPackagesAreRefused) {
  ScopedHome home;
  TempDir dir;
  // Builds one encoded project record with the given Count, as raw bytes for a container entry.
  const auto record = [](int32_t count) {
    TSlideShowProject project;
    project.Count = count;
    const auto bytes = project.Encode();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  using Result = TSlideShowPackage::TOpenResult;
  // raises chooses between expecting EFListFileError and comparing the returned result.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    bool raises;
    Result result;
  };
  // A container whose first entry is not the project list is no package. A cut record or a
  // negative count throws. Two projects of one picture each need 2 + 2 x 3 = 8 entries, but only 5
  // are there. An empty project list named in upper case opens as Empty, so the name is matched
  // regardless of case.
  const std::vector<Case> cases = {
      {"no entries", {}, false, Result::NotFound},
      {"no project list first", {{"other.tmp", record(0)}, {"empty.lng", "x"}}, false,
       Result::NotFound},
      {"half a record", {{"ssplist.tmp", record(1).substr(1)}, {"empty.lng", "x"}}, true, {}},
      {"negative count", {{"ssplist.tmp", record(-1)}, {"empty.lng", "x"}}, true, {}},
      {"more pictures than entries",
       {{"ssplist.tmp", record(1) + record(1)}, {"empty.lng", "x"}, {"a.inf", ""},
        {"tn_a.jpg", ""}, {"a.jpg", ""}},
       true, {}},
      {"no projects", {{"SSPLIST.TMP", ""}, {"empty.lng", "x"}}, false, Result::Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File(std::string(c.what) + ".ssp");
    {
      TFListFile container;
      container.OpenWrite(path);
      // Each entry is first written to a file under src, because AddFile takes a path and stores
      // that file under its own name.
      fs::create_directories(dir.File("src"));
      for (const auto& [name, bytes] : c.entries) {
        WriteFileBytes(dir.File("src/" + name), bytes);
        container.AddFile(dir.File("src/" + name));
      }
    }
    TSlideShowWorkDir work;
    TSlideShowPackage package;
    if (c.raises) {
      EXPECT_THROW(package.Open(path, work), EFListFileError);
    } else {
      EXPECT_EQ(package.Open(path, work), c.result);
    }
  }
  TSlideShowWorkDir work;
  TSlideShowPackage package;
  WriteFileBytes(dir.File("plain.ssp"), "not a package");
  // A file that is no container at all gives NotFound, not an error.
  EXPECT_EQ(package.Open(dir.File("plain.ssp"), work), Result::NotFound);

  // Entries of a sound list: a record of the wrong size, a language that is
  // no language file, a name that would leave the folder.
  const std::string path = dir.File("entries.ssp");
  {
    TFListFile container;
    container.OpenWrite(path);
    // Entry order: project list, a language entry that is a text file, a record one byte short of
    // 516, a thumbnail and a picture.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"ssplist.tmp", record(1)}, {"notes.txt", "[x]"}, {"a.inf", std::string(515, '\1')},
             {"tn_a.jpg", "t"}, {"a.jpg", "p"}}) {
      WriteFileBytes(dir.File("src/" + name), bytes);
      container.AddFile(dir.File("src/" + name));
    }
  }
  {
    // The picture's stored name becomes "..".
    std::string bytes = ReadFileBytes(path);
    // The name is searched for with its length byte in front. The replacement is the same six
    // bytes (length 2, '..' and three zeros), so the container's size does not change.
    const size_t at = bytes.find(std::string("\x05" "a.jpg", 6));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 6, std::string("\x02..\0\0\0", 6));
    WriteFileBytes(path, bytes);
  }
  // The package itself still opens; each bad entry is refused only when it is used.
  ASSERT_EQ(package.Open(path, work), Result::Opened);
  EXPECT_EQ(package.ExtractLanguage(), "");
  // The 515-byte record reads as no EXIF.
  EXPECT_FALSE(package.ReadInfo(2).ExifRead);
  // Entry 4, now named '..', and entry 5, past the end, both extract to an empty path.
  EXPECT_EQ(package.Extract(4), "");
  EXPECT_EQ(package.Extract(5), "");
}

TEST(SlideShowWorkDir, EachObjectHasItsOwnPrivateFolder) {
  ScopedHome home;
  const std::string temp = platform::PrivateTempDir();
  // Left by a process that has ended, and by one that still runs.
  const int ended = platform::StartProcess("true", {}, "", "");
  ASSERT_GT(ended, 0);
  platform::WaitForProcess(ended);
  fs::create_directories(temp + "slideshow-" + std::to_string(ended) + "-1/sub");
  // The sticky bit and the subfolder make the leftover more than a plain empty folder, and it must
  // still be removed.
  fs::permissions(temp + "slideshow-" + std::to_string(ended) + "-1", fs::perms::sticky_bit,
                  fs::perm_options::add);
  fs::create_directories(temp + "slideshow-1-1");
  // A name that does not follow the process-and-number pattern is left alone.
  fs::create_directories(temp + "slideshow-x");
  // Named as a leftover but not made by the program: a folder of the
  // user's moved there, say.
  fs::create_directories(temp + "slideshow-" + std::to_string(ended) + "-2/photo.jpg");
  std::string first;
  {
    TSlideShowWorkDir a;
    TSlideShowWorkDir b;
    first = a.Path();
    ASSERT_FALSE(a.Path().empty());
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_EQ(a.Path().rfind(temp, 0), 0u);
    // The folder is private to the user: full rights for the owner, none for group or others.
    EXPECT_EQ(fs::status(a.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
    WriteFileBytes(a.File("ssplist.tmp"), "x");
    // Creating the work folders cleared the ended process's leftover.
    EXPECT_FALSE(fs::exists(temp + "slideshow-" + std::to_string(ended) + "-1"));
    EXPECT_EQ(FilesIn(temp).size(), 5u);  // a, b and the three that are no leftovers
  }
  // The destructor removes the folder along with the file written into it.
  EXPECT_FALSE(fs::exists(first));
  std::vector<std::string> kept = {"slideshow-" + std::to_string(ended) + "-2", "slideshow-1-1",
                                   "slideshow-x"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FilesIn(temp), kept);
}

TEST(SlideShowExe, BuildsAFreshShowBesideThePackage) {
  ScopedHome home;
  TempDir dir;
  const std::string ssp = dir.File("trip.ssp");
  ASSERT_EQ(SlideShowPackage::Write(ssp, {Project(0, "p", {WritePhoto(dir, "a.jpg", 8, 8)})}, "",
                                    "", {}),
            TPackageResult::Written);
  WriteFileBytes(dir.File("trip.run"), "old show");
  // The show's name is the package's name with .ssp replaced by .run, in the same folder.
  EXPECT_EQ(SlideShowExe::ShowNameOf(ssp), dir.File("trip.run"));

  // No player: neither carried nor beside the program.
  fs::create_directories(dir.File("bare"));
  fs::copy_file(QUILLMARSH_TEST_PLAYER, dir.File("bare/program"));
  EXPECT_FALSE(SlideShowExe::CarriesPlayer(dir.File("bare/program")));
  // true asks for the package to be deleted afterwards, but with no player nothing is built and
  // the package stays.
  EXPECT_FALSE(SlideShowExe::BuildSlideShowExe(ssp, true, dir.File("bare/program")));
  EXPECT_EQ(ReadFileBytes(dir.File("trip.run")), "old show");
  EXPECT_TRUE(fs::exists(ssp));

  // The player beside the program; the package kept.
  fs::copy_file(QUILLMARSH_TEST_PLAYER, dir.File("bare/reelwright"));
  // A player named reelwright in the program's own folder is found.
  EXPECT_EQ(SlideShowExe::PlayerBeside(dir.File("bare/program")), dir.File("bare/reelwright"));
  // false keeps the package after the show is built.
  ASSERT_TRUE(SlideShowExe::BuildSlideShowExe(ssp, false, dir.File("bare/program")));
  EXPECT_EQ(RunProgram(dir.File("trip.run")), "entries 5\n");
  EXPECT_TRUE(fs::exists(ssp));

  // The player carried by the program; the package deleted afterwards.
  TempDir other;
  const std::string program = ProgramCarryingPlayer(other);
  EXPECT_TRUE(SlideShowExe::CarriesPlayer(program));
  ASSERT_TRUE(SlideShowExe::BuildSlideShowExe(ssp, true, program));
  EXPECT_EQ(RunProgram(dir.File("trip.run")), "entries 5\n");
  EXPECT_FALSE(fs::exists(ssp));
  // Nothing is left in the private temp folder after building from the carried player.
  EXPECT_EQ(FilesIn(platform::PrivateTempDir()), std::vector<std::string>{});
}

TEST(SlideShowExe, SavesThePlayerTheProgramCarries) {
  ScopedHome home;
  TempDir dir;
  using R = SlideShowExe::TSavePlayerResult;
  fs::copy_file(QUILLMARSH_TEST_PLAYER, dir.File("program"));
  // A bare copy of the player carries no container, so there is nothing to save.
  EXPECT_EQ(SlideShowExe::SavePlayer(dir.File("program")), R::NoPlayer);

  const std::string program = ProgramCarryingPlayer(dir);
  EXPECT_EQ(SlideShowExe::SavePlayer(program), R::Saved);
  // The player is saved beside the program, under the name it has inside the container.
  const std::string saved = dir.File("bin/reelwright");
  // Run without a container, the test player says so.
  EXPECT_EQ(RunProgram(saved), "no container\n");
  EXPECT_NE(fs::status(saved).permissions() & fs::perms::others_exec, fs::perms::none);
  // A second call finds the saved player already there.
  EXPECT_EQ(SlideShowExe::SavePlayer(program), R::Present);
}

}  // namespace
