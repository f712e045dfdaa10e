/*
 * Turns one folder into the media files and subfolders the batch actions work on, and opens
 * folders as shared handles. ScanFolder lists the folder sorted through its handle, drops links
 * and names the platform rejects, keeps subfolders as the rule allows, and keeps regular files
 * whose standing name has a media extension. Each file keeps the handle its folder was listed
 * through. MediaFileOf builds the same record for a single path, and TChosenFolders lets many
 * paths share one handle per folder. IsMediaName applies the same name tests without touching the
 * disk.
 */
#include "photos/batch/HromadneAkceScan.h"

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "foundation/WorkNames.h"
#include "photos/FolderListing.h"
#include "photos/OwnFiles.h"
#include "photos/batch/HromadneAkceKinds.h"
#include "platform/FileSystem.h"

namespace HromadneAkce {

namespace {

constexpr std::string_view kThumbsFolder = "THUMBS";
constexpr std::string_view kThumbPrefix = "THUMB_";

std::string Join(const std::string& folder, const std::string& name) {
  return StrFunc::IncludeBackslash(folder) + name;
}

bool IsThumbName(const std::string& name) {
  // A name shorter than the prefix yields itself from substr and so never matches; upper-casing
  // lets "thumb_1.jpg" match as well.
  return StrFunc::UpperCaseCz(name.substr(0, kThumbPrefix.size())) == kThumbPrefix;
}

// The name a file stands for when the batch actions take it, "" when they
// do not.
std::string StandingOf(const std::string& name) {
  // Thumbnails are refused before the standing name is taken, and the extension is judged on the
  // standing name, so a temporary suffix does not hide a media extension.
  if (IsThumbName(name)) return {};
  std::string standing = StandingName(name);
  return IsMediaExt(StrFunc::ExtractExt(standing)) ? standing : std::string();
}

TMediaFile FileOf(const std::string& folder, const TFolderHandle& handle,
                  const platform::DirEntry& e, const std::string& standing) {
  // path uses the name on disk and standing uses the standing name in the same folder, so
  // IsTemporary is true exactly when the two names differ.
  return {Join(folder, e.name), Join(folder, standing), FolderListing::FileDateOf(e.status), handle,
          e.name};
}

TFolderHandle Opened(platform::Folder&& folder) {
  // A folder that did not open gives nullptr rather than an unopened handle, so callers test the
  // pointer alone.
  return folder.IsOpen() ? std::make_shared<const platform::Folder>(std::move(folder)) : nullptr;
}

}  // namespace

TFolderHandle OpenChosenFolder(const std::string& path) {
  platform::Folder folder;
  folder.OpenFollowingLink(path);
  return Opened(std::move(folder));
}

TFolderHandle OpenSubfolder(const TFolderHandle& parent, const std::string& name) {
  platform::Folder folder;
  // Without a parent the folder stays unopened, so the result is nullptr.
  if (parent) folder.OpenChild(*parent, name);
  return Opened(std::move(folder));
}

TFolderHandle TChosenFolders::Of(const std::string& path) {
  auto found = opened_.find(path);
  // A nullptr result is cached too, so a folder that would not open is not tried again for later
  // paths; keys are the path strings as given.
  if (found == opened_.end()) found = opened_.emplace(path, OpenChosenFolder(path)).first;
  return found->second;
}

TFolderHandle TMediaFile::Folder() const {
  // A file built without a handle opens its folder anew on every call, following a link as a
  // chosen folder does.
  return folder ? folder : OpenChosenFolder(StrFunc::ExtractDir(path));
}

std::string TMediaFile::Name() const { return name.empty() ? StrFunc::ExtractName(path) : name; }

void TMediaFile::Renamed(const std::string& newName) {
  // path and standing both become the new path, so a renamed file no longer counts as temporary.
  path = standing = Join(StrFunc::ExtractDir(path), newName);
  name = newName;
}

TFolderScan ScanFolder(const TFolderHandle& handle, const std::string& path, const TScanRule& rule) {
  TFolderScan scan;
  scan.handle = handle;
  std::vector<platform::DirEntry> entries;
  // With a null handle or a failed listing, entries stays empty and the scan has no files or
  // subfolders, with readable false.
  scan.readable = handle && FolderListing::ListSorted(*handle, entries);
  for (const platform::DirEntry& e : entries) {
    // Links are skipped before the directory test, so a link to a folder is never offered as a
    // subfolder.
    if (e.status.isLink || platform::NameError(e.name) != platform::FileError::kNone) continue;
    if (e.status.isDirectory) {
      const bool thumbs = StrFunc::UpperCaseCz(e.name) == kThumbsFolder;
      if (rule.subfolders && !(thumbs && rule.skipThumbs) &&
          !(rule.skipGalleries && OwnFiles::IsGalleryFolder(Join(path, e.name))))
        scan.subfolders.push_back(Join(path, e.name));
      continue;
    }
    // Entries that are neither directories nor regular files, such as pipes or devices, get an
    // empty standing name and are dropped.
    const std::string standing = e.status.isRegular ? StandingOf(e.name) : std::string();
    if (!standing.empty()) scan.files.push_back(FileOf(path, handle, e, standing));
  }
  return scan;
}

TFolderScan ScanFolder(const std::string& folder, const TScanRule& rule) {
  return ScanFolder(OpenChosenFolder(folder), folder, rule);
}

bool MediaFileOf(const std::string& path, TMediaFile& file, TChosenFolders& folders) {
  // Looked up by its own name: "*" and "?" are characters of a Linux name,
  // and as a mask they would pick another photo of the folder.
  const std::string folder = StrFunc::ExtractDir(path);
  const TFolderHandle handle = folders.Of(folder);
  if (!handle) return false;
  // The name returned may differ in letter case from the one given; the record then keeps the name
  // as the folder holds it.
  const std::string name =
      FolderListing::NameOnDisk(*handle, "", StrFunc::ExtractName(path));
  platform::FileStatus status;
  if (name.empty() || !handle->Stat(name, status) || !status.isRegular) return false;
  const std::string standing = StandingOf(name);
  if (standing.empty()) return false;
  file = {Join(folder, name), Join(folder, standing), FolderListing::FileDateOf(status), handle, name};
  return true;
}

bool MediaFileOf(const std::string& path, TMediaFile& file) {
  TChosenFolders folders;
  // A fresh cache per call, so the folder is opened for this one path only.
  return MediaFileOf(path, file, folders);
}

bool IsMediaName(const std::string& name) {
  const std::string standing = StandingName(name);
  // The standing name must be a valid name and must not contain the work mark in any letter case;
  // StandingOf then applies the thumbnail and extension tests to it.
  return platform::NameError(standing) == platform::FileError::kNone &&
         StrFunc::UpperCaseCz(standing).find(StrFunc::UpperCaseCz(WorkNames::kMark)) ==
             std::string::npos &&
         !StandingOf(standing).empty();
}

}  // namespace HromadneAkce
