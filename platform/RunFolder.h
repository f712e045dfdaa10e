// A folder of one run's own work files inside the private temporary folder,
// so that two running copies of the program never share a work file's name.
//
// It is made under a fresh random name (".~qm-run-" and 16 hexadecimal
// digits; making it fails on any name already there) as a work folder of the
// program's own (private, carrying the mark of platform/WorkFile.h), locked (flock on the
// folder itself) for as long as the object lives, and removed with its files
// at the end. A killed run leaves it unlocked, and the next sweep of
// leftovers (RemoveLeftoverRunFolders) removes it then; the folder of a
// running copy stays.
#pragma once

#include <string>
#include <string_view>

#include "platform/Folder.h"

namespace platform {

// True for a name RunFolder gives, and for no other.
bool IsRunFolderName(std::string_view name);

// Removes from the folder path the run folders nobody holds, with their
// files. A link, a folder without the program's mark, or anything else that
// is no run folder, is never touched.
void RemoveLeftoverRunFolders(const std::string& path);

class RunFolder {
 public:
  RunFolder() = default;
  // Removes the folder.
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Makes the folder inside parent (which must exist) and locks it; a folder
  // made earlier is removed first. False on failure.
  bool Create(const std::string& parent);
  bool IsOpen() const { return folder_.IsOpen(); }
  // The folder's path with a trailing "/"; empty when there is none.
  const std::string& Path() const { return path_; }
  // Removes the folder with the files in it and lets it go.
  void Remove();

 private:
  Folder parent_;
  Folder folder_;
  std::string name_;
  std::string path_;
};

}  // namespace platform
