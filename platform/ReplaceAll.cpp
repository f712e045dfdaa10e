#include "platform/ReplaceAll.h"

#include <cerrno>
#include <memory>

#include "platform/FileSystem.h"

namespace platform {

namespace {

// The work file of one replacement, written whole and flushed.
FileResult Stage(const TReplacement& file, WorkFile& work) {
  if (file.In == nullptr) return Failed(EBADF);
  if (const FileResult created = work.CreateIn(*file.In, file.Path); !created) return created;
  if (const FileResult kept = work.KeepTargetMode(); !kept) return kept;
  int error = 0;
  const int64_t size = static_cast<int64_t>(file.Bytes.size());
  if (WriteFile(work.Descriptor(), file.Bytes.data(), size, error) != size) return Failed(error != 0 ? error : EIO);
  return work.Flush();
}

}  // namespace

FileResult ReplaceAll(const std::vector<TReplacement>& files, size_t& replaced, size_t& failed,
                      FolderFlush folders) {
  replaced = failed = 0;
  std::vector<std::unique_ptr<WorkFile>> works;
  for (size_t i = 0; i < files.size(); ++i) {
    works.push_back(std::make_unique<WorkFile>());
    if (const FileResult staged = Stage(files[i], *works.back()); !staged) {
      failed = i;
      return staged;
    }
  }
  for (; replaced < works.size(); ++replaced) {
    if (const FileResult committed = works[replaced]->Commit(folders); !committed) {
      failed = replaced;
      return committed;
    }
  }
  return {};
}

}  // namespace platform
