// The record of the files generation made in a gallery: the file
// "quillmarsh.gallery" in the output folder, beside the gallery's
// subfolders, read and written through the output folder's handle. A run
// replaces and removes only the files it proves its own by the record, and
// takes every other file of the subfolders for one of the user's, so that it
// never writes over or removes a file it did not make (GalleryRun.h). It
// stays in the output folder: publishing sends only the subfolders.
//
// Layout, UTF-8 text, each line ended by CR LF (platform/TextLines.h):
//   Quillmarsh gallery
//   <subfolder> TAB <file name> TAB <size> TAB <hash>   a file and its proof
//   <subfolder> TAB <file name> TAB <size> TAB <hash> TAB <made>
//                                                       an image and what it
//                                                       was made from
//   <subfolder> TAB <file name>                         a file, unproved
// ordered by subfolder and name in byte order. <subfolder> is one of GalleryLayout::kSubfolders. <file
// name> is a plain name (not empty, at most 255 bytes, no "/", not beginning
// with "."), escaped as the fields of the rename journals
// (photos/WorkJournal.h), so that any name fits on its line. <size> is the
// file's size in bytes in decimal, without sign or leading zero; <hash> is
// ContentHash::Of its bytes. Together they are the proof of what the program
// wrote there. <made> (GalleryImages.h) tells what an image was made from,
// so that a run need not make it again to know it would come out the same:
// 1 to 80 bytes of 0-9, a-z and ":".
//
// A file is the program's own while it holds what one of its proofs says.
// It has several lines while a change of it is under way: a run names the
// files it is about to write without proof before it writes them, and a
// rename gives a file's new name the proof of what it moves there, and a
// page the proof of its rewritten text, before anything is moved or
// replaced; the next complete run leaves one proof per file. A file named
// only without proof (by a record of an earlier version, which kept no
// proofs, or by a run that was stopped) is taken for the program's only
// where it holds exactly what the program is about to write there anyway:
// it is never removed, and never replaced by other bytes.
//
// The file is untrusted when read: a line of any other form makes the whole
// record damaged and nothing of it is taken, so no name read from it ever
// reaches outside the gallery's subfolders, and a damaged record proves no
// file the program's.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileError.h"
#include "platform/Folder.h"

namespace GalleryRecord {

constexpr const char* kRecordName = "quillmarsh.gallery";
// The largest file a proof is made of: larger ones are no outputs of a run.
constexpr size_t kMaxProvedBytes = size_t{64} << 20;

// What the program wrote into a file.
struct TProof {
  int64_t Size = 0;
  std::string Hash;  // ContentHash::Of the bytes
  std::string Made;  // what an image was made from; empty for none
  // The same bytes, whatever they were made from.
  bool operator==(const TProof& other) const { return Size == other.Size && Hash == other.Hash; }
};

// True for a text a proof may keep as Made.
bool IsMadeText(std::string_view text);

// The proof of bytes.
TProof ProofOf(std::string_view bytes);

// What the record holds of one file.
struct TEntry {
  std::vector<TProof> Proofs;  // in the order of their lines
  bool Unproved = false;       // also named without proof
  bool operator==(const TEntry&) const = default;
  bool Holds(const TProof& proof) const;
};

// The files of a gallery by subfolder + "/" + file name.
using TRecord = std::map<std::string, TEntry>;

// subfolder + "/" + name.
std::string Key(const std::string& subfolder, const std::string& name);
// The subfolder and the name of a key; false for a key that is none.
bool SplitKey(const std::string& key, std::string& subfolder, std::string& name);

enum class TRead { kNone, kRead, kDamaged };
// Reads the record of the gallery whose output folder is root; record stays
// empty unless kRead.
TRead Read(const platform::Folder& root, TRecord& record);

// Stores record as the record of root, replacing the old one whole, unless
// the old one holds exactly this text already: an unchanged record keeps
// its file. An entry without proofs and not unproved is left out. Refused
// (kBadName) when a key is not one Read would take; a failure leaves the old
// record as it was.
[[nodiscard]] platform::FileResult Write(const platform::Folder& root, const TRecord& record);

}  // namespace GalleryRecord
