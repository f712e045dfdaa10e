// The status line's stack of borrowed texts, and the camera combo's items.
#include "photos/StatusStack.h"

#include <gtest/gtest.h>

#include "photos/CameraTypes.h"
#include "tests/support/TestSupport.h"
#include "texts/Language.h"

namespace {

TEST(StatusStack, LongOperationsPushTheirTextAndPopItWithAnEmptyOne) {
  TStatusStack status;
  const struct {
    const char* set;
    const char* shown;
  } steps[] = {{"", ""},           {" ready ", "ready"}, {"loading", "loading"},
               {"reading", "reading"}, {"  ", "loading"}, {"", "ready"},
               {"", ""},           {"", ""}};
  for (const auto& s : steps) EXPECT_EQ(status.Set(s.set), s.shown) << s.set;
}

TEST(StatusStack, TheLastWordOfAFinishedWorkTakesThePlaceOfTheTextShown) {
  TStatusStack status;
  status.Set("ready");
  EXPECT_EQ(status.Say(" Gallery generated "), "Gallery generated");
  // A later operation borrows the line and gives the word back.
  EXPECT_EQ(status.Set("reading"), "reading");
  EXPECT_EQ(status.Set(""), "Gallery generated");
  // The word took the place of "ready": nothing more is pushed.
  EXPECT_EQ(status.Set(""), "");
}

// Texts of the table are worded when shown: the text shown follows a change
// of language at Renew, and a text pushed before the change comes back in
// the new language.
TEST(StatusStack, TextsOfTheTableAreWordedInTheLanguageInForce) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("English.lng"),
                              "[Language]\r\nDescription=English\r\n"
                              "[Menu]\r\nField191=Gallery generated\r\nField198=photos\r\n"
                              "[Misc]\r\nField47=Loading EXIF records\r\n");
  TStatusStack status;
  EXPECT_EQ(status.Say(TStatusText(200, {{207, 3}})), "Galerie vygenerována – fotek: 3");
  EXPECT_EQ(status.Set(TStatusText(546)), "Načítám EXIF-záznamy");
  Language::LoadLanguage(dir.File("English.lng"));
  EXPECT_EQ(status.Shown(), "Načítám EXIF-záznamy");
  EXPECT_EQ(status.Renew(), "Loading EXIF records");
  EXPECT_EQ(status.Set(""), "Gallery generated – photos: 3");
  Language::LoadLanguage("DEFAULT");
  EXPECT_EQ(status.Renew(), "Galerie vygenerována – fotek: 3");
}

TEST(CameraTypes, MakerNumbersMapOntoTheComboItems) {
  const struct {
    int maker;
    int item;
    const char* caption;
  } cases[] = {{0, 1, "Obecný EXIF"}, {1, 2, "Olympus"},  {2, 5, "Canon"},     {3, 4, "Nikon"},
               {4, 4, "Nikon"},       {5, 9, "Casio"},    {6, 8, "Fuji"},      {7, 6, "Kodak"},
               {8, 3, "Panasonic"},   {9, 7, "Minolta"},  {10, 10, "Hewlett Packard"},
               {17, 17, "Ricoh"},     {23, 23, "Microsoft"}, {24, 0, "EXIF struktura nenalezena"},
               {0x82, 5, "Canon"},    {200, 0, "EXIF struktura nenalezena"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CameraTypes::ItemOfMaker(c.maker), c.item) << c.maker;
    EXPECT_EQ(CameraTypes::ItemCaption(c.item), c.caption) << c.maker;
  }
}

}  // namespace
