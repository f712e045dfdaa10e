/*
 * Opens each photo through a handle of its folder, cached in folders_ by folder path, then checks
 * that the descriptor is the file the path names now. BeginsAsJpeg reads from that same
 * descriptor, which stays open until Close or the next Open.
 */
#include "gallery/generate/GalleryPhotos.h"

#include <cstdint>

#include "foundation/StrFunc.h"
#include "platform/FileSystem.h"

FileProblem::TProblem TGalleryPhotos::Open(const std::string& path) {
  // The previous photo's descriptor is released first, so fd_ never leaks across photos.
  Close();
  const std::string dir = StrFunc::ExtractDir(path);
  auto folder = folders_.find(dir);
  if (folder == folders_.end()) {
    platform::Folder opened;
    opened.OpenFollowingLink(dir);
    folder = folders_.emplace(dir, std::move(opened)).first;
  }
  if (const platform::FileResult opened = folder->second.OpenForReading(StrFunc::ExtractName(path), fd_); !opened)
    return FileProblem::Of(opened.error);
  // Same device and inode, or the path now names another file than the one held; fd_ then stays
  // open.
  platform::FileStatus held, named;
  if (!platform::StatFile(fd_, held) || !platform::StatPath(path, named) || held.device != named.device ||
      held.inode != named.inode)
    return FileProblem::TProblem::kOther;
  return FileProblem::TProblem::kNone;
}

bool TGalleryPhotos::BeginsAsJpeg() const {
  uint8_t head[3] = {};
  // Seeks to 0 first, since fd_ may have been read from already.
  return fd_ >= 0 && platform::SeekFile(fd_, 0, platform::SeekFrom::Begin) == 0 &&
         platform::ReadFile(fd_, head, sizeof head) == int64_t(sizeof head) && head[0] == 0xFF && head[1] == 0xD8 &&
         head[2] == 0xFF;
}

void TGalleryPhotos::Close() {
  if (fd_ >= 0) platform::CloseFile(fd_);
  fd_ = -1;
}
