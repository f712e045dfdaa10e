#include "platform/FolderMake.h"

namespace platform {

FileResult OpenOrMakeFolder(Folder& folder, const std::string& path, uint32_t mode) {
  std::string own = path;
  while (own.size() > 1 && own.back() == '/') own.pop_back();
  const FileResult opened = folder.OpenFollowingLink(own);
  if (opened || opened.error != FileError::kMissing) return opened;
  const size_t slash = own.rfind('/');
  const std::string name = slash == std::string::npos ? own : own.substr(slash + 1);
  const std::string above = slash == std::string::npos ? std::string() : slash == 0 ? "/" : own.substr(0, slash);
  // A name with nothing above it left to make ("/", "") is the system's.
  if (name.empty() || above == own) return opened;
  Folder parent;
  if (const FileResult made = OpenOrMakeFolder(parent, above, mode); !made) return made;
  const FileResult made = parent.MakeFolder(name, mode);
  // Made meanwhile by someone else: opened below as any other.
  if (!made && made.error != FileError::kExists) return made;
  return folder.OpenChild(parent, name);
}

}  // namespace platform
