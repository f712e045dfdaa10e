#include "gallery/rename/PhotoRename.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "foundation/WorkNames.h"
#include "gallery/checker/ImageCRCCache.h"
#include "gallery/generate/GalleryLayout.h"
#include "gallery/generate/GalleryRecord.h"
#include "gallery/projects/HtmlProjectSettings.h"
#include "gallery/rename/PageRewrite.h"
#include "gallery/rename/PhotoRenameJournal.h"
#include "gallery/rename/RenameFolders.h"
#include "photos/IgnoreList.h"
#include "photos/JPegUtils.h"
#include "photos/OwnFiles.h"
#include "photos/WorkJournal.h"
#include "photos/batchmenu/BatchMenu.h"
#include "platform/BusyNotice.h"
#include "platform/FileSystem.h"

namespace PhotoRename {

static_assert(std::string_view(kTempSuffix).starts_with(WorkNames::kMark));
static_assert(std::string_view(kRewriteSuffix).starts_with(WorkNames::kMark));
static_assert(std::string_view(kJournalName).starts_with(WorkNames::kMark));

namespace {

using namespace detail;
namespace L = GalleryLayout;
using TProofs = std::map<std::string, GalleryRecord::TProof>;

constexpr int kMaxFinishPasses = 3;
// A page larger than this is no page of a gallery.
constexpr size_t kMaxPageBytes = size_t{64} << 20;
constexpr const char* kSizeFolders[] = {L::k800Folder, L::k1024Folder};

std::string Join(const std::string& folder, const std::string& name) {
  return StrFunc::IncludeBackslash(folder) + name;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Key(const std::string& name) { return StrFunc::UpperCaseCz(StrFunc::Trim(name)); }

// The names of folder's entries that end in suffix.
std::vector<std::string> WorkNamesIn(const platform::Folder& folder, const char* suffix) {
  std::vector<std::string> names, work;
  folder.ListNames(names);
  for (const std::string& name : names)
    if (EndsWith(name, suffix)) work.push_back(name);
  return work;
}

// The name of folder's entry that is name in some letter case: name itself
// when there is one of exactly that name; name when there is none.
std::string NameOnDisk(const platform::Folder& folder, const std::string& name) {
  platform::FileStatus status;
  if (folder.Stat(name, status)) return name;
  std::vector<std::string> names;
  folder.ListNames(names);
  const auto found = std::find_if(names.begin(), names.end(), [&name](const std::string& n) { return Key(n) == Key(name); });
  return found == names.end() ? name : *found;
}

// The folders of work names, each with what may be replaced in it.
std::vector<std::pair<std::string, TFolderKind>> WorkFolders(const std::string& folder,
                                                             const std::vector<std::string>& galleries) {
  std::vector<std::pair<std::string, TFolderKind>> folders = {
      {StrFunc::ExcludeBackslash(folder), TFolderKind::kKeep},
      {Join(folder, OwnFiles::kExifFolder), TFolderKind::kKeep},
      {Join(folder, OwnFiles::kThumbsFolder), TFolderKind::kCacheFiles},
  };
  for (const std::string& gallery : galleries)
    for (const char* sub : {L::kThumbFolder, L::kPhotoFolder, L::kExifFolder})
      folders.emplace_back(Join(gallery, sub), TFolderKind::kGalleryFiles);
  return folders;
}

// The folders of work names that a run may touch: those that could be
// opened, none of them through a link.
std::vector<std::pair<std::string, TFolderKind>> OwnWorkFolders(const std::string& folder,
                                                                const std::vector<std::string>& galleries,
                                                                TRenameFolders& folders) {
  std::vector<std::pair<std::string, TFolderKind>> own = WorkFolders(folder, galleries);
  own.erase(std::remove_if(own.begin(), own.end(), [&folders](const auto& entry) { return folders.At(entry.first) == nullptr; }),
            own.end());
  return own;
}

// One file derived from a photo, from its old name to its new one.
struct TMove {
  std::string From;
  std::string To;
  TFolderKind Kind;
};

// The derived files of a rename but the photo pages, which are rewritten.
// A photo that shares its side file and gallery outputs with another keeps
// them where they are.
std::vector<TMove> DerivedMoves(const std::string& folder, const std::vector<std::string>& galleries,
                                const std::string& from, const std::string& to, bool shared,
                                TRenameFolders& folders) {
  const std::string oldPhoto = Join(folder, from), newPhoto = Join(folder, to);
  std::vector<TMove> moves = {
      {JPegUtils::ThumbnailCacheFile(oldPhoto), JPegUtils::ThumbnailCacheFile(newPhoto), TFolderKind::kCacheFiles}};
  if (shared) return moves;
  const std::string side = BatchMenu::SideFilePath(oldPhoto), sideDir = StrFunc::ExcludeBackslash(StrFunc::ExtractDir(side));
  const platform::Folder* exif = folders.At(sideDir);
  moves.push_back({exif != nullptr ? Join(sideDir, NameOnDisk(*exif, StrFunc::ExtractName(side))) : side,
                   BatchMenu::SideFilePath(newPhoto), TFolderKind::kKeep});
  for (const std::string& gallery : galleries) {
    moves.push_back({L::OutputPath(gallery, L::kThumbFolder, L::ThumbnailName(from)),
                     L::OutputPath(gallery, L::kThumbFolder, L::ThumbnailName(to)), TFolderKind::kGalleryFiles});
    moves.push_back({L::OutputPath(gallery, L::kPhotoFolder, L::SitePhotoName(from)),
                     L::OutputPath(gallery, L::kPhotoFolder, L::SitePhotoName(to)), TFolderKind::kGalleryFiles});
    moves.push_back({L::OutputPath(gallery, L::kExifFolder, L::ExifPageName(from)),
                     L::OutputPath(gallery, L::kExifFolder, L::ExifPageName(to)), TFolderKind::kGalleryFiles});
  }
  return moves;
}

// Renames the file at from to to in the same folder, never replacing.
bool RenameNoReplace(TRenameFolders& folders, const std::string& from, const std::string& to) {
  std::string fromName, toName;
  const platform::Folder* folder = folders.Of(from, fromName);
  return folder != nullptr && folders.Of(to, toName) == folder && folder->RenameNoReplace(fromName, toName);
}

// The photos of renames whose side files and gallery outputs another photo
// of the folder shares (BatchMenu::SharedBases over the folder's photos).
std::vector<std::string> SharedPhotos(const platform::Folder* folder, const BatchMenu::TRenames& renames) {
  std::vector<platform::DirEntry> entries;
  if (folder != nullptr) folder->List(entries);
  std::vector<std::string> photos, shared;
  for (const platform::DirEntry& entry : entries)
    if (entry.status.isRegular && !entry.status.isLink && BatchMenu::IsJpegName(entry.name))
      photos.push_back(entry.name);
  const std::unordered_set<std::string> bases = BatchMenu::SharedBases(photos);
  for (const auto& rename : renames)
    if (bases.count(BatchMenu::BaseKey(rename.first)) > 0) shared.push_back(rename.first);
  return shared;
}

// Gives the new names of the gallery files the renames take along the proof
// of what they are to hold, in the galleries' records, before any file
// moves, so that generation knows them as its own afterwards
// (GalleryRecord.h): each new name of a file its record proves under its
// old name, unless a file the record does not prove (the user's) stands
// there. A photo page gets the proof of its old text here and that of its
// rewritten text once it is rewritten. False when a record cannot be
// written.
bool RecordNewNames(TRenameFolders& folders, const std::vector<std::string>& galleries,
                    const BatchMenu::TRenames& renames, const std::vector<std::string>& shared) {
  TProofs proofs;
  for (const std::string& gallery : galleries) {
    for (const auto& [from, to] : renames) {
      if (std::find(shared.begin(), shared.end(), from) != shared.end()) continue;
      const std::pair<const char*, std::string (*)(const std::string&)> outputs[] = {
          {L::kThumbFolder, L::ThumbnailName}, {L::kPhotoFolder, L::SitePhotoName},
          {L::kExifFolder, L::ExifPageName},   {L::k800Folder, L::PhotoPageName},
          {L::k1024Folder, L::PhotoPageName}};
      for (const auto& [sub, name] : outputs) {
        const std::string old = L::OutputPath(gallery, sub, name(from)), fresh = L::OutputPath(gallery, sub, name(to));
        GalleryRecord::TProof proof;
        if (folders.Proved(old) && (!folders.Exists(fresh) || folders.Proved(fresh)) && folders.ProofOf(old, proof))
          proofs[fresh] = proof;
      }
    }
  }
  return folders.AddProofs(proofs);
}

// The pages of a gallery's size folder and what becomes of them.
struct TPages {
  explicit TPages(const BatchMenu::TRenames& renames) : Names(renames) {
    for (const auto& [from, to] : renames) {
      Renamed[L::PhotoPageName(from)] = L::PhotoPageName(to);
      NewPages.insert(L::PhotoPageName(to));
    }
  }
  PageRewrite::TPageNames Names;
  // The photo pages of renamed photos, to their new names.
  std::unordered_map<std::string, std::string> Renamed;
  std::unordered_set<std::string> NewPages;
};

// Writes each page of the gallery's size folder dir that changes beside the
// page it replaces (+ kRewriteSuffix), the photo page of a renamed photo
// beside its new name; the pages themselves stay as they are, and proofs
// receives the proof of each page's new text. Only the pages the gallery's
// record proves are read: the user's own are no pages of the gallery. A
// renamed photo's page whose new name the record does not name keeps its
// name. A page that cannot be rewritten, or keeps its name, is appended to
// kept.
void RewritePagesInFolder(const std::string& dir, const TPages& pages, TRenameFolders& folders, TProofs& proofs,
                          std::vector<std::string>& kept) {
  const platform::Folder* folder = folders.At(dir);
  std::vector<platform::DirEntry> entries;
  folder->List(entries);
  for (const platform::DirEntry& entry : entries) {
    const std::string& page = entry.name;
    const std::string ext = StrFunc::LowerCaseCz(StrFunc::ExtractExt(page));
    if (!entry.status.isRegular || entry.status.isLink || page[0] == '.' ||
        page.find(WorkNames::kMark) != std::string::npos || (ext != "htm" && ext != "html") ||
        !folders.Proved(Join(dir, page)))
      continue;
    const auto renamed = pages.Renamed.find(page);
    // A page standing where a renamed one goes is stale: replaced.
    if (renamed == pages.Renamed.end() && pages.NewPages.count(page) > 0) continue;
    std::string target = renamed == pages.Renamed.end() ? page : renamed->second;
    if (target != page && !folders.Recorded(Join(dir, target))) {
      kept.push_back(Join(dir, page));
      target = page;
    }
    std::string text, rewritten;
    platform::PumpEvents();
    if (!folder->ReadWhole(page, kMaxPageBytes, text)) {
      kept.push_back(Join(dir, page));
      continue;
    }
    const bool changed = PageRewrite::RewritePageReferences(text, pages.Names, rewritten);
    if (!changed && target == page) continue;
    const std::string& bytes = changed ? rewritten : text;
    if (folder->Replace(target + kRewriteSuffix, bytes))
      proofs[Join(dir, target)] = GalleryRecord::ProofOf(bytes);
    else
      kept.push_back(Join(dir, page));
  }
}

// Whether the file of folder, standing where a work name goes, may be
// removed first: a stale cache, or an output the gallery's record proves; a
// user's file in a gallery never.
bool IsStale(TFolderKind kind, const std::string& path, TRenameFolders& folders) {
  return kind == TFolderKind::kCacheFiles || (kind == TFolderKind::kGalleryFiles && folders.Proved(path));
}

// Takes one name of key out of the names a folder holds.
void Untake(std::unordered_multiset<std::string>& taken, const std::string& key) {
  const auto found = taken.find(key);
  if (found != taken.end()) taken.erase(found);
}

// The work names of the folder dir put in place, for FinishRenames.
int FinishIn(const std::string& dir, TFolderKind kind, TRenameFolders& folders, const TEvents& events,
             std::vector<std::string>& unfinished) {
  const platform::Folder* folder = folders.At(dir);
  if (folder == nullptr) return 0;
  // The names the folder holds, as names compare: a kept file's work name
  // never takes a name another file holds in another case.
  std::vector<std::string> names;
  folder->ListNames(names);
  std::unordered_multiset<std::string> taken;
  for (const std::string& name : names) taken.insert(Key(name));
  int placed = 0;
  std::vector<std::string> left = WorkNamesIn(*folder, kTempSuffix);
  for (int pass = 0; pass < kMaxFinishPasses && !left.empty(); ++pass) {
    std::vector<std::string> still;
    for (const std::string& work : left) {
      const std::string name = work.substr(0, work.size() - (sizeof kTempSuffix - 1));
      platform::FileStatus status;
      if (folder->Stat(name, status) && IsStale(kind, Join(dir, name), folders) && folder->RemoveFile(name))
        Untake(taken, Key(name));
      const bool free = kind != TFolderKind::kKeep || taken.count(Key(name)) == 0;
      if (free && folder->RenameNoReplace(work, name)) {
        Untake(taken, Key(work));
        taken.insert(Key(name));
        ++placed;
        if (events.Finished) events.Finished();
      } else {
        still.push_back(work);
      }
    }
    const bool progress = still.size() < left.size();
    left = std::move(still);
    if (!progress) break;
  }
  for (const std::string& work : left) unfinished.push_back(Join(dir, work));
  return placed;
}

class TRun {
 public:
  TRun(const std::string& folder, TJournal journal, TRenameFolders& folders, const TEvents& events)
      : folder_(StrFunc::ExcludeBackslash(folder)), journal_(std::move(journal)), folders_(folders), events_(events) {
    result_.Refused = std::move(journal_.Refused);
  }

  TResult Go() {
    if (journal_.Pass == 1) MovePhotos();
    if (journal_.Pass == 2) MoveDerivedAndRewrite();
    if (journal_.Pass == 3) PutInPlace();
    return result_;
  }

 private:
  const platform::Folder* Photos() { return folders_.At(folder_); }
  std::string Temp(const std::string& name) const { return name + kTempSuffix; }
  bool NextPass() {
    ++journal_.Pass;
    if (Photos() != nullptr && WriteJournal(*Photos(), journal_)) return true;
    result_.Unfinished.push_back(JournalPath(folder_));
    journal_.Pass = 0;
    return false;
  }

  // Pass 1: the photos to their work names; a photo whose new name another
  // file keeps goes back, which may keep another's new name in turn.
  void MovePhotos();
  // Pass 2.
  void MoveDerivedAndRewrite();
  void RewritePages(const BatchMenu::TRenames& renames);
  void RewriteIgnoreList();
  void RewriteCache();
  // Pass 3.
  void PutInPlace();
  void CommitPages(const BatchMenu::TRenames& renames);
  void Commit(const std::string& target, bool gallery);

  // Whether the file of a gallery, or derived from a photo, is the run's to
  // move: in folders that are no links and, in a gallery, proved by its
  // record, with its new name named there.
  bool Owns(const TMove& move);

  // The renames whose derived files are their own.
  bool IsShared(const std::string& from) const;
  BatchMenu::TRenames OwnRenames() const;

  std::string folder_;
  TJournal journal_;
  TRenameFolders& folders_;
  const TEvents& events_;
  TResult result_;
};

void TRun::MovePhotos() {
  const platform::Folder* photos = Photos();
  BatchMenu::TRenames moved;
  for (const auto& rename : journal_.Renames) {
    platform::FileStatus status;
    if (photos != nullptr && (photos->Stat(Temp(rename.second), status) ||
                              photos->RenameNoReplace(rename.first, Temp(rename.second))))
      moved.push_back(rename);
    else
      result_.Failed.push_back(rename.first);
    if (events_.Step) events_.Step();
  }
  // The names the folder holds now, as names compare.
  std::vector<std::string> names;
  if (photos != nullptr) photos->ListNames(names);
  std::unordered_set<std::string> taken;
  for (const std::string& name : names) taken.insert(Key(name));
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = moved.begin(); it != moved.end();) {
      if (taken.count(Key(it->second)) > 0 && photos->RenameNoReplace(Temp(it->second), it->first)) {
        result_.Failed.push_back(it->first);
        taken.insert(Key(it->first));
        it = moved.erase(it);
        changed = true;
      } else {
        ++it;
      }
    }
  }
  journal_.Renames = std::move(moved);
  NextPass();
}

bool TRun::IsShared(const std::string& from) const {
  return std::find(journal_.Shared.begin(), journal_.Shared.end(), from) != journal_.Shared.end();
}

BatchMenu::TRenames TRun::OwnRenames() const {
  BatchMenu::TRenames own;
  for (const auto& rename : journal_.Renames)
    if (!IsShared(rename.first)) own.push_back(rename);
  return own;
}

void TRun::MoveDerivedAndRewrite() {
  for (const auto& [from, to] : journal_.Renames) {
    for (const TMove& move : DerivedMoves(folder_, journal_.Galleries, from, to, IsShared(from), folders_)) {
      const std::string work = Temp(move.To), dir = StrFunc::ExcludeBackslash(StrFunc::ExtractDir(move.From));
      // A folder that is a link is not entered: what it holds keeps its names.
      if (folders_.At(dir) == nullptr && folders_.Exists(dir)) result_.KeptOldNames.push_back(move.From);
      if (move.From == move.To || folders_.Exists(work) || !folders_.Exists(move.From)) continue;
      if (!Owns(move) || !RenameNoReplace(folders_, move.From, work)) result_.KeptOldNames.push_back(move.From);
    }
  }
  RewritePages(OwnRenames());
  RewriteIgnoreList();
  RewriteCache();
  NextPass();
}

bool TRun::Owns(const TMove& move) {
  std::string name;
  return folders_.Of(move.From, name) != nullptr && folders_.Of(move.To, name) != nullptr &&
         (move.Kind != TFolderKind::kGalleryFiles || (folders_.Proved(move.From) && folders_.Recorded(move.To)));
}

void TRun::RewritePages(const BatchMenu::TRenames& renames) {
  if (renames.empty()) return;
  const TPages pages(renames);
  TProofs proofs;
  std::vector<std::string> written;
  for (const std::string& gallery : journal_.Galleries) {
    for (const char* size : kSizeFolders) {
      const std::string dir = Join(gallery, size);
      if (folders_.At(dir) != nullptr)
        RewritePagesInFolder(dir, pages, folders_, proofs, result_.KeptOldNames);
      else if (folders_.At(gallery) != nullptr && folders_.Exists(dir))
        result_.KeptOldNames.push_back(dir);
    }
  }
  // The rewritten texts are proved before any page takes one; a page whose
  // proof the record cannot take keeps its old text.
  if (folders_.AddProofs(proofs)) return;
  for (const auto& [page, proof] : proofs) {
    std::string name;
    if (const platform::Folder* folder = folders_.Of(page, name)) folder->RemoveFile(name + kRewriteSuffix);
    result_.KeptOldNames.push_back(page);
  }
}

void TRun::RewriteIgnoreList() {
  const platform::Folder* photos = Photos();
  const std::string file = Join(folder_, OwnFiles::kIgnoreList);
  if (photos == nullptr || !folders_.Exists(file)) return;
  TIgnoreList list;
  if (!list.Load(folder_)) {
    result_.KeptOldNames.push_back(file);
  } else if (list.Rename(journal_.Renames) &&
             !photos->Replace(std::string(OwnFiles::kIgnoreList) + kRewriteSuffix, list.Text(), true)) {
    result_.KeptOldNames.push_back(file);
  }
}

void TRun::RewriteCache() {
  const platform::Folder* photos = Photos();
  const std::string file = Join(folder_, OwnFiles::kCheckerCache);
  if (photos == nullptr || !folders_.Exists(file)) return;
  std::vector<ImageCRC::TCheckerField> records = ImageCRC::ReadCacheFile(*photos, OwnFiles::kCheckerCache);
  // Each photo takes the first record of its name (exactly, else in another
  // case), all at once.
  std::unordered_map<std::string, size_t> exact, byKey;
  for (size_t i = records.size(); i-- > 0;) {
    exact[records[i].name] = i;
    byKey[Key(records[i].name)] = i;
  }
  std::vector<std::pair<size_t, std::string>> changes;
  for (const auto& [from, to] : journal_.Renames) {
    if (const auto found = exact.find(from); found != exact.end()) {
      changes.emplace_back(found->second, to);
    } else if (const auto twin = byKey.find(Key(from)); twin != byKey.end()) {
      changes.emplace_back(twin->second, to);
    }
  }
  if (changes.empty()) return;
  for (const auto& [index, to] : changes) records[index].name = to;
  if (!ImageCRC::WriteCacheFile(*photos, std::string(OwnFiles::kCheckerCache) + kRewriteSuffix, records))
    result_.KeptOldNames.push_back(file);
}

void TRun::PutInPlace() {
  const auto folders = OwnWorkFolders(folder_, journal_.Galleries, folders_);
  if (events_.Finishing) {
    size_t count = 0;
    for (const auto& [dir, kind] : folders) count += WorkNamesIn(*folders_.At(dir), kTempSuffix).size();
    events_.Finishing(static_cast<int>(count));
  }
  for (const auto& [dir, kind] : folders) FinishIn(dir, kind, folders_, events_, result_.Unfinished);
  CommitPages(OwnRenames());
  for (const char* name : {OwnFiles::kIgnoreList, OwnFiles::kCheckerCache}) Commit(Join(folder_, name), false);
  for (const auto& rename : journal_.Renames)
    if (folders_.Exists(Join(folder_, rename.second))) ++result_.Renamed;
  if (result_.Unfinished.empty() && (Photos() == nullptr || !RemoveJournal(*Photos())))
    result_.Unfinished.push_back(JournalPath(folder_));
}

void TRun::CommitPages(const BatchMenu::TRenames& renames) {
  std::unordered_set<std::string> newPages;
  for (const auto& rename : renames) newPages.insert(L::PhotoPageName(rename.second));
  for (const std::string& gallery : journal_.Galleries) {
    for (const char* size : kSizeFolders) {
      const std::string dir = Join(gallery, size);
      const platform::Folder* folder = folders_.At(dir);
      if (folder == nullptr) continue;
      // Only pages of the record are replaced: a work name beside any other
      // file is none of the run's.
      for (const std::string& work : WorkNamesIn(*folder, kRewriteSuffix)) {
        const std::string page = Join(dir, work.substr(0, work.size() - (sizeof kRewriteSuffix - 1)));
        if (folders_.Recorded(page)) Commit(page, true);
      }
      // The old page of a renamed photo goes once the new one is there.
      for (const auto& [from, to] : renames) {
        const std::string page = L::PhotoPageName(from), fresh = Join(dir, L::PhotoPageName(to));
        if (newPages.count(page) == 0 && folders_.Proved(Join(dir, page)) && folders_.Recorded(fresh) &&
            folders_.Exists(fresh))
          folder->RemoveFile(page);
      }
    }
  }
}

// Puts the rewritten target in its place; in a gallery only over a file its
// record proves, or none.
void TRun::Commit(const std::string& target, bool gallery) {
  std::string name;
  const platform::Folder* folder = folders_.Of(target, name);
  const std::string work = target + kRewriteSuffix;
  if (folder == nullptr || !folders_.Exists(work)) return;
  if ((gallery && folders_.Exists(target) && !folders_.Proved(target)) ||
      !folder->RenameReplace(name + kRewriteSuffix, name))
    result_.Unfinished.push_back(work);
}

// Keeps of the journal's galleries those among galleries, under the names
// galleries gives them; the others are refused.
void KeepGalleriesOfNow(TJournal& journal, const std::vector<std::string>& galleries) {
  std::vector<std::string> kept;
  for (const std::string& recorded : journal.Galleries) {
    const auto now = std::find_if(galleries.begin(), galleries.end(), [&recorded](const std::string& gallery) {
      return HtmlProjectSettings::SameFolder(gallery, recorded);
    });
    if (now == galleries.end())
      journal.Refused.push_back(WorkJournal::EscapeField(recorded));
    else if (std::find(kept.begin(), kept.end(), *now) == kept.end())
      kept.push_back(*now);
  }
  journal.Galleries = std::move(kept);
}

// Takes out of renames those a journal could not hold, into failed.
BatchMenu::TRenames JournalRenames(const BatchMenu::TRenames& renames, std::vector<std::string>& failed) {
  BatchMenu::TRenames kept;
  for (const auto& rename : renames) {
    if (IsPhotoName(rename.first) && IsPhotoName(rename.second))
      kept.push_back(rename);
    else
      failed.push_back(rename.first);
  }
  return kept;
}

}  // namespace

std::vector<std::string> GalleriesOf(const std::string& folder) {
  std::vector<std::string> galleries;
  std::vector<THtmlProject> projects;
  HtmlProjectSettings::ReadProjects(projects);
  std::unordered_set<std::string> seen;
  for (const THtmlProject& project : projects) {
    const std::string dir = HtmlProjectSettings::FolderKey(project.HtmlDir);
    if (HtmlProjectSettings::SameFolder(project.PhotoFolder, folder) && !dir.empty() &&
        DosFunc::DirectoryExistsLong(dir) && seen.insert(dir).second)
      galleries.push_back(dir);
  }
  return galleries;
}

bool HasLeftovers(const std::string& folder, const std::vector<std::string>& galleries) {
  TRenameFolders folders(folder, galleries);
  if (folders.Exists(JournalPath(folder))) return true;
  for (const auto& [dir, kind] : OwnWorkFolders(folder, galleries, folders))
    if (!WorkNamesIn(*folders.At(dir), kTempSuffix).empty()) return true;
  return false;
}

TResult FinishInterrupted(const std::string& folder, const std::vector<std::string>& galleries,
                          const TEvents& events) {
  TJournal journal;
  TRenameFolders opened(folder, galleries);
  const platform::Folder* photos = opened.At(StrFunc::ExcludeBackslash(folder));
  switch (photos == nullptr ? TJournalRead::kDamaged : ReadJournal(*photos, journal)) {
    case TJournalRead::kRead:
      // Only the folder's galleries now: what was opened for them serves.
      KeepGalleriesOfNow(journal, galleries);
      // The run that wrote the journal recorded the new names first; a
      // journal that came with the folder did not. Where the record cannot
      // take them, the files keep their old names.
      (void)RecordNewNames(opened, journal.Galleries, journal.Renames, journal.Shared);
      return TRun(folder, std::move(journal), opened, events).Go();
    case TJournalRead::kDamaged: {
      TResult result;
      result.Unfinished.push_back(JournalPath(folder));
      return result;
    }
    case TJournalRead::kNone:
      break;
  }
  TResult result;
  for (const auto& [dir, kind] : OwnWorkFolders(folder, galleries, opened))
    result.Renamed += FinishIn(dir, kind, opened, events, result.Unfinished);
  return result;
}

TResult Run(const std::string& folder, const BatchMenu::TRenames& renames,
            const std::vector<std::string>& galleries, const TEvents& events) {
  std::vector<std::string> unfit;
  const BatchMenu::TRenames fit = JournalRenames(renames, unfit);
  if (fit.empty()) {
    TResult result;
    result.Failed = std::move(unfit);
    return result;
  }
  TRenameFolders folders(folder, galleries);
  const platform::Folder* photos = folders.At(StrFunc::ExcludeBackslash(folder));
  TJournal journal;
  journal.Galleries = galleries;
  journal.Shared = SharedPhotos(photos, fit);
  journal.Renames = fit;
  if (photos == nullptr || !RecordNewNames(folders, galleries, fit, journal.Shared) || !WriteJournal(*photos, journal)) {
    TResult result;
    result.NotStarted = true;
    return result;
  }
  TResult result = TRun(folder, std::move(journal), folders, events).Go();
  result.Failed.insert(result.Failed.end(), unfit.begin(), unfit.end());
  return result;
}

int FinishRenames(const std::string& folder, TFolderKind kind, const TEvents& events,
                  std::vector<std::string>& unfinished) {
  // A gallery's subfolder is opened from its gallery, and a photo folder's
  // "exif" and "thumbs" from the photo folder: never through a link.
  const std::string dir = StrFunc::ExcludeBackslash(folder), above = StrFunc::ExcludeBackslash(StrFunc::ExtractDir(dir));
  const std::string name = StrFunc::ExtractName(dir);
  const bool sub = name == OwnFiles::kExifFolder || name == OwnFiles::kThumbsFolder;
  TRenameFolders folders(kind == TFolderKind::kGalleryFiles ? std::string() : sub ? above : dir,
                         kind == TFolderKind::kGalleryFiles ? std::vector<std::string>{above} : std::vector<std::string>{});
  return FinishIn(dir, kind, folders, events, unfinished);
}

}  // namespace PhotoRename
