// What the sources of the special renumbering share: the listed files, the
// plan of new names and the two-pass rename.
//
// Every file of a run is reached from the root's handle by its path
// relative to the root (platform/Folder.h), so no rename, and no file moved
// out of a name's way, ever goes through a link or out of the tree.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "photos/batch/HromadneAkceRenamePlan.h"
#include "photos/batch/HromadneAkceScan.h"
#include "photos/renumber/edit_speccislovaniWork.h"

namespace edit_speccislovani::detail {

using HromadneAkce::TFolderHandle;

// A refusal to show in an error box.
TMessage Refused(const std::string& text);

// One file taken into a run.
struct TEntry {
  std::string path;     // full path
  std::string rel;      // path relative to the root
  std::string name;     // file name with extension
  std::string NAME;     // trimmed, upper-cased base name
  std::string timeKey;  // "yyyymmddhhmmss" of the last-write time
  bool parsed = false;  // a prefix_number name
  TNumbered numbered;
};

// One planned rename: the file and the name it is to have in its folder.
struct TRename {
  std::string path;     // full path
  std::string rel;      // path relative to the root
  std::string newName;
};

// True for the names of the files a run may rename: every name but those of
// the program's own files (the ignore list, the checker cache) and its work
// names (".~qm" in any letter case: journals, temporary names).
bool IsRunName(const std::string& name);

// True when the file may join a run of this mode (prefix already trimmed).
bool Takes(const TEntry& entry, const TOptions& options);

// Sorts the entries and gives the renames of those whose name changes, in
// sorted order. False with the refusal when a shift would give a number
// below 1.
bool PlanRenames(std::vector<TEntry> entries, const TOptions& options,
                 std::vector<TRename>& renames, TMessage& refusal);

// The root of a run: its path and its handle.
struct TRoot {
  std::string path;
  TFolderHandle handle;
};

// The journal of a run, written beside the tree (in its root) before the
// first rename and removed after the last: the tag of the temporary names,
// the pass the run is in, and every planned rename.
//
// A journal may have come with the folder from anyone: its content is
// untrusted. A line is taken only when it renames a photo of the tree (a
// media file, HromadneAkceScan.h) to a photo name with the same extension,
// in a folder of the tree that is neither the program's own ("exif",
// "thumbs") nor a gallery's; the temporary names are made by the program
// from the tag alone. Refused lines are kept, escaped, in refused.
struct TJournal {
  std::string tag;
  int pass = 1;  // 1 while files go to their temporary names, then 2
  std::vector<TRename> renames;
  std::vector<std::string> refused;
};
std::string JournalPath(const std::string& root);
[[nodiscard]] bool WriteJournal(const TRoot& root, const TJournal& journal);
enum class TJournalRead { kNone, kRead, kDamaged };
TJournalRead ReadJournal(const TRoot& root, TJournal& journal);
bool HoldsJournal(const TRoot& root);
bool RemoveJournal(const TRoot& root);

// Renames the plan in two passes, recorded in the journal first: every file
// to its temporary name, then every temporary name to its new name, freeing
// a taken name by the "--" rule. A file whose new name is held by a folder
// keeps its name. False, with nothing renamed, when the journal cannot be
// written.
bool RenameInTwoPasses(const TRoot& root, std::vector<TRename> renames, const TProgress& progress,
                       TResult& result);

// Finishes the run the root's journal records, exactly as that run would
// have ended, for the lines it may hold. False when there is no journal.
bool FinishJournal(const TRoot& root, TResult& result);

// The temporary names a stopped run left in the folder rel of the tree
// without a journal (a run over another root): found tells them, finished
// gives each the name it carries, a photo name.
bool HasLeftovers(const TRoot& root, const std::string& rel);
void FinishLeftovers(const TRoot& root, const std::string& rel, TResult& result);

}  // namespace edit_speccislovani::detail
