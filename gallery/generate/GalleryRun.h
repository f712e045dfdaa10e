// Generation of the current project's gallery: the photos of its folder
// become, below the output folder (GalleryLayout.h), a thumbnail and a
// resized photo each, two photo pages each (800x600 and 1024x768), an EXIF
// page each when the project asks for them, film-strip pages, a frameset per
// size and the navigation images (GalleryPages.h, GalleryImages.h,
// GenImages.h).
//
// The run is incremental: images are made again only when the photo changed
// (TJPegChecker) or the image misses its size window, and pages replace
// their files only when their content changed, so that unchanged outputs
// keep their bytes and dates and publishing sends only what changed; a run
// over unchanged photos writes nothing at all. It never replaces or deletes
// a file it did not make: every file of the gallery is reached through the
// handles of its folders, never through a link (GalleryFolder.h), and is
// the run's only while it holds what the gallery's record proves the
// program wrote there (GalleryFiles.h, GalleryRecord.h). An output folder
// whose subfolders hold any other file, or are links, is refused before
// anything is written. A photo that cannot be made fails alone, with why,
// and keeps what an earlier run made of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gallery/projects/HtmlProject.h"
#include "gallery/generate/TargetSize.h"

class TExifReader;
class TIgnoreList;

namespace GalleryRun {

// What the run shows while it works; every member may be empty.
struct TEvents {
  // The gauge: position of maximum (photo count + 1).
  std::function<void(int position, int maximum)> Gauge;
  // Each photo as its images are made: its path, its EXIF (without rows
  // when it has none) and its thumbnail's file (empty when it has none).
  std::function<void(const std::string& photo, const TExifReader& reader,
                     const std::string& thumbnail)>
      ShowPhoto;
  // The two progress labels: what is worked on and at which step (the
  // re-encoder's, and the clean-up's text 519 with each folder); both empty
  // hide them.
  JPegUtils::TCompressInfo Info;
  // Once the gallery's folders are opened and what they hold is looked at,
  // before anything is written.
  std::function<void()> Scanned;
};

enum class TOutcome {
  kDone,
  kNoPhotos,            // nothing to do, nothing written
  kCannotCreateFolder,  // the output folder or a subfolder cannot be made
  kNameClash,           // photos would share outputs; nothing written
  kForeignFiles,        // the subfolders hold files the run did not make; nothing written
  kLinkedFolder,        // a subfolder is a symbolic link; nothing written
  kCannotWriteRecord,   // the gallery's record cannot be written; nothing more was written
  // The private temporary folder cannot be had; nothing written.
  kCannotMakeWorkFolder,
};

struct TReport {
  TOutcome Outcome = TOutcome::kDone;
  // kNameClash: the file names of the photos that would share outputs, or
  // whose page would be a frameset or film-strip page.
  std::vector<std::string> Clashes;
  // kForeignFiles: the files (subfolder + "/" + name) of the gallery's
  // subfolders that no record names, in byte order; a subfolder that cannot
  // be listed stands as subfolder + "/". A gallery of a program that kept
  // no record has only such files.
  std::vector<std::string> Foreign;
  // kLinkedFolder: the subfolders (paths) that are links.
  std::vector<std::string> Linked;
  // kCannotMakeWorkFolder: which folder and why; kCannotWriteRecord: the
  // record and why.
  std::string WorkFolderProblem;
  // kDone: a line per photo (its file name) that failed and why
  // (FileProblem::Line): a name too long for its outputs, a photo that does
  // not decode or is a link, an image or page that could not be written; it
  // keeps what an earlier run made of it. Also the gallery's own pages and
  // images that could not be written, a subfolder moved or swapped for a
  // link during the run, and GalleryRecord::kRecordName when the record could
  // not be written at the end.
  std::vector<std::string> Failed;
  // kDone: files of the gallery (subfolder + "/" + name) kept as they were
  // though the run was to replace or remove them, because it cannot tell it
  // made them (GalleryFiles.h); the record no longer names them.
  std::vector<std::string> Kept;
  // Photos in the gallery.
  int Photos = 0;
};

// Generates the gallery of project for photos, the full paths of the photo
// folder's photos in the order of the gallery (the main window's list:
// PhotoList rules, ignore list applied, exposure order); names that are no
// photo files (".exif" side files) are left out. ignored are the names on
// the folder's ignore list, whose outputs are deleted. Every image is made
// with the qualities and steps project holds, whatever the images before it
// came to, so that it is the same whenever it is made again. Events run
// (platform::PumpEvents) between photos.
// A photo fails (Failed) when an output name would be longer than a file
// name may be, it is a link or does not decode, or its images or pages
// cannot be written; its images are written together and its pages
// together, all or none, and nothing it had is removed.
TReport Generate(const THtmlProject& project, const std::string& photoFolder,
                 const std::vector<std::string>& photos, const std::vector<std::string>& ignored,
                 const TEvents& events);

// The photos of folder as the main window lists them for a gallery: its
// photo files without those ignore leaves out, in exposure order.
std::vector<std::string> ListPhotos(const std::string& folder, const TIgnoreList& ignore);

// The file names among photos that would share an output name (their names
// without extension, lower-cased, are equal) or whose photo page would take
// the name of a frameset ("index.htm") or a film-strip page; in the order
// given.
std::vector<std::string> FindNameClashes(const std::vector<std::string>& photos);

// True for a film-strip page name, GalleryLayout::PageFileName(number) in
// any case.
bool IsFilmStripPageName(const std::string& name, int& number);

}  // namespace GalleryRun
