/*
 * Carries out the name-based file operations on top of the platform layer. Almost every call
 * passes its name through SystemPath, which drops the long-path prefix and then runs ResolveCase.
 * That keeps a path that exists as written and otherwise matches the missing levels without regard
 * to case. Listings go through SortedListing, so every search sees entries in SortByName order.
 * EntryOf turns a platform status into the TFoundEntry that the searches hand out. FindFirstLong
 * collects all matches at once and FindNextLong only steps through them, so FindCloseLong merely
 * clears the list.
 */
#include "foundation/DosFunc.h"

#include <algorithm>

#include "foundation/DosFuncPath.h"
#include "foundation/StrFunc.h"
#include "foundation/Utf8.h"
#include "platform/FileSystem.h"

namespace DosFunc {

namespace {

bool Exists(const std::string& path) {
  platform::FileStatus st;
  return platform::LinkStatPath(path, st);
}

// Returns the path the system should get; a path that exists is kept unchanged.
std::string ResolveCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  // Most often only the last level is missing, as for the new name of a
  // rename: its folder needs no walk.
  const size_t slash = path.find_last_of('/');
  // The shortcut is skipped for a name directly below the root, such as "/x", and for a path
  // ending in "/". Both go through the full walk.
  if (slash != std::string::npos && slash > 0 && slash + 1 < path.size()) {
    const std::string dir = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    std::string actual;
    const CaseLookup lookup = LookUpByCase(dir, name, actual);
    // Only a NoFolder answer falls through to the walk. Any other answer joins the folder with the
    // real name when it was found, or with the name as written.
    if (lookup != CaseLookup::NoFolder)
      return JoinPath(dir, lookup == CaseLookup::Found ? actual : name);
  }
  // The leading "/" of an absolute path is kept, because the split below drops empty parts.
  std::string resolved = path.front() == '/' ? "/" : "";
  bool found = true;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string candidate = JoinPath(resolved, part);
    std::string actual;
    // Once one level cannot be found, found stays false and every later level is appended as
    // written. "." and ".." are never looked up.
    if (found && part != "." && part != ".." && !Exists(candidate)) {
      found = FindByCase(resolved, part, actual);
      if (found) candidate = JoinPath(resolved, actual);
    }
    resolved = candidate;
  }
  // The walk dropped the trailing "/", so it is put back.
  if (path.back() == '/') resolved = StrFunc::IncludeBackslash(resolved);
  return resolved;
}

// Only hidden, system, volume and folder bits can exclude an entry. AttributesOf never sets the
// first three, so in practice only faDirectory matters. With mask 0 folders are skipped; with mask
// faDirectory (0x10) they are kept.
bool WantedAttr(int32_t entryAttr, int32_t mask) {
  if (mask == faAnyFile) return true;
  const int32_t excluded = (faHidden | faSysFile | faVolumeID | faDirectory) & ~mask;
  return (entryAttr & excluded) == 0;
}

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

}  // namespace

// --- Shared helpers ---------------------------------------------------------

std::string SystemPath(std::string_view name) {
  return ResolveCase(StrFunc::StripLongPathPrefix(StrFunc::LongPathName(name)));
}

std::string EntryPath(std::string_view name) {
  std::string path = SystemPath(name);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  return StrFunc::IncludeBackslash(dir) + std::string(name);
}

bool SortedListing(const std::string& systemDir, std::vector<platform::DirEntry>& entries) {
  if (!platform::ListDirectory(systemDir, entries)) return false;
  SortByName(entries);
  return true;
}

int32_t AttributesOf(const platform::FileStatus& status) {
  int32_t attr = 0;
  if (status.isDirectory) attr |= faDirectory;
  if (status.isLink) attr |= faReparsePoint;
  // Read-only means no write bit for owner, group or others. Mode 0444 gives faReadOnly, and 0644
  // does not.
  if ((status.mode & 0222) == 0) attr |= faReadOnly;
  return attr;
}

TFoundEntry EntryOf(std::string_view name, const platform::FileStatus& status) {
  TFoundEntry e;
  e.Name = std::string(name);
  e.Size = status.isDirectory ? 0 : status.size;
  e.Attr = AttributesOf(status);
  e.Time = DateTime::FromUnixTime(status.modifiedSeconds);
  e.Regular = status.isRegular;
  // Only the fraction of the second is stored, so it fits in 32 bits.
  e.Nanoseconds = int32_t(status.modifiedNanoseconds);
  e.Born = status.bornNanoseconds;
  e.Serial = status.inode;
  return e;
}

// Link status comes first, so a dangling link still succeeds with isLink set. A link that resolves
// takes its target's data but keeps isLink.
bool StatEntry(const std::string& systemPath, platform::FileStatus& status) {
  if (!platform::LinkStatPath(systemPath, status)) return false;
  platform::FileStatus target;
  if (status.isLink && platform::StatPath(systemPath, target)) {
    status = target;
    status.isLink = true;
  }
  return true;
}

// Both sides follow links, so a link and its target count as the same file. A missing side gives
// false.
bool SameFile(const std::string& a, const std::string& b) {
  platform::FileStatus sa, sb;
  return platform::StatPath(a, sa) && platform::StatPath(b, sb) && sa.device == sb.device &&
         sa.inode == sb.inode;
}

bool IsProtected(const platform::FileStatus& status) {
  // A folder always counts as protected. A file counts only when it has no write bit at all; a
  // link never does.
  return status.isDirectory || (!status.isLink && (status.mode & 0222) == 0);
}

std::string Absolute(std::string_view path) {
  const std::string plain = StrFunc::StripLongPathPrefix(StrFunc::LongPathName(path));
  const std::string full = StrFunc::ExpandPath(plain);
  // Trailing separators are removed, except when the result is the root itself.
  return full == "/" ? full : StrFunc::ExcludeBackslash(full);
}

std::string Parent(const std::string& path) {
  const std::string parent = StrFunc::ExtractDir(path);
  // ExtractDir gives back the path unchanged when there is no level above it, and that case is
  // reported as empty.
  return parent == path ? std::string() : parent;
}

// --- Existence and folders --------------------------------------------------

bool FileExistsLong(std::string_view name) {
  TFoundEntry entry;
  // Goes through FindFileLong, so case-insensitive lookup and masks apply, and a folder counts
  // too.
  return FindFileLong(name, entry);
}

bool FileExistsW(std::u16string_view name) { return FileExistsLong(Utf8::FromUtf16(name)); }

bool DirectoryExistsLong(std::string_view name) {
  if (name.empty()) return false;
  platform::FileStatus st;
  // StatPath follows a link, so a link to a folder counts as a folder.
  return platform::StatPath(SystemPath(name), st) && st.isDirectory;
}

std::string ExistingPathLong(std::string_view name) { return SystemPath(name); }

bool CreateDirLong(std::string_view name) { return platform::MakeDirectory(SystemPath(name)); }

bool RemoveDirLong(std::string_view name) { return platform::RemoveDirectory(SystemPath(name)); }

bool IsReparsePoint(std::string_view name) {
  platform::FileStatus st;
  return !name.empty() && platform::LinkStatPath(EntryPath(name), st) && st.isLink;
}

bool DeleteFileLong(std::string_view name) { return platform::RemoveFile(SystemPath(name)); }

// --- Dates, attributes, sizes -----------------------------------------------

TDateTime GetFileDateTime(std::string_view name) {
  platform::FileStatus st;
  // An empty name or a missing entry gives 0.
  if (name.empty() || !platform::StatPath(SystemPath(name), st)) return 0;
  return DateTime::FromUnixTime(st.modifiedSeconds);
}

void SetFileDateTime(std::string_view name, TDateTime value) {
  int64_t seconds = 0;
  // A value that cannot be converted to Unix seconds leaves the file untouched.
  if (!name.empty() && DateTime::ToUnixTime(value, seconds))
    platform::SetModifiedTime(SystemPath(name), seconds);
}

int32_t GetFileAttr(std::string_view name) {
  platform::FileStatus st;
  if (name.empty() || !StatEntry(SystemPath(name), st)) return -1;
  return AttributesOf(st);
}

bool SetFileAttr(std::string_view name, int32_t attr) {
  // Only the read-only bit is used; all others are ignored.
  return !name.empty() && platform::SetWritable(SystemPath(name), (attr & faReadOnly) == 0);
}

int64_t GetFileSize64(std::string_view name) {
  platform::FileStatus st;
  if (name.empty() || !platform::StatPath(SystemPath(name), st)) return -1;
  // Follows links; a folder reports size 0.
  return st.isDirectory ? 0 : st.size;
}

bool GetFileInfo(std::string_view name, int64_t& size, TDateTime& date, int32_t& attr) {
  TFoundEntry entry;
  // All three outputs get their "missing" values, so callers never see stale data.
  if (!FindFileLong(name, entry)) {
    size = -1;
    date = 0;
    attr = -1;
    return false;
  }
  size = entry.Size;
  date = entry.Time;
  attr = entry.Attr;
  return true;
}

// --- Searches ---------------------------------------------------------------

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  if (mask == "*" || mask == "*.*") return true;
  // Besides the plain match, a mask ending in ".*" also matches a name with no dot. For example,
  // "readme" fails "readme.*" but then matches "readme". A mask of just ".*" is too short for
  // this.
  if (StrFunc::MatchesMask(name, mask, false)) return true;
  if (mask.size() > 2 && mask.substr(mask.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return StrFunc::MatchesMask(name, mask.substr(0, mask.size() - 2), false);
  return false;
}

int FindFirstLong(std::string_view pattern, int32_t attr, TSearchRec& rec) {
  rec = TSearchRec();
  const std::string full = StrFunc::StripLongPathPrefix(StrFunc::LongPathName(pattern));
  const std::string mask = StrFunc::ExtractName(full);
  const std::string dir = StrFunc::ExtractDir(full);
  std::vector<platform::DirEntry> entries;
  // The pattern is split into folder and mask; an empty folder lists ".". The mask itself is
  // matched, never case-resolved.
  if (mask.empty() || !SortedListing(dir.empty() ? "." : SystemPath(dir), entries))
    return kFindNotFound;
  for (const platform::DirEntry& e : entries) {
    const TFoundEntry found = EntryOf(e.name, e.status);
    if (WantedAttr(found.Attr, attr) && MatchesFileMask(e.name, mask)) rec.Matches.push_back(found);
  }
  if (rec.Matches.empty()) return kFindNotFound;
  // All matches are gathered first, and FindNextLong then moves the first one into rec.
  return FindNextLong(rec);
}

int FindNextLong(TSearchRec& rec) {
  if (rec.Next >= rec.Matches.size()) return kFindNoMoreFiles;
  // Copies the match into rec's own TFoundEntry part, so rec itself is the current entry.
  static_cast<TFoundEntry&>(rec) = rec.Matches[rec.Next++];
  return kFindOk;
}

void SortByName(std::vector<platform::DirEntry>& entries) {
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    keys.emplace_back(StrFunc::UpperCaseCz(entries[i].name), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    // Names equal when upper-cased are ordered byte by byte, so "A" comes before "a" and the order
    // is fixed.
    return entries[a.second].name < entries[b.second].name;
  });
  std::vector<platform::DirEntry> sorted;
  sorted.reserve(entries.size());
  // Entries are moved out of the input and then replaced by the sorted list.
  for (const auto& k : keys) sorted.push_back(std::move(entries[k.second]));
  entries = std::move(sorted);
}

bool ListFolderLong(std::string_view dir, std::vector<TFoundEntry>& entries) {
  // Cleared first, so a failure leaves the list empty.
  entries.clear();
  std::vector<platform::DirEntry> listed;
  if (dir.empty() || !SortedListing(SystemPath(dir), listed)) return false;
  entries.reserve(listed.size());
  for (const platform::DirEntry& e : listed) entries.push_back(EntryOf(e.name, e.status));
  return true;
}

void FindCloseLong(TSearchRec& rec) {
  rec.Matches.clear();
  rec.Next = 0;
}

bool FindFileLong(std::string_view name, TFoundEntry& entry) {
  if (StrFunc::Trim(name).empty()) return false;
  // Only wildcards in the last level start a search. The result is then the first match in name
  // order.
  if (HasWildcards(StrFunc::ExtractName(name))) {
    TSearchRec rec;
    if (FindFirstLong(name, faAnyFile, rec) != kFindOk) return false;
    entry = rec;
    return true;
  }
  // The name as written first; only a missing one is looked up in another
  // case. Names a run keeps answer at once.
  std::string path = StrFunc::StripLongPathPrefix(StrFunc::LongPathName(name));
  std::string kept;
  const CaseLookup lookup = LookUpKept(path, kept);
  // A Missing answer ends the call at once. Found swaps in the kept name.
  if (lookup == CaseLookup::Missing) return false;
  if (lookup == CaseLookup::Found) path = kept;
  platform::FileStatus st;
  if (!StatEntry(path, st)) {
    std::string found;
    const CaseLookup onDisk = LookUpPath(path, found);
    if (onDisk == CaseLookup::Missing) return false;
    // When the disk lookup neither finds the name nor rules it out, the case-resolved form of the
    // original name is stated instead.
    path = onDisk == CaseLookup::Found ? found : SystemPath(name);
    if (!StatEntry(path, st)) return false;
  }
  // The reported name is the last level of the resolved path, so it carries the case it has on
  // disk.
  entry = EntryOf(StrFunc::ExtractName(StrFunc::ExcludeBackslash(path)), st);
  return true;
}

namespace {

std::string TwoDigits(int v) {
  // Handles only 0 to 99, so DateText splits the year into two pairs. For example, 987 becomes
  // "09" + "87".
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// "yyyy-mm-dd hh:nn:ss"; empty for a value that is not a date.
std::string DateText(TDateTime value) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (!DateTime::DecodeDateTime(value, y, mo, d, h, mi, s, ms)) return std::string();
  return TwoDigits(y / 100) + TwoDigits(y % 100) + "-" + TwoDigits(mo) + "-" + TwoDigits(d) + " " +
         TwoDigits(h) + ":" + TwoDigits(mi) + ":" + TwoDigits(s);
}

// The settings one FindFilesEx call passes unchanged through every level of the walk.
struct WalkOptions {
  std::string mask;
  bool recursive;
  bool withDirs;
  bool withDate;
  std::string extra;
};

// Lists one folder's matches before entering any subfolder. relative grows by "name/" at each
// level, and folders are written as "*sub/inner".
void Walk(const std::string& systemDir, const std::string& relative, const WalkOptions& opt,
          std::vector<std::string>& out) {
  std::vector<platform::DirEntry> entries;
  if (!SortedListing(systemDir, entries)) return;
  for (const platform::DirEntry& e : entries) {
    if (e.status.isDirectory && !opt.withDirs) continue;
    // The mask filters only the names listed. Recursion below enters every subfolder whatever its
    // name.
    if (!MatchesFileMask(e.name, opt.mask)) continue;
    std::string line = (e.status.isDirectory ? "*" : "") + relative + e.name;
    if (opt.withDate) line += "|" + DateText(DateTime::FromUnixTime(e.status.modifiedSeconds));
    if (!opt.extra.empty()) line += "|" + opt.extra;
    out.push_back(std::move(line));
  }
  if (!opt.recursive) return;
  for (const platform::DirEntry& e : entries) {
    // A link to a folder may be listed, but the walk never enters it.
    if (e.status.isDirectory && !e.status.isLink)
      Walk(JoinPath(systemDir, e.name), relative + e.name + "/", opt, out);
  }
}

}  // namespace

std::vector<std::string> FindFilesEx(std::string_view dir, std::string_view mask, bool recursive,
                                     bool withDirs, bool withDate, std::string_view extra) {
  std::vector<std::string> out;
  // A missing folder gives an empty list rather than a failure.
  if (!DirectoryExistsLong(dir)) return out;
  const WalkOptions opt{std::string(mask), recursive, withDirs, withDate, std::string(extra)};
  Walk(SystemPath(dir), std::string(), opt, out);
  return out;
}

std::vector<std::string> FindFiles(std::string_view dir, bool recursive) {
  return FindFilesEx(dir, "*.*", recursive, false, false, "");
}

// --- Drives -----------------------------------------------------------------

int GetDriveKind(char) { return 0; }

std::string ListDrives(std::vector<std::string>* list) {
  // Nothing is ever added, so a given list always ends up empty.
  if (list != nullptr) list->clear();
  return std::string();
}

}  // namespace DosFunc
