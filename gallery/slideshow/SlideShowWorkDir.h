// The folder where slide-show work files live while they are needed: the
// project list "ssplist.tmp", "empty.lng", thumbnails, information records
// and pictures on their way into or out of a package. It is a subfolder of
// the private temporary folder that belongs to one process and one object,
// "slideshow-" + process id + "-" + a number, so the program and a show
// playing beside it never delete each other's files, and nothing is ever
// written beside the user's photos. The folder carries the program's mark
// (platform/WorkFile.h): a sweep takes only marked folders for leftovers.
#pragma once

#include <string>

#include "platform/Folder.h"

class TSlideShowWorkDir {
 public:
  // Makes the folder (mode 0700). Folders that processes which have ended
  // left behind are removed first, through the temporary folder's handle:
  // only marked folders themselves, never a link or what it points to.
  TSlideShowWorkDir();
  // Removes the folder with everything in it.
  ~TSlideShowWorkDir();
  TSlideShowWorkDir(const TSlideShowWorkDir&) = delete;
  TSlideShowWorkDir& operator=(const TSlideShowWorkDir&) = delete;

  // The folder with a trailing "/"; empty when it could not be made.
  const std::string& Path() const { return path_; }
  // Path() + name; empty without a folder.
  std::string File(const std::string& name) const;

 private:
  platform::Folder temp_;
  std::string name_;
  std::string path_;
};
