/*
 * Keeps every stored project in one flat file of packed records (HtmlProjectRec), read and
 * rewritten whole through the data folder's handle. Each reader opens the folder, reads the bytes
 * and unpacks them; writers go through the same path, change the vector and replace the whole
 * file. Lookups by photo folder and the list of output folders compare folders by FolderKey.
 */
#include "gallery/projects/HtmlProjectSettings.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/AppFolders.h"
#include "foundation/StrFunc.h"
#include "gallery/projects/HtmlProjectRec.h"
#include "platform/Environment.h"
#include "platform/Folder.h"
#include "platform/WorkFile.h"

namespace HtmlProjectSettings {

namespace {

using HtmlProjectRec::kRecordSize;

// kMaxProjects records and trailing bytes short of one more.
constexpr size_t kMaxFileBytes = (kMaxProjects + 1) * kRecordSize - 1;

// Records follow each other with no header, so the reserve is the exact final size and a file of n
// projects is n times kRecordSize bytes.
std::string Serialise(const std::vector<THtmlProject>& projects) {
  std::string bytes;
  bytes.reserve(projects.size() * kRecordSize);
  for (const THtmlProject& project : projects) {
    const HtmlProjectRec::THtmlProjectRec record = HtmlProjectRec::Pack(project);
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  return bytes;
}

// The data folder, opened once an older run's file beside the program has
// been copied there; every read, write and sweep of the file goes through
// it, never through a link below it.
bool OpenDataFolder(platform::Folder& data) {
  // An empty name means the data folder cannot be had, and nothing is opened; otherwise the folder
  // holding the file is opened.
  const std::string file = GetProjectsFileName();
  return !file.empty() && data.OpenFollowingLink(StrFunc::ExtractDir(file));
}

// Writes the whole file anew, read-only like the file it replaces.
bool WriteAll(const platform::Folder& data, const std::vector<THtmlProject>& projects) {
  return static_cast<bool>(data.Replace(kProjectsFileName, Serialise(projects), true));
}

}  // namespace

std::string GetProjectsFileName() {
  const std::string program = AppFolders::ProgramFolder();
  std::vector<std::string> older;
  if (!program.empty()) {
    // Two older names are tried in the program folder: the program's own name lower-cased with
    // ".dat", and kProjectsFileName itself; DataFile gets both.
    const std::string own =
        StrFunc::LowerCaseCz(StrFunc::ExtractNameNoExt(platform::ExecutablePath())) + ".dat";
    older = {program + "/" + own, program + "/" + kProjectsFileName};
  }
  return AppFolders::DataFile(kProjectsFileName, older);
}

int GetProjectCount() {
  platform::Folder data;
  platform::FileStatus status;
  // Only a stat, no read: a missing file, a folder or a pipe at that name all count as 0 projects.
  if (!OpenDataFolder(data) || !data.Stat(kProjectsFileName, status) || !status.isRegular) return 0;
  constexpr auto kRecord = static_cast<int64_t>(kRecordSize);
  // Clamped before the cast so a huge file cannot wrap to a negative count; 3 records and 5
  // trailing bytes give 3.
  return static_cast<int>(std::min<int64_t>(status.size / kRecord, INT32_MAX));
}

namespace {

// The file's bytes; empty for a missing file. False when it cannot be read.
bool ReadBytes(const platform::Folder& data, std::string& bytes) {
  const platform::FileResult read = data.ReadWhole(kProjectsFileName, kMaxFileBytes, bytes);
  // A missing file is a success with no bytes, so a first run has no projects rather than an
  // error; every other read failure, including a file past kMaxFileBytes, is false.
  return read || read.error == platform::FileError::kMissing;
}

std::vector<THtmlProject> Unpack(const std::string& bytes) {
  std::vector<THtmlProject> projects;
  const std::span data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // The loop stops before a partial record: with 2 records and half of a third, at reaches 2 and
  // stops, giving 2 projects.
  for (size_t at = 0; at + kRecordSize <= data.size(); at += kRecordSize)
    projects.push_back(HtmlProjectRec::Unpack(data.subspan(at).first<kRecordSize>()));
  return projects;
}

// Record number at of bytes holds exactly project's record.
bool SameRecord(const std::string& bytes, size_t at, const THtmlProject& project) {
  const HtmlProjectRec::THtmlProjectRec record = HtmlProjectRec::Pack(project);
  // Compares packed bytes, not fields, so the test matches exactly what a write would store; the
  // caller keeps at below the record count, so the range lies inside bytes.
  return bytes.compare(at * kRecordSize, kRecordSize,
                       std::string_view(reinterpret_cast<const char*>(record.data()), record.size())) == 0;
}

}  // namespace

bool ReadProjects(std::vector<THtmlProject>& projects) {
  // Cleared first, so every failure leaves projects empty.
  projects.clear();
  platform::Folder data;
  std::string bytes;
  if (!OpenDataFolder(data) || !ReadBytes(data, bytes)) return false;
  projects = Unpack(bytes);
  return true;
}

bool ReadProject(int index, THtmlProject& project) {
  std::vector<THtmlProject> projects;
  if (index < 0 || !ReadProjects(projects) || static_cast<size_t>(index) >= projects.size())
    return false;
  project = std::move(projects[static_cast<size_t>(index)]);
  return true;
}

bool WriteProject(const THtmlProject& project, int& index, bool* full) {
  // Cleared first: only the capacity case below sets it.
  if (full != nullptr) *full = false;
  platform::Folder data;
  std::string bytes;
  if (!OpenDataFolder(data) || !ReadBytes(data, bytes)) return false;
  std::vector<THtmlProject> projects = Unpack(bytes);
  int at = index;
  if (at >= 0 && static_cast<size_t>(at) < projects.size() &&
      SameRecord(bytes, static_cast<size_t>(at), project)) {
    // Nothing to write; what a killed save left beside the file goes all the
    // same, as a write would have taken it.
    platform::RemoveLeftovers(data);
    return true;
  }
  // Index -1 or past the last record appends; an index inside the file overwrites that record in
  // place.
  if (at < 0 || static_cast<size_t>(at) >= projects.size()) {
    if (projects.size() >= kMaxProjects) {
      if (full != nullptr) *full = true;
      return false;
    }
    at = static_cast<int>(projects.size());
    projects.push_back(project);
  } else {
    projects[static_cast<size_t>(at)] = project;
  }
  // Index changes only after the file is written, so a failed write leaves the caller's index as
  // it was.
  if (!WriteAll(data, projects)) return false;
  index = at;
  return true;
}

bool DeleteProject(int index) {
  platform::Folder data;
  std::string bytes;
  if (index < 0 || !OpenDataFolder(data) || !ReadBytes(data, bytes)) return false;
  std::vector<THtmlProject> projects = Unpack(bytes);
  if (static_cast<size_t>(index) >= projects.size()) return false;
  // The later records each move up by one; the whole file is then rewritten.
  projects.erase(projects.begin() + index);
  return WriteAll(data, projects);
}

std::string FolderKey(const std::string& folder) {
  std::string key = StrFunc::Trim(folder);
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

bool SameFolder(const std::string& a, const std::string& b) { return FolderKey(a) == FolderKey(b); }

int FindProjectByDir(const std::string& folder, THtmlProject& project) {
  const std::string key = FolderKey(folder);
  std::vector<THtmlProject> projects;
  // An empty folder matches nothing, so a project without a photo folder is never found by an
  // empty search.
  if (key.empty() || !ReadProjects(projects)) return -1;
  for (size_t i = 0; i < projects.size(); ++i) {
    if (FolderKey(projects[i].PhotoFolder) == key) {
      project = std::move(projects[i]);
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::vector<std::string> OutputFolders() {
  std::vector<THtmlProject> projects;
  std::vector<std::string> folders;
  // Its result is ignored: ReadProjects has cleared the list on failure, so an unreadable file
  // gives no folders.
  ReadProjects(projects);
  for (const THtmlProject& project : projects) {
    const std::string folder = FolderKey(project.HtmlDir);
    // Projects without an output folder add nothing.
    if (!folder.empty()) folders.push_back(folder);
  }
  return folders;
}

}  // namespace HtmlProjectSettings
