// The photos of a generation run as it reads them. Each photo is opened
// through the handle of its folder (opened once, by the path the main
// window's list names it by: the folder itself may be a link, the user's
// arrangement), never through a link at the photo's own name, and must be
// the very file its path names now, so that the readers that take a path
// (the EXIF reader, the decoder) read that file. A photo that is a link
// (perhaps to a file anywhere on the disk that the gallery would publish)
// is refused.
#pragma once

#include <map>
#include <string>

#include "photos/FileProblem.h"
#include "platform/Folder.h"

class TGalleryPhotos {
 public:
  TGalleryPhotos() = default;
  ~TGalleryPhotos() { Close(); }
  TGalleryPhotos(const TGalleryPhotos&) = delete;
  TGalleryPhotos& operator=(const TGalleryPhotos&) = delete;

  // Opens the photo at path, held open until the next Open or Close. kNone
  // when its path leads to it; kThroughLink for a link, kGone when it is
  // not there, kOther for anything but a regular file or a path that now
  // names another file.
  FileProblem::TProblem Open(const std::string& path);
  // True when the open photo begins as a JPEG picture does (start of image
  // and a segment's marker).
  bool BeginsAsJpeg() const;
  void Close();

 private:
  std::map<std::string, platform::Folder> folders_;
  int fd_ = -1;
};
