// The files of one gallery as a generation run may touch them. The run
// opens the gallery's folders once (GalleryFolder.h) and looks at every file
// of its subfolders against the gallery's record (GalleryRecord.h):
//   - own: the file holds what one of its proofs says; the run may replace
//     or remove it;
//   - unproved: the record names it without a proof that holds; the run
//     takes it for its own only where it holds exactly what the run is about
//     to write there, and otherwise keeps it as it is and tells of it (Kept);
//   - foreign: any other file (the record does not name it, it holds
//     something else than its proofs say, it is a link or a folder): the
//     user's. A gallery with such a file is not written at all (Foreign).
// Hidden names (the file layer's work files among them) and names with the
// program's work mark (a stopped rename's, foundation/WorkNames.h) are no
// files of the gallery's: never listed, replaced or removed by a run, but
// that the scan removes the work files killed writes left behind.
//
// Every file written is first named in the record (Claim), and the record
// is written once at the end with the proof of each file the run keeps or
// wrote (Finish); a run that writes no file writes no record either. A file
// that changed, or appeared, since the scan is kept and told of too.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gallery/generate/GalleryFolder.h"
#include "gallery/generate/GalleryRecord.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"

class TGalleryFiles {
 public:
  // Opens the gallery in htmlDir, when it is there, and looks at what it
  // holds; writes nothing but removing from the subfolders the work files
  // that killed writes left behind (platform/WorkFile.h: only marked files
  // that nobody holds). False when a subfolder could not be opened
  // (Refused); Foreign then tells nothing.
  bool Scan(const std::string& htmlDir);
  // The subfolders that are links or no folders, with why.
  const std::vector<std::pair<std::string, platform::FileResult>>& Refused() const {
    return folder_.Refused();
  }
  // The user's files (subfolder + "/" + name), in byte order; a subfolder
  // that cannot be listed as subfolder + "/".
  const std::vector<std::string>& Foreign() const { return foreign_; }
  // The names of a subfolder found by Scan, in the order listed (none for a
  // missing subfolder), but those no file of the gallery's.
  const std::vector<std::string>& Found(const std::string& sub) const;

  // Makes the output folder and the missing subfolders (GalleryFolder.h).
  platform::FileResult MakeFolders(std::string& folder) { return folder_.Make(htmlDir_, folder); }
  const TGalleryFolder& Folder() const { return folder_; }

  // The files (subfolder + "/" + name) the run may write from now on: named
  // in the record, without proof, before the first of them is written.
  void Claim(const std::set<std::string>& keys);

  // One file to write: its subfolder, its name and its new bytes.
  struct TNewFile {
    TNewFile(std::string sub, std::string name, std::string_view bytes, std::string made = {})
        : Sub(std::move(sub)), Name(std::move(name)), Bytes(bytes), Made(std::move(made)) {}
    std::string Sub;
    std::string Name;
    std::string_view Bytes;
    std::string Made;  // what an image is made from (GalleryRecord::TProof); empty for none
  };
  // Puts the bytes of files in place, all or none (platform/ReplaceAll.h).
  // A file that holds its bytes already stays as it is, with its date. A
  // file the run may not replace (unproved, changed or appeared since the
  // scan) is kept and told of (Kept), and the call refused with kNotOwn
  // before anything is written; a record that cannot first name the files
  // refuses it with the record's failure. On failure, failed receives the
  // file that failed (subfolder + "/" + name). written counts the files
  // written.
  platform::FileResult WriteAll(const std::vector<TNewFile>& files, std::string& failed, int* written = nullptr);
  // Why the record could not name files before they were to be written;
  // ok while it could. Nothing more can be written once it could not.
  const platform::FileResult& RecordFailure() const { return recordFailure_; }
  // The same for one file; written tells whether it was written.
  platform::FileResult Write(const std::string& sub, const std::string& name, std::string_view bytes,
                             bool* written = nullptr);
  // Takes the file at name for what the run writes there: an unproved file
  // whose old bytes the caller has found to be what it writes (a page that
  // differs only in its date). Refused (kNotOwn) for a file the run does not
  // know as its own or unproved.
  platform::FileResult Adopt(const std::string& sub, const std::string& name);
  // Removes the file at name when it is the run's own and unchanged since
  // the scan; an unproved or changed one is kept and told of (kNotOwn). No
  // file there is no error.
  platform::FileResult Remove(const std::string& sub, const std::string& name);

  // True when the file at name is the run's own.
  bool IsOwn(const std::string& sub, const std::string& name) const;
  // What the run's own image at name was made from, as its proof tells;
  // empty when it does not tell, or the file is not the run's own.
  std::string MadeFrom(const std::string& sub, const std::string& name) const;
  // Records that the run's own image at name, kept as it is, is what made
  // would give (a trial that came out no better). Nothing for another file.
  void NoteMade(const std::string& sub, const std::string& name, const std::string& made);
  // True when the file at name holds bytes, as the scan or the run's last
  // write left it (told by its proof; nothing is read).
  bool Holds(const std::string& sub, const std::string& name, std::string_view bytes) const;
  // The size of the file at name as the scan or the run's last write left
  // it; -1 when there is none.
  int64_t SizeOf(const std::string& sub, const std::string& name) const;
  // Reads the file at name (at most maxBytes).
  platform::FileResult Read(const std::string& sub, const std::string& name, size_t maxBytes,
                            std::string& bytes) const;

  // Writes the record: the proof of every file of the run's own there now,
  // and the unproved files the run did not come to, still unproved. The
  // files are written and removed without flushing their folders each time
  // (outputs can be made again); each subfolder changed is flushed here,
  // once, before the record drops the proofs of what stood there before. A
  // crash before it leaves the old proofs standing, so the next run knows
  // and redoes whatever was lost; a subfolder that cannot be flushed fails
  // the call, and the record is left as it was.
  [[nodiscard]] platform::FileResult Finish();
  // The files kept as they were though the run was to replace or remove
  // them, in the order met (subfolder + "/" + name).
  const std::vector<std::string>& Kept() const { return kept_; }

  // For tests: called with each file (subfolder + "/" + name) about to be
  // written; a failure it returns fails the write as the system's would,
  // before anything of the files is written. nullptr: none.
  using TWriteFailure = platform::FileResult (*)(const std::string& file);
  static void SetWriteFailureForTesting(TWriteFailure failure);

 private:
  enum class TTrust { kOwn, kUnproved, kForeign };
  struct TFile {
    TTrust Trust = TTrust::kForeign;
    GalleryRecord::TProof Proof;  // of its bytes now
    platform::FileStatus Status;  // as last seen
  };

  void ScanSub(const char* sub, const platform::Folder& folder);
  TFile Look(const std::string& key, const platform::Folder& folder, const platform::DirEntry& entry) const;
  bool Unchanged(const std::string& sub, const std::string& name, const TFile& file) const;
  platform::FileResult Keep(const std::string& key);
  platform::FileResult Check(const std::string& key, const TNewFile& file, bool& holds);
  platform::FileResult ClaimOnDisk(const std::vector<std::string>& keys);
  platform::FileResult SyncChanged();

  std::string htmlDir_;
  TGalleryFolder folder_;
  GalleryRecord::TRecord record_;  // as it stands on disk
  std::map<std::string, TFile> files_;
  std::map<std::string, std::vector<std::string>> found_;
  std::set<std::string> claims_;
  std::set<std::string> changed_;  // the subfolders written or removed in
  std::vector<std::string> foreign_;
  std::vector<std::string> kept_;
  platform::FileResult recordFailure_;
};
