/*
 * Keeps open handles to a gallery's output folder and its subfolders, so that a run keeps working
 * in the folders it first opened. Open or Make fills root_, and fills subs_ keyed by subfolder
 * name; Sub hands those handles out. Moved later checks each name's current status against its
 * handle. Open clears the subfolder state first, while Make only adds subfolders that are not yet
 * open, so Make can follow Open.
 */
#include "gallery/generate/GalleryFolder.h"

#include "gallery/generate/GalleryLayout.h"
#include "platform/FileSystem.h"
#include "platform/FolderMake.h"

namespace {

// Device and inode together identify a folder whatever path leads to it.
bool SameFolder(const platform::FileStatus& a, const platform::FileStatus& b) {
  return a.device == b.device && a.inode == b.inode;
}

}  // namespace

platform::FileResult TGalleryFolder::OpenSub(const char* sub) {
  platform::Folder folder;
  const platform::FileResult opened = folder.OpenChild(root_, sub);
  if (opened) subs_[sub] = std::move(folder);
  return opened;
}

platform::FileResult TGalleryFolder::Open(const std::string& htmlDir) {
  subs_.clear();
  refused_.clear();
  // subs_ and refused_ are cleared first, so a failed root open leaves nothing from an earlier
  // call.
  if (const platform::FileResult opened = root_.OpenFollowingLink(htmlDir); !opened) return opened;
  for (const char* sub : GalleryLayout::kSubfolders) {
    const platform::FileResult opened = OpenSub(sub);
    // A missing subfolder is neither opened nor refused; Make creates it later.
    if (!opened && opened.error != platform::FileError::kMissing) refused_.emplace_back(sub, opened);
  }
  return {};
}

platform::FileResult TGalleryFolder::Make(const std::string& htmlDir, std::string& folder) {
  folder.clear();
  if (!root_.IsOpen()) {
    if (const platform::FileResult made = platform::OpenOrMakeFolder(root_, htmlDir); !made) return made;
  }
  for (const char* sub : GalleryLayout::kSubfolders) {
    // Subfolders Open already holds are skipped, so after Open only the missing ones are made.
    if (subs_.count(sub) > 0) continue;
    const platform::FileResult made = root_.MakeFolder(sub);
    // A folder made meanwhile is opened as any other; a link there is not.
    platform::FileResult opened = made || made.error == platform::FileError::kExists ? OpenSub(sub) : made;
    if (!opened) {
      folder = sub;
      return opened;
    }
  }
  return {};
}

const platform::Folder* TGalleryFolder::Sub(const std::string& sub) const {
  const auto found = subs_.find(sub);
  return found == subs_.end() ? nullptr : &found->second;
}

std::vector<std::string> TGalleryFolder::Moved() const {
  std::vector<std::string> moved;
  for (const auto& [name, folder] : subs_) {
    platform::FileStatus named, opened;
    // A name counts as moved when it no longer stats, is now a link, its handle cannot be stat'd,
    // or the device and inode differ.
    if (!root_.Stat(name, named) || named.isLink || !platform::StatFile(folder.Descriptor(), opened) ||
        !SameFolder(named, opened))
      moved.push_back(name);
  }
  return moved;
}
