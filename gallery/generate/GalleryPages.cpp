/*
 * Builds a generated gallery's HTML pages as lists of lines and writes them through PageFile into
 * the subfolders of the TGalleryFiles in TPageState. Each page exists for two screens, 800 and
 * 1024; IndexOf picks the screen and kScreens gives its folder, the number of thumbnails per film
 * strip and the box a photo is fitted in. TPageState carries what the pages share: title, charset,
 * language, the current photo's EXIF reader, its neighbours, a strip page counter per screen and
 * the first strip page names. WriteFilmStripPage records the first page name that FramesetLines
 * links, so a screen's first strip page is written before its frameset.
 */
#include "gallery/generate/GalleryPages.h"

#include <algorithm>

#include "foundation/DateFunc.h"
#include "foundation/StrFunc.h"
#include "gallery/generate/GalleryFiles.h"
#include "gallery/generate/GalleryLayout.h"
#include "gallery/generate/HtmlText.h"
#include "gallery/generate/PageFile.h"
#include "metadata/ConvertJPeg.h"
#include "metadata/exif.h"
#include "platform/TextLines.h"
#include "resources/Product.h"

namespace GalleryPages {

namespace {

using HtmlText::Escape;
using HtmlText::UrlPath;
using Lines = std::vector<std::string>;

// Indexed by IndexOf, so the 800 screen must stay at 0 and the 1024 screen at 1. The third value
// is the strip's capacity, 7 or 9 thumbnails; the last two form the box DisplaySize fits photos
// into.
constexpr TScreen kScreens[] = {
    {kSize800, GalleryLayout::k800Folder, 7, 400, 533},
    {kSize1024, GalleryLayout::k1024Folder, 9, 425, 566},
};

// The 1024 photo page sets its comment in this font, without the small size.
constexpr const char* kFont = "<font face=\"Verdana\">";
// L, the small font of every label and value.
constexpr const char* kSmall = "<font face=\"Verdana\"><font size=-3>";
constexpr const char* kEndSmall = "</font></font>";

// The summary labels of the photo pages.
struct TLabels {
  const char* Date;
  const char* Time;
  const char* Exposure;
  const char* Flash;
  const char* FocalLength;
  const char* SubjectDistance;
  const char* PixelHeight;
  const char* PixelWidth;
};
// Both tables fill TLabels in its field order. ISO and F-Number read the same in either language
// and are written out in AddSummary.
constexpr TLabels kEnglish = {"Date",  "Time",          "Exposure",         "Flash",
                              "Focal Length", "Subject Distance", "Orig. Height", "Orig. Width"};
constexpr TLabels kCzech = {"Datum", "Čas", "Expozice", "Blesk", "Ohnisk. vzdál.",
                            "Vzdálenost objektu", "Orig. výška", "Orig. šířka"};

const char* Pick(bool czech, const char* cz, const char* en) { return czech ? cz : en; }

// Every page or image name a page links to passes through this, so links use the lower-cased
// output names.
std::string Lower(const std::string& text) { return StrFunc::LowerCaseCz(text); }

// The film image of the strip's edges, capacity times on one line.
std::string FilmRow(int capacity) {
  std::string row;
  // Each film image is 104 pixels wide; a capacity of 7 gives a row of seven.
  for (int i = 0; i < capacity; ++i)
    row += "<img src=\"../ico/film.jpg\" border=0 width=\"104\" height=\"15\">";
  return row;
}

std::string Arrow(const std::string& photo, const char* image) {
  // With no neighbour, a blank 31x31 image takes the arrow's place and keeps the other arrow where
  // it was.
  if (photo.empty()) return "<img SRC=\"../ico/white31.gif\" border=0 height=31 width=31>";
  return "<a href=\"" + UrlPath(GalleryLayout::PhotoPageName(photo)) + "\">" + "<img SRC=\"../ico/" +
         image + "\" border=0 height=31 width=31>" + "</a>";
}

void AddRow(Lines& lines, const std::string& label, const std::string& value) {
  // Label and value are both escaped and set in the small font; each row takes six lines.
  lines.insert(lines.end(), {"<tr>", "<td>" + std::string(kSmall) + Escape(label) + kEndSmall + "</td>", "",
                             "<td>" + std::string(kSmall) + Escape(value) + kEndSmall + "</td>", "</tr>", ""});
}

// The comment's lines: the reader's comment, trimmed; none when empty.
Lines CommentLines(const TExifReader& reader) {
  return platform::SplitLines(StrFunc::Trim(reader.GetUserComment()));
}

// The lines each followed by "<br>", escaped, as one line.
std::string BrokenLines(const Lines& lines) {
  std::string text;
  // Each line is escaped on its own, so the added "<br>" stays markup.
  for (const std::string& line : lines) text += Escape(line) + "<br>";
  return text;
}

std::string Footer(const char* font) {
  // The date mark goes into the text as it is; the pages are later written by PageFile::Write
  // together with state.Today.
  return std::string(font) + "Generated " + PageFile::kDateMark + " by <a href=\"" +
         resources::kHomePage + "\">" + resources::kProductName + "</a>";
}

void AddSummary(Lines& lines, const TExifReader& reader, const TScreen& screen, const TPageState& state) {
  // State.Czech picks the label table; dates and times are formatted with the state's own
  // patterns.
  const TLabels& labels = state.Czech ? kCzech : kEnglish;
  const TDateTime date = reader.GetPictureDate();
  // A photo without a date shows none, never the reader's null date.
  if (!exif::IsNullDate(date)) {
    AddRow(lines, std::string(labels.Date) + ":", DateFunc::FormatDate(state.DatePattern, date));
    AddRow(lines, std::string(labels.Time) + ":", DateFunc::FormatTime(state.TimePattern, date));
  }
  // Only the 1024 screen counts as large. F-Number and the pixel width and height are left out on
  // the 800 page.
  const bool large = screen.Size != kSize800;
  const struct {
    uint16_t tag;
    const char* label;
    bool onlyLarge;
  } rows[] = {
      {exif::photo::kIsoSpeed, "ISO", false},
      {exif::photo::kExposureTime, labels.Exposure, false},
      {exif::photo::kFlash, labels.Flash, false},
      {exif::photo::kFNumber, "F-Number", true},
      {exif::photo::kFocalLength, labels.FocalLength, false},
      {exif::photo::kSubjectDistance, labels.SubjectDistance, false},
      {exif::photo::kPixelXDimension, labels.PixelWidth, true},
      {exif::photo::kPixelYDimension, labels.PixelHeight, true},
  };
  for (const auto& row : rows) {
    if (row.onlyLarge && !large) continue;
    // A tag shows only when the reader has text for it, so a photo without EXIF gets no rows here.
    const std::string text = reader.GetTagText(exif::kExifIfd, row.tag);
    if (!text.empty()) AddRow(lines, row.label, text);
  }
}

// The key of a date tag whose date is empty: the reader shows the null date
// for it, a date the photo never had.
bool IsEmptyDate(const TExifReader& reader, const std::string& key) {
  const TExifValues& v = reader.Values();
  const std::pair<std::string, TDateTime> dates[] = {
      {exif::MakeKey(exif::kExifIfd, exif::photo::kDateTimeDigitized), v.dateTimeDigitized},
      {exif::MakeKey(exif::kExifIfd, exif::photo::kDateTimeOriginal), v.dateTimeOriginal},
      {exif::MakeKey(exif::kIfd0, exif::tiff::kDateTime), v.dateTime}};
  // Only these three keys are checked. Any other key is never taken for an empty date, and its row
  // is kept.
  for (const auto& [dateKey, value] : dates)
    if (key == dateKey) return exif::IsNullDate(value);
  return false;
}

void AddTagRows(Lines& lines, const TExifReader& reader, const TExifRows& rows) {
  // Names and texts are paired up to the shorter list, and names starting with "0x" are dropped.
  // Keys may be shorter still; a row past the last key skips the empty-date check.
  const size_t count = std::min(rows.names.size(), rows.texts.size());
  for (size_t i = 0; i < count; ++i) {
    if (rows.names[i].compare(0, 2, "0x") == 0) continue;
    if (i < rows.keys.size() && IsEmptyDate(reader, rows.keys[i])) continue;
    lines.insert(lines.end(),
                 {"        <tr>",
                  "          <td valign=\"top\"><small>" + std::string(kSmall) + Escape(rows.names[i]) +
                      kEndSmall + "</small><br>",
                  "          </td>",
                  "          <td valign=\"top\"><small>" + std::string(kSmall) + Escape(rows.texts[i]) +
                      kEndSmall + "</small><br>",
                  "          </td>", "        </tr>"});
  }
}

platform::FileResult Write(const TPageState& state, const char* folder, const std::string& name, const Lines& lines) {
  // Without files to write into, EBADF comes back and no page is written.
  if (state.Files == nullptr) return platform::Failed(EBADF);
  platform::FileResult failure;
  // PageFile::Write fills failure; when the write succeeds, failure stays as constructed and is
  // returned that way.
  PageFile::Write(*state.Files, folder, name, platform::JoinLines(lines), state.CharSet, state.Today, &failure);
  return failure;
}

std::string HeadLine(const TPageState& state, const char* bodyStart) {
  // The title is escaped; the charset goes in as CharSetOf produced it.
  return "<html><head><title>" + Escape(state.Title) + "</title>" +
         "<meta http-equiv=\"content-type\" content=\"text/html; charset=" + state.CharSet + "\">" +
         "</head>" + bodyStart;
}

}  // namespace

// Any size that is not kSize800 selects the 1024 screen.
const TScreen& ScreenOf(int size) { return kScreens[IndexOf(size)]; }

// For example, IndexOf(640) is 1, the same as for kSize1024.
int IndexOf(int size) { return size == kSize800 ? 0 : 1; }

void DisplaySize(const TScreen& screen, int& width, int& height) {
  // FitWithin changes width and height in place so the photo fits the screen's box.
  ConvertJPeg::FitWithin(width, height, screen.BoxWidth, screen.BoxHeight);
}

std::string CharSetOf(int charCode) {
  // Codes 0 and 1 pick the ISO sets; every other code, negative ones too, gives windows-1250.
  switch (charCode) {
    case 0: return "ISO-8859-1";
    case 1: return "ISO-8859-2";
    default: return "windows-1250";
  }
}

// Only a CR LF pair counts as a line break; a lone CR or LF is copied. For example, "a\r\nb"
// becomes "a<br>b" with kBreaksToHtml, or "a", the marker, "b" with kBreaksToMarker, which
// kMarkerToBreaks turns back into "a\r\nb". Any other mode copies the text as is.
std::string ConvertLineBreaks(const std::string& text, int mode) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (mode == kBreaksToHtml && crlf) {
      out += "<br>";
      // The LF of the pair is consumed as well, so it is not copied after the replacement.
      ++i;
    } else if (mode == kBreaksToMarker && crlf) {
      out += kMarker;
      ++i;
    } else if (mode == kMarkerToBreaks && text[i] == kMarker) {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string WritePrevArrow(const TPageState& state) { return Arrow(state.Previous, "left2.gif"); }

std::string WriteNextArrow(const TPageState& state) { return Arrow(state.Next, "right2.gif"); }

// Reads FirstStripPage for this screen and FirstPhotoPage, so both must be set before the frameset
// is built.
std::vector<std::string> FramesetLines(const TPageState& state, int size) {
  const int index = IndexOf(size);
  return {"<HTML>",
          "<HEAD>",
          "   <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=" + state.CharSet + "\">",
          "   <TITLE>" + Escape(state.Title) + "</TITLE>",
          "<FRAMESET ROWS=\"120,*\" border=\"0\" bordercolor=\"#ffffff\" frameborder=\"no\">",
          "<FRAME NAME=\"topframe\" SRC=\"" + UrlPath(Lower(state.FirstStripPage[index])) +
              "\" SCROLLING=\"NO\" MARGINWIDTH=0 NORESIZE>",
          "<FRAME NAME=\"main\" SRC=\"" + UrlPath(Lower(state.FirstPhotoPage)) + "\" SCROLLING=\"AUTO\">",
          "</FRAMESET>",
          "</HEAD>",
          "<BODY>",
          "Frame support required!",
          "</BODY>",
          "</HTML>"};
}

std::vector<std::string> FilmStripLines(const TPageState& state, int size,
                                        const std::vector<std::string>& names,
                                        const std::vector<std::string>& comments, bool isLast) {
  const TScreen& screen = ScreenOf(size);
  // n is the number of the strip page being built; nothing here advances PageCounter.
  const int n = state.PageCounter[IndexOf(size)];
  // A page holding fewer names than the strip's capacity is the last. For example, capacity 7 with
  // 5 names gives no right arrow and two empty cells.
  const bool last = isLast || static_cast<int>(names.size()) < screen.Capacity;
  Lines lines = {"<html><head><title>" + Escape(state.Title) + "</title>",
                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + state.CharSet + "\">",
                 "</head><body><center>",
                 "<table cols=\"1\" width=\"100%\" background=\"../ico/bkgr.gif\">",
                 "<tbody><tr><td valign=\"middle\"><center>",
                 FilmRow(screen.Capacity),
                 "</center><center>",
                 ""};
  // Page 1 gets a plain 20x20 image where the left arrow would be, so the thumbnails stay in
  // place.
  if (n <= 1) {
    lines.push_back("<img src=\"../ico/bkgr.gif\" border=0 width=\"20\" height=\"20\">");
  } else {
    lines.push_back("<a href=\"" + GalleryLayout::PageFileName(n - 1) + "\">");
    lines.push_back("<img src=\"../ico/left.gif\" alt=\"\" border=0 width=\"20\" height=\"20\"></a>");
  }
  for (size_t k = 0; k < static_cast<size_t>(screen.Capacity); ++k) {
    // Empty thumbnail-sized cells fill the rest of a short last page.
    if (k >= names.size()) {
      lines.push_back("<img src=\"../ico/bkgr.gif\" border=0 height=\"75\" width=\"100\">");
      continue;
    }
    // A comment that is only the marker gets no alt text. Otherwise its markers become CR LF again
    // before it is escaped into alt.
    const std::string comment =
        k < comments.size() && comments[k] != std::string(1, kMarker)
            ? ConvertLineBreaks(comments[k], kMarkerToBreaks)
            : std::string();
    lines.push_back("<a href=\"" + UrlPath(GalleryLayout::PhotoPageName(names[k])) + "\" target=\"main\">" +
                    "<img src=\"../th/" + UrlPath(GalleryLayout::ThumbnailName(names[k])) +
                    "\" border=0 height=\"75\" width=\"100\" " +
                    (comment.empty() ? "" : "alt=\"" + Escape(comment) + "\"") + "></a>");
  }
  // The right arrow links to page n + 1 only when this page is not the last.
  if (last) {
    lines.push_back("<img src=\"../ico/bkgr.gif\" border=0 width=\"20\" height=\"20\">");
  } else {
    lines.push_back("<a href=\"" + GalleryLayout::PageFileName(n + 1) + "\">" +
                    "<img src=\"../ico/right.gif\" alt=\"\" border=0 width=\"20\" height=\"20\"></a>");
  }
  lines.insert(lines.end(), {"", "<br></center><div align=\"center\">", "",
                             FilmRow(screen.Capacity) +
                                 "<br></div><center></center></td></tr></tbody></table></center>",
                             "</body></html>"});
  return lines;
}

platform::FileResult WriteFrameset(const TPageState& state, int size) {
  return Write(state, ScreenOf(size).Folder, GalleryLayout::kFrameset, FramesetLines(state, size));
}

platform::FileResult WriteFilmStripPage(TPageState& state, int size, const std::vector<std::string>& names,
                                        const std::vector<std::string>& comments, bool isLast) {
  const int index = IndexOf(size);
  // The name comes from the counter as it stands. FirstStripPage is set only for page 1, in lower
  // case, as FramesetLines links it.
  const std::string name = GalleryLayout::PageFileName(state.PageCounter[index]);
  if (state.PageCounter[index] == 1) state.FirstStripPage[index] = Lower(name);
  return Write(state, ScreenOf(size).Folder, name, FilmStripLines(state, size, names, comments, isLast));
}

std::vector<std::string> PhotoPageLines(const TPageState& state, int size, const std::string& name,
                                        int photoWidth, int photoHeight, const std::string& exifPage) {
  // With no reader, the page is built from a default-constructed reader, so one layout serves
  // every photo.
  static const TExifReader kNoExif;
  const TExifReader& reader = state.Reader != nullptr ? *state.Reader : kNoExif;
  const TScreen& screen = ScreenOf(size);
  const bool large = size != kSize800;
  const Lines comment = CommentLines(reader);
  Lines lines = {HeadLine(state, "<body>"),
                 "<table BORDER=0 CELLSPACING=2 CELLPADDING=2 WIDTH=\"100%\" >",
                 "<tr>",
                 "<td VALIGN=TOP>",
                 WritePrevArrow(state),
                 "&nbsp;&nbsp;",
                 WriteNextArrow(state),
                 "<table WIDTH=\"100%\" >",
                 "<tr>",
                 "<td><tt><font color=\"#FFFFFF\">_______________________</font></tt>"};
  // The image description heads the page, and the make is used only when there is none; the model
  // follows when present.
  std::string camera = reader.GetTagText(exif::kIfd0, exif::tiff::kImageDescription);
  if (camera.empty()) camera = reader.GetTagText(exif::kIfd0, exif::tiff::kMake);
  for (const std::string& text : {camera, reader.GetTagText(exif::kIfd0, exif::tiff::kModel)}) {
    if (!text.empty()) lines.push_back("<br><b>" + std::string(kSmall) + Escape(text) + kEndSmall + "</b>");
  }
  lines.insert(lines.end(), {"<br>&nbsp;", "<table>"});
  AddSummary(lines, reader, screen, state);
  lines.insert(lines.end(), {"<tr>", "<td>" + std::string(kSmall)});

  std::string line;
  // Without an EXIF page the line stays empty, and the photo page has no EXIF link.
  if (!exifPage.empty())
    line = "<a href=\"../exif/" + UrlPath(Lower(exifPage)) + "\" target=\"exifinfo\">EXIF Detail</a>";
  // On the 800 page the comment sits in a bordered box under the EXIF link. The line is then
  // cleared so the link is not written twice. On the 1024 page the comment goes in the right
  // column instead.
  if (!large && !comment.empty()) {
    lines.push_back(line + "<br><br>");
    lines.insert(lines.end(), {"<table cellpadding=\"2\" cellspacing=\"2\" border=\"1\" width=\"100%\">",
                               "  <tbody>", "    <tr>", "      <td valign=\"top\"><small>" + std::string(kSmall),
                               BrokenLines(comment), "      </font></small></td>", "    </tr>", "  </tbody>",
                               "</table>"});
    line.clear();
  }
  lines.push_back(line + kEndSmall + "</td>");

  // Clicking the photo loads strip page PageCounter + 1 into the top frame.
  const int page = state.PageCounter[IndexOf(size)] + 1;
  // Both screens show the same file from foto; only the shown width and height, fitted to each
  // box, differ.
  int shownWidth = photoWidth, shownHeight = photoHeight;
  DisplaySize(screen, shownWidth, shownHeight);
  lines.insert(lines.end(),
               {"", "<td>" + std::string(kSmall) + kEndSmall + "</td>", "</tr>", "</table>",
                std::string(kSmall) + kEndSmall + "</td>", "</tr>", "</table>", "", "<p>&nbsp;</td>", "",
                "<td ALIGN=CENTER VALIGN=TOP>" + std::string("<a href=\"") + GalleryLayout::PageFileName(page) +
                    "\" target=\"topframe\">" + "<img SRC=\"../foto/" +
                    UrlPath(GalleryLayout::SitePhotoName(name)) + "\" border=0 " +
                    "height=" + std::to_string(shownHeight) + " width=" + std::to_string(shownWidth) + "></a>",
                "<center>",
                Footer(large ? "<font face=\"Verdana\"><font size=-1>" : "<font face=\"Verdana\"><font size=-2>"),
                std::string("v") + resources::kProductVersion + "</font>",
                std::string(large ? "<font size=-2>" : "<font size=-3>") + "<br>" +
                    Pick(state.Czech, "soubor: ", "filename: ") + Escape(name),
                "</font></font></center>", "", "</td>", "", "<td VALIGN=TOP>", "<div align=right>"});
  // Only the 1024 page repeats the arrows at the top of its right column.
  if (large) lines.insert(lines.end(), {WritePrevArrow(state), "&nbsp;&nbsp;", WriteNextArrow(state)});
  lines.push_back("</div>");
  if (large) {
    lines.insert(lines.end(), {"<table WIDTH=\"100%\" >", "<tr>",
                               "<td><tt><font color=\"#FFFFFF\">_______________________</font></tt>",
                               "<br><tt><font color=\"#FFFFFF\"></font></tt>&nbsp;", "<table WIDTH=\"100%\" >",
                               "<tr>", "<td><tt>"});
    // The comment text uses kFont at normal size, unlike the 800 page's small box.
    if (!comment.empty()) lines.insert(lines.end(), {kFont, BrokenLines(comment), "</font>"});
    lines.insert(lines.end(), {"</tt></td>", "</tr>", "</table>", "<tt><font color=\"#FFFFFF\"></font></tt></td>",
                               "</tr>", "</table>"});
  }
  lines.insert(lines.end(), {"</td>", "</tr>", "</table>", "<br><br></center>", "</body></html>"});
  return lines;
}

std::string ExifPageOf(const TPageState& state, const std::string& name) {
  // There is no EXIF page when EXIF pages are off, when there is no reader, or when neither the
  // standard nor the maker rows have a name.
  if (!state.ExifPages || state.Reader == nullptr) return std::string();
  const TExifReader& reader = *state.Reader;
  if (reader.StandardRows().names.empty() && reader.MakerRows().names.empty()) return std::string();
  return GalleryLayout::ExifPageName(name);
}

std::vector<std::string> ExifPageLines(const TPageState& state) {
  static const TExifReader kNoExif;
  const TExifReader& reader = state.Reader != nullptr ? *state.Reader : kNoExif;
  Lines lines = {HeadLine(state, "<body><center>"),
                 "<table cellpadding=\"2\" cellspacing=\"0\" border=\"0\">",
                 "<tbody>",
                 "  <tr>",
                 "    <th valign=\"top\" bgcolor=\"#ccffff\"><big>" + std::string(kSmall) + "<big>" +
                     Pick(state.Czech, "Obecné informace o snímku", "General image information") +
                     "</big></font></font></big><br>",
                 "    </th>", "  </tr>", "  <tr>", "    <td valign=\"top\">",
                 "    <table cellpadding=\"2\" cellspacing=\"2\" border=\"1\" width=\"100%\">", "      <tbody>"};
  // Standard rows come first, then the camera's own rows below a second heading, each filtered by
  // AddTagRows.
  AddTagRows(lines, reader, reader.StandardRows());
  lines.insert(lines.end(),
               {"      </tbody>", "     </table>", "    </td>", "   </tr>", "  <tr>",
                "    <th valign=\"top\" bgcolor=\"#ccffff\"><big><font face=\"Verdana\"><font size=\"-3\"><big>" +
                    std::string(Pick(state.Czech, "Informace specifické konkrétnímu fotoaparátu",
                                     "Camera-specified information")) +
                    "</big></font></font></big><br>",
                "    </th>", "  </tr>", "  <tr>", "    <td valign=\"top\">",
                "    <table cellpadding=\"2\" cellspacing=\"2\" border=\"1\" width=\"100%\">", "      <tbody>"});
  AddTagRows(lines, reader, reader.MakerRows());
  lines.insert(lines.end(),
               {"      </tbody>", "    </table>", "    </td>", "  </tr>", "</tbody>", "</table>",
                "<br><br></center>", "<center><br>",
                Footer("<font face=\"Verdana\"><font size=-2>") + "</font><font size=-2>",
                std::string("v") + resources::kProductVersion + "</font></font></center>", "",
                "<br><font face=\"Verdana\"><font size=-2></font></font>&nbsp;", "</body></html>"});
  return lines;
}

platform::FileResult WritePhotoPages(const TPageState& state, const std::string& name, int photoWidth,
                                     int photoHeight, std::string& failed) {
  if (state.Files == nullptr) return platform::Failed(EBADF);
  // exifPage is worked out once, so the EXIF page and both photo pages agree on whether the link
  // exists and on its name.
  const std::string exifPage = ExifPageOf(state, name);
  std::vector<PageFile::TPage> pages;
  if (!exifPage.empty())
    pages.push_back({GalleryLayout::kExifFolder, exifPage, platform::JoinLines(ExifPageLines(state))});
  // A photo page is built for each screen, into that screen's folder, under the same page name.
  for (const int size : {kSize800, kSize1024})
    pages.push_back({ScreenOf(size).Folder, GalleryLayout::PhotoPageName(name),
                     platform::JoinLines(PhotoPageLines(state, size, name, photoWidth, photoHeight, exifPage))});
  platform::FileResult failure;
  // All of the photo's pages go through one PageFile::Write call, which is also handed failed
  // alongside failure.
  PageFile::Write(*state.Files, pages, state.CharSet, state.Today, &failure, &failed);
  return failure;
}

}  // namespace GalleryPages
