/*
 * Renames the chosen files by their dates one folder at a time, through a plan that moves each
 * file to a temporary name first and then to its new one. In each folder the names on disk are
 * listed into TFolderNames and every name given out is held there; files without a date or a
 * temporary name keep theirs, NameByDate names the rest, and SpreadCollisions may rearrange them.
 * RunPlan carries the renames out, and only those it marks done are recorded on the files.
 */
#include "photos/batch/HromadneAkceRename.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "photos/batch/HromadneAkceKinds.h"
#include "photos/batch/HromadneAkceRenamePlan.h"
#include "photos/batch/HromadneAkceSpread.h"

namespace HromadneAkce {

namespace {

// Numbered names go up to this suffix; past it the file keeps a name and a NameTaken failure is
// reported.
constexpr int32_t kLastSuffix = 65535;

// One file of a folder's plan.
struct TNaming {
  TDatedFile* line;
  std::string name;  // its name now
  std::string temp;  // "" when it can take none, and so keeps its name
  std::string to;    // its new name
};

// Numbered("img_0007", 3, "jpg") gives "img_0007-0003.jpg".
std::string Numbered(const std::string& stem, int32_t n, const std::string& ext) {
  return stem + "-" + Pad4(n) + "." + ext;
}

std::string StandingOf(const TNaming& n) { return StrFunc::ExtractName(n.line->file->standing); }

// The files of each folder, the folders in the order their first file comes.
std::vector<std::vector<TDatedFile*>> ByFolder(std::vector<TDatedFile>& files) {
  std::vector<std::vector<TDatedFile*>> folders;
  std::unordered_map<std::string, size_t> index;
  for (TDatedFile& f : files) {
    const auto [it, added] = index.try_emplace(StrFunc::ExtractDir(f.file->path), folders.size());
    if (added) folders.emplace_back();
    folders[it->second].push_back(&f);
  }
  return folders;
}

std::vector<TNaming> Namings(const std::vector<TDatedFile*>& files, TFolderNames& names,
                             TFailures& failures) {
  std::vector<std::string> current;
  current.reserve(files.size());
  for (TDatedFile* f : files) current.push_back(StrFunc::ExtractName(f->file->path));
  const std::vector<std::string> temps = TakeTemporaryNames(current, names);
  std::vector<TNaming> namings;
  namings.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    namings.push_back({files[i], current[i], temps[i], {}});
    if (!temps[i].empty()) continue;
    // Reported with the on-disk name of the temporary name it would need; its new name is set to
    // its current one, so later steps pass it by.
    failures.push_back({TFailureKind::NameTaken, files[i]->file->standing,
                        NameOnDisk(files[i]->file->path + kTempSuffix)});
    namings.back().to = current[i];
  }
  return namings;
}

// The new name of each dated file in turn, as if each took it at once.
void NameByDate(std::vector<TNaming>& namings, TRenameFormat format, TFolderNames& names,
                TFailures& failures) {
  std::unordered_map<std::string, int32_t> nextSuffix;  // by stem: lower numbers are taken
  std::unordered_map<std::string, size_t> plainHolder;  // a stem's plain name: which file
  for (size_t i = 0; i < namings.size(); ++i) {
    TNaming& n = namings[i];
    const TDatedFile& line = *n.line;
    if (!n.to.empty() || line.key.empty()) continue;
    const std::string stem = DateBaseName(format, line.key, line.dayNumber, line.position);
    const std::string ext = StrFunc::LowerCaseCz(StrFunc::ExtractExt(StandingOf(n)));
    const std::string plain = stem + "." + ext, first = Numbered(stem, 1, ext);
    // Three photos of one stem: the first takes stem.jpg; the second finds it held in this pass,
    // moves the first to stem-0001.jpg and goes on to the loop for -0002; the third finds -0001
    // held and gets -0003.
    if (!names.Held(first)) {
      const auto holder = plainHolder.find(stem);
      if (!names.Held(plain)) {
        n.to = plain;
        names.Hold(plain);
        plainHolder[stem] = i;
        continue;
      }
      // The plain name is held, but by no file named in this pass, so this file takes -0001
      // itself.
      if (holder == plainHolder.end()) {
        n.to = first;
        names.Hold(first);
        continue;
      }
      // The photo before it in the same second moves to -0001.
      names.Release(plain);
      namings[holder->second].to = first;
      names.Hold(first);
      plainHolder.erase(holder);
    }
    // The search resumes where it last stopped for the stem, never below 2.
    int32_t& next = nextSuffix[stem];
    for (int32_t k = std::max(next, 2); k <= kLastSuffix && n.to.empty(); ++k) {
      const std::string numbered = Numbered(stem, k, ext);
      if (names.Held(numbered)) continue;
      n.to = numbered;
      names.Hold(numbered);
      next = k + 1;
    }
    // Every suffix is taken: the failure names the plain name as on disk, and the file keeps a
    // name KeptName holds.
    if (n.to.empty()) {
      failures.push_back({TFailureKind::NameTaken, line.file->standing,
                          NameOnDisk(StrFunc::ExtractDir(line.file->path) + "/" + plain)});
      n.to = KeptName(n.name, names);
    }
  }
}

void RenameFolder(const std::string& folder, const std::vector<TDatedFile*>& files,
                  TRenameFormat format, bool spread, TProgress& progress, TFailures& failures) {
  // All files of the group share one folder; without a handle nothing is listed and no name starts
  // out held.
  const TFolderHandle handle = files.front()->file->folder;
  TFolderNames names;
  if (handle) names.List(*handle);
  std::vector<TNaming> namings = Namings(files, names, failures);
  // Files without a date keep their names before any other is given out.
  for (TNaming& n : namings) {
    if (!n.to.empty() || !n.line->key.empty()) continue;
    failures.push_back({TFailureKind::NoUsableDate, n.line->file->standing, {}});
    n.to = KeptName(n.name, names);
  }
  NameByDate(namings, format, names, failures);
  if (spread) {
    std::vector<std::string*> newNames;
    for (TNaming& n : namings)
      if (!n.line->key.empty()) newNames.push_back(&n.to);
    // Only the new names of dated files are passed, so kept names are never moved.
    SpreadCollisions(newNames, names);
  }
  TRenamePlan plan{folder, handle, {}};
  std::vector<TNaming*> planned;
  for (TNaming& n : namings) {
    // Unchanged files leave the plan, so planned[i] and plan.renames[i] match index for index.
    if (n.to == n.name) continue;
    plan.renames.push_back({n.name, n.temp, n.to});
    planned.push_back(&n);
  }
  RunPlan(plan, files.size(), progress, failures);
  for (size_t i = 0; i < planned.size(); ++i) {
    if (!plan.renames[i].done) continue;
    planned[i]->line->file->Renamed(plan.renames[i].to);
  }
  for (TNaming& n : namings) {
    // A file that keeps its current name while that differs from its standing name is reported as
    // left under a temporary name.
    if (n.to == n.name && n.to != StandingOf(n))
      failures.push_back(
          {TFailureKind::TemporaryNameLeft, n.line->file->path, n.line->file->standing});
  }
}

}  // namespace

std::string Pad4(int64_t n) { return StrFunc::PadLeftCh(std::to_string(n), '0', 4); }

std::string DateBaseName(TRenameFormat format, std::string_view key, int32_t dayNumber,
                         int32_t position) {
  // The first eight characters of the key, its "yyyymmdd" part, and the day's number: dayNumber 3
  // appends "_img0003".
  const std::string perDay = std::string(key.substr(0, 8)) + "_img" + Pad4(dayNumber);
  switch (format) {
    case TRenameFormat::Index: return "img_" + Pad4(position);
    case TRenameFormat::DatePerDay: return perDay;
    case TRenameFormat::Date: break;
  }
  // Midnight is what a camera without a clock writes: no time to name by.
  return key.substr(9) == "000000" ? perDay : std::string(key);
}

void RenameByDate(std::vector<TDatedFile>& files, TRenameFormat format, bool spread,
                  TProgress& progress, TFailures& failures) {
  for (const std::vector<TDatedFile*>& folder : ByFolder(files))
    RenameFolder(StrFunc::ExtractDir(folder.front()->file->path), folder, format, spread, progress,
                 failures);
}

std::string NameOnDisk(const std::string& path) { return DosFunc::ExistingPathLong(path); }

}  // namespace HromadneAkce
