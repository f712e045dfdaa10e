/*
 * Checks a gallery project against the other stored projects and returns the first problem found,
 * in a fixed order: name length, then the output and photo folders, then the shortcut, then the
 * four size texts. Folder checks compare paths normalized by HtmlProjectSettings::FolderKey and
 * then resolved. They also treat two existing folders with the same device and inode as one, so a
 * second mount of a folder is caught. A clash with another project can report that project's
 * record index through other. ProblemText turns a problem into the number of its text.
 */
#include "gallery/projects/HtmlProjectCheck.h"

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "foundation/Utf8.h"
#include "gallery/projects/HtmlProjectRec.h"
#include "gallery/projects/HtmlProjectSettings.h"
#include "platform/FileSystem.h"
#include "platform/ResolvedPath.h"

namespace HtmlProjectCheck {

namespace {

// Minimum length of name and shortcut, counted in UTF-8 characters, not bytes.
constexpr size_t kMinLength = 3;
// Nine digits keep any value below 10^9, so it can be multiplied by 1024 in an int64_t without
// overflow.
constexpr int kMaxSizeDigits = 9;

struct TProblemText {
  TProblem problem;
  int text;
};
// Both too-long problems share one text. kNone, and any problem not listed here, gives -1 in
// ProblemText.
constexpr TProblemText kTexts[] = {
    {TProblem::kNameTooShort, 623},      {TProblem::kOutputTooLong, 624},
    {TProblem::kOutputNotAbsolute, 625}, {TProblem::kOutputMissing, 626},
    {TProblem::kPhotoFolderTooLong, 624}, {TProblem::kOutputIsPhotos, 627},
    {TProblem::kShortcutTooShort, 628},  {TProblem::kShortcutNotPlain, 629},
    {TProblem::kShortcutTaken, 630},     {TProblem::kNotNumber, 631},
    {TProblem::kOutputOfOther, 735},     {TProblem::kPhotosInOtherOutput, 739},
};

// A folder as the check compares it: its resolved path.
std::string Resolved(const std::string& folder) {
  return platform::ResolvedPath(HtmlProjectSettings::FolderKey(folder));
}

// Both exist and are one folder (a bind mount, a second mount of a disk).
bool SameIdentity(const std::string& a, const std::string& b) {
  platform::FileStatus first, second;
  // Only the first path must be a directory. A path that cannot be stat'ed, such as a folder not
  // yet made, never matches.
  return platform::StatPath(a, first) && platform::StatPath(b, second) && first.isDirectory &&
         first.device == second.device && first.inode == second.inode;
}

// inner is outer or lies somewhere inside it, by whole path components:
// "/a/bc" is not inside "/a/b". Both resolved.
bool Within(const std::string& inner, const std::string& outer) {
  if (inner.empty() || outer.empty()) return false;
  if (inner == outer) return true;
  // For the root every absolute path matches; elsewhere the trailing slash stops "/a/bc" matching
  // "/a/b".
  const std::string prefix = outer == "/" ? outer : outer + "/";
  return inner.compare(0, prefix.size(), prefix) == 0;
}

bool OutputHoldsPhotos(const THtmlProject& p) {
  const std::string html = Resolved(p.HtmlDir);
  const std::string photos = Resolved(p.PhotoFolder);
  return Within(photos, html) || SameIdentity(photos, html);
}

// The record number of the first other stored project whose output folder
// clashes with folder (resolved) by clash; -1 when none.
template <typename Clash>
int OtherOutput(const std::string& folder, int projectIndex, const std::vector<THtmlProject>& stored,
                Clash clash) {
  for (size_t i = 0; i < stored.size(); ++i) {
    const std::string& dir = stored[i].HtmlDir;
    // The project's own record and projects with a blank output are skipped; the first clashing
    // record is the one returned.
    if (static_cast<int>(i) == projectIndex || StrFunc::Trim(dir).empty()) continue;
    if (clash(folder, Resolved(dir))) return static_cast<int>(i);
  }
  return -1;
}

// Another project's output folder is, holds or lies inside project's.
int OutputOfOther(const THtmlProject& p, int projectIndex, const std::vector<THtmlProject>& stored) {
  return OtherOutput(Resolved(p.HtmlDir), projectIndex, stored,
                     [](const std::string& html, const std::string& other) {
                       // Checked both ways, so the other output may hold this one or lie inside
                       // it.
                       return Within(html, other) || Within(other, html) || SameIdentity(html, other);
                     });
}

// The photo folder is another project's output folder or lies inside it: a
// generation there would take the photos for that gallery's files, and a
// rename in the folder would break that gallery.
int PhotosInOtherOutput(const THtmlProject& p, int projectIndex,
                        const std::vector<THtmlProject>& stored) {
  // A project without a photo folder has nothing to clash with.
  if (p.PhotoFolder.empty()) return -1;
  return OtherOutput(Resolved(p.PhotoFolder), projectIndex, stored,
                     [](const std::string& photos, const std::string& other) {
                       return Within(photos, other) || SameIdentity(photos, other);
                     });
}

bool OutputUsable(const std::string& htmlDir) {
  // A folder not yet there is accepted when no file has its name and the folder above exists.
  if (DosFunc::DirectoryExistsLong(htmlDir)) return true;
  const std::string above = FolderAbove(htmlDir);
  return !DosFunc::FileExistsLong(htmlDir) && !above.empty() && DosFunc::DirectoryExistsLong(above);
}


std::string ShortcutKey(const std::string& shortcut) {
  // Trimmed and lowercased, so "Trip " and "trip" count as one shortcut.
  return StrFunc::LowerCaseCz(StrFunc::Trim(shortcut));
}

bool ShortcutTaken(const std::string& shortcut, int projectIndex,
                   const std::vector<THtmlProject>& stored) {
  const std::string key = ShortcutKey(shortcut);
  for (size_t i = 0; i < stored.size(); ++i) {
    if (static_cast<int>(i) != projectIndex && ShortcutKey(stored[i].Shortcut) == key) return true;
  }
  return false;
}

bool AllNumbers(const THtmlProject& p) {
  int64_t value = 0;
  // Only whether each text parses matters; the values are discarded.
  for (const std::string* text : {&p.ImgMaxSize, &p.ImgTolerance, &p.TbMaxSize, &p.TbTolerance}) {
    if (!SizeValue(*text, value)) return false;
  }
  return true;
}

TProblem OutputProblem(const THtmlProject& p, int projectIndex,
                       const std::vector<THtmlProject>& stored, int* other) {
  // The length is checked in bytes against the record's capacity, before any other test.
  if (p.HtmlDir.size() > HtmlProjectRec::kFolderCapacity) return TProblem::kOutputTooLong;
  // Absolute here means starting with '/'.
  if (p.HtmlDir.empty() || p.HtmlDir[0] != '/') return TProblem::kOutputNotAbsolute;
  if (!OutputUsable(p.HtmlDir)) return TProblem::kOutputMissing;
  if (p.PhotoFolder.size() > HtmlProjectRec::kFolderCapacity) return TProblem::kPhotoFolderTooLong;
  if (!p.PhotoFolder.empty() && OutputHoldsPhotos(p)) return TProblem::kOutputIsPhotos;
  // An output clash takes precedence; the photo clash is looked at only when the output has none.
  TProblem problem = TProblem::kOutputOfOther;
  int clash = OutputOfOther(p, projectIndex, stored);
  if (clash < 0) {
    problem = TProblem::kPhotosInOtherOutput;
    clash = PhotosInOtherOutput(p, projectIndex, stored);
  }
  if (clash < 0) return TProblem::kNone;
  // other is written only when a clash is found and is left untouched otherwise.
  if (other != nullptr) *other = clash;
  return problem;
}

TProblem ShortcutProblem(const THtmlProject& p, int projectIndex,
                         const std::vector<THtmlProject>& stored) {
  // The minimum counts characters, while the capacity below counts bytes.
  if (Utf8::Length(p.Shortcut) < kMinLength) return TProblem::kShortcutTooShort;
  if (p.Shortcut.size() > HtmlProjectRec::kShortcutCapacity || !IsPlainName(p.Shortcut))
    return TProblem::kShortcutNotPlain;
  if (ShortcutTaken(p.Shortcut, projectIndex, stored)) return TProblem::kShortcutTaken;
  return TProblem::kNone;
}

}  // namespace

bool IsPlainName(const std::string& name) {
  // Bytes of 0x80 and above pass when they form valid UTF-8; control characters, DEL and both
  // kinds of slash never do.
  if (name.empty() || name == "." || name == ".." || !Utf8::IsValid(name)) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

TProblem Check(const THtmlProject& project, int projectIndex,
               const std::vector<THtmlProject>& stored, int* other) {
  // The first failing group decides, and the groups after it are not checked.
  if (Utf8::Length(project.ProjectName) < kMinLength) return TProblem::kNameTooShort;
  if (const TProblem problem = OutputProblem(project, projectIndex, stored, other);
      problem != TProblem::kNone)
    return problem;
  if (const TProblem problem = ShortcutProblem(project, projectIndex, stored);
      problem != TProblem::kNone)
    return problem;
  return AllNumbers(project) ? TProblem::kNone : TProblem::kNotNumber;
}

int ProblemText(TProblem problem) {
  for (const TProblemText& entry : kTexts) {
    if (entry.problem == problem) return entry.text;
  }
  return -1;
}

bool SizeValue(const std::string& text, int64_t& value) {
  const std::string digits = StrFunc::Trim(text);
  // Example: " 120 " gives 120, while "1e3", "-5" and a ten-digit text give false and leave value
  // untouched.
  if (digits.empty() || digits.size() > kMaxSizeDigits) return false;
  int64_t result = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  value = result;
  return true;
}

std::string FolderAbove(const std::string& folder) {
  const std::string key = HtmlProjectSettings::FolderKey(folder);
  // An empty folder and the root have no folder above, so the result is empty.
  if (key.empty() || key == "/") return std::string();
  const std::string above = StrFunc::ExtractDir(key);
  // An empty directory part also gives empty; otherwise it is normalized the same way as the
  // folder itself.
  return above.empty() ? std::string() : HtmlProjectSettings::FolderKey(above);
}

}  // namespace HtmlProjectCheck
