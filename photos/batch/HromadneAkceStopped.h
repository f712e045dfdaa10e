// Renames of the batch actions that were stopped half-way (the program
// killed, the machine switched off) leave their journal in their folder
// (HromadneAkceRenamePlan.h). A journal may also have come with the folder
// from anyone, so nothing is finished unasked: the window first looks for
// them, asks, and only on Yes finishes them; on No the run does not start.
#pragma once

#include <string>
#include <vector>

#include "photos/batch/HromadneAkceOptions.h"
#include "photos/batch/HromadneAkceResult.h"
#include "photos/batch/HromadneAkceScan.h"

namespace HromadneAkce {

// A folder holding a stopped rename's journal, opened as the walk opens it.
struct TStoppedRename {
  std::string folder;
  TFolderHandle handle;
};

// Looks, touching nothing, for the stopped renames in the folders a rename
// of target would walk: the root (its subfolders too with subdirs; "thumbs"
// only intoThumbs, as the rename in name order does) or, in files mode, the
// folders of the file arguments and the folder arguments.
std::vector<TStoppedRename> FindStoppedRenames(const TTarget& target, bool subdirs, bool intoThumbs);

// What finishing them did.
struct TFinishedRenames {
  TFailures failures;
  // Lines of the journals that were refused (folder and line, escaped):
  // nothing they name was touched.
  std::vector<std::string> refused;
};

// Finishes each stopped rename exactly as planned, for the lines its journal
// may hold, and removes its journal.
TFinishedRenames FinishStoppedRenames(const std::vector<TStoppedRename>& stopped);

}  // namespace HromadneAkce
