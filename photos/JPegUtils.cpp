#include "photos/JPegUtils.h"

#include <algorithm>
#include <exception>

#include "foundation/DosFunc.h"
#include "foundation/StrFunc.h"
#include "metadata/ConvertJPeg.h"
#include "metadata/Orientation.h"
#include "metadata/exif.h"
#include "photos/OwnFiles.h"
#include "platform/BusyNotice.h"
#include "platform/FileSystem.h"
#include "platform/Folder.h"
#include "platform/TextFile.h"
#include "platform/jpeg/JpegReader.h"
#include "platform/jpeg/JpegWriter.h"
#include "texts/Language.h"

namespace JPegUtils {

namespace {

constexpr const char* kCachePrefix = "thumb_";
// A thumbnail of ours is a few kilobytes; a larger file is not one.
constexpr size_t kMaxThumbnailBytes = size_t{1} << 20;

// What a thumbnail records of its photo; empty when the photo is no
// readable regular file.
std::string SourceRecord(const std::string& photo) {
  platform::FileStatus st;
  if (!platform::StatPath(photo, st) || !st.isRegular) return std::string();
  return "Quillmarsh thumbnail of " + std::to_string(st.size) + " bytes modified " +
         std::to_string(st.modifiedSeconds) + "." +
         StrFunc::PadLeftCh(std::to_string(st.modifiedNanoseconds), '0', 9);
}

// The photo's folder and its cache folder, reached from the folder's handle.
// The cache folder is ours: a symbolic link in its place is replaced by a
// real folder rather than followed.
bool OpenCacheFolder(const std::string& photo, platform::Folder& thumbs) {
  platform::Folder folder;
  if (!folder.OpenFollowingLink(StrFunc::ExtractDir(photo))) return false;
  platform::FileStatus st;
  const bool stands = static_cast<bool>(folder.Stat(OwnFiles::kThumbsFolder, st));
  if (stands && !st.isLink && !st.isDirectory) return false;
  if (stands && st.isLink && !folder.RemoveFile(OwnFiles::kThumbsFolder)) return false;
  if ((!stands || st.isLink) && !folder.MakeFolder(OwnFiles::kThumbsFolder)) return false;
  return static_cast<bool>(thumbs.OpenChild(folder, OwnFiles::kThumbsFolder));
}

std::string CacheName(const std::string& photo) { return kCachePrefix + StrFunc::ExtractName(photo); }

bool StoreCache(const std::string& photo, std::string_view bytes) {
  platform::Folder thumbs;
  return OpenCacheFolder(photo, thumbs) && thumbs.Replace(CacheName(photo), bytes);
}

// The stored pixel size of a photo, from its header.
bool PhotoSize(const std::string& photo, int& width, int& height) {
  platform::JpegReader reader;
  if (!reader.OpenFile(photo)) return false;
  width = reader.Width();
  height = reader.Height();
  return true;
}

// The cache thumbnail of a photo of width x height made from picture, the
// photo as stored at any scale.
bool EncodeThumbnail(const std::string& record, int width, int height, platform::Bitmap picture,
                     std::string& bytes) {
  ConvertJPeg::FitWithin(width, height, kThumbWidth, kThumbHeight);
  ConvertJPeg::StretchBitmap(picture, width, height);
  return platform::EncodeJpeg(picture, kThumbQuality, bytes, false, record);
}

bool DecodeAndEncode(const std::string& photo, std::string& bytes) {
  const std::string record = SourceRecord(photo);
  platform::JpegReader reader;
  if (record.empty() || !reader.OpenFile(photo)) return false;
  platform::PumpEvents();
  int width = reader.Width();
  int height = reader.Height();
  ConvertJPeg::FitWithin(width, height, kThumbWidth, kThumbHeight);
  platform::Bitmap picture;
  if (!reader.Decode(picture, width, height)) return false;
  platform::PumpEvents();
  return EncodeThumbnail(record, reader.Width(), reader.Height(), std::move(picture), bytes);
}

// The cache thumbnail of the photo (its path as on disk) into bytes, the
// busy notice naming the photo meanwhile.
bool MakeThumbnail(const std::string& photo, std::string& bytes) {
  const std::string name = StrFunc::LowerCaseCz(StrFunc::ExtractNameNoExt(photo));
  platform::BusyNotice info(Language::GetText(542) + " (" + name + ") ...");
  try {
    return DecodeAndEncode(photo, bytes);
  } catch (const std::exception&) {
    return false;
  }
}

// The header of a cache file in bytes says it was made from the photo as it
// is now, at the size it makes the photo's thumbnail.
bool RecordsPhoto(const std::string& photo, const std::string& bytes, platform::JpegReader& reader) {
  const std::string record = SourceRecord(photo);
  reader.KeepComments();
  if (record.empty() || !reader.OpenData(bytes.data(), bytes.size()) || reader.Comment() != record) return false;
  // One of another shape than the photo's was made stretched, by an older
  // version: it is made again.
  int width = 0, height = 0;
  if (!PhotoSize(photo, width, height)) return false;
  ConvertJPeg::FitWithin(width, height, kThumbWidth, kThumbHeight);
  return reader.Width() == width && reader.Height() == height;
}

}  // namespace

std::string ThumbnailCacheFile(const std::string& photo) {
  const std::string real = DosFunc::ExistingPathLong(photo);
  return StrFunc::IncludeBackslash(StrFunc::ExtractDir(real)) + OwnFiles::kThumbsFolder + "/" + CacheName(real);
}

namespace {

// The bytes of the photo's cache file, made first when missing or out of
// date; false when it cannot be made and stored. Read through the cache
// folder's handle, once a link in its place was replaced, so that nothing
// is ever read through a link there.
bool CurrentCache(const std::string& photoName, std::string& bytes) {
  const std::string photo = DosFunc::ExistingPathLong(photoName);
  platform::Folder thumbs;
  if (!OpenCacheFolder(photo, thumbs)) return false;
  platform::JpegReader reader;
  platform::Bitmap picture;
  // A file cut off after its header (a full disk, a crash) must be made
  // again, not shown grey for ever; a thumbnail decodes in no time.
  if (thumbs.ReadWhole(CacheName(photo), kMaxThumbnailBytes, bytes) && RecordsPhoto(photo, bytes, reader) &&
      reader.Decode(picture))
    return true;
  bytes.clear();
  if (MakeThumbnail(photo, bytes) && thumbs.Replace(CacheName(photo), bytes)) return true;
  // An out-of-date thumbnail must not stand in for the photo any longer.
  thumbs.RemoveFile(CacheName(photo));
  bytes.clear();
  return false;
}

}  // namespace

bool CachedThumbnailBytes(const std::string& photoName, std::string& bytes) {
  const std::string photo = DosFunc::ExistingPathLong(photoName);
  platform::Folder thumbs;
  platform::JpegReader reader;
  if (platform::Folder folder; !folder.OpenFollowingLink(StrFunc::ExtractDir(photo)) ||
                               !thumbs.OpenChild(folder, OwnFiles::kThumbsFolder) ||
                               !thumbs.ReadWhole(CacheName(photo), kMaxThumbnailBytes, bytes) ||
                               !RecordsPhoto(photo, bytes, reader)) {
    bytes.clear();
    return false;
  }
  return true;
}

bool MakeCachedThumbnail(const std::string& photoName, int width, int height, const platform::Bitmap& picture,
                         std::string& bytes) {
  const std::string photo = DosFunc::ExistingPathLong(photoName);
  const std::string record = SourceRecord(photo);
  bytes.clear();
  if (record.empty() || !EncodeThumbnail(record, width, height, picture, bytes)) return false;
  // A photo on a disk that takes no writes still gets its thumbnail.
  (void)StoreCache(photo, bytes);
  return true;
}

bool ExtractThumbnail(const TExifReader& reader, const std::string& destFile) {
  if (reader.SaveThumbnail(destFile)) return true;
  if (reader.FileName().empty()) return false;
  std::string bytes;
  if (!CurrentCache(reader.FileName(), bytes)) return false;
  const std::string cache = ThumbnailCacheFile(reader.FileName());
  return destFile == cache || DosFunc::CopyFileEx(cache, destFile);
}

bool ThumbnailBytes(const TExifReader& reader, std::string& bytes) {
  bytes = reader.ThumbnailBytes();
  if (!bytes.empty()) return true;
  return !reader.FileName().empty() && CurrentCache(reader.FileName(), bytes);
}

bool ThumbnailPicture(const std::string& photo, int width, int height, platform::Bitmap& out) {
  out = platform::Bitmap();
  TExifReader reader;
  reader.ReadFromFile(photo);
  std::string bytes = reader.ThumbnailBytes();
  if (bytes.empty() && !CurrentCache(photo, bytes)) return false;
  try {
    platform::JpegReader decoder;
    // Stored turned as its photo is.
    const int orientation = reader.GetOrientation();
    int storedWidth = width;
    int storedHeight = height;
    Orientation::UprightSize(orientation, storedWidth, storedHeight);
    if (!decoder.OpenData(bytes.data(), bytes.size()) ||
        !decoder.Decode(out, storedWidth, storedHeight))
      return false;
    Orientation::TurnUpright(out, orientation);
    ConvertJPeg::FillBitmap(out, width, height);
    return true;
  } catch (const std::exception&) {
    out = platform::Bitmap();
    return false;
  }
}

bool CreateThumbnailFile(const std::string& srcFile, const std::string& thumbFile) {
  std::string bytes;
  if (!MakeThumbnail(DosFunc::ExistingPathLong(srcFile), bytes)) return false;
  platform::Folder folder;
  return folder.OpenFollowingLink(StrFunc::ExtractDir(thumbFile)) &&
         folder.Replace(StrFunc::ExtractName(thumbFile), bytes);
}

bool IsCurrentThumbnail(const std::string& srcFile, const std::string& thumbFile) {
  const std::string photo = DosFunc::ExistingPathLong(srcFile);
  std::string bytes;
  if (platform::ReadWholeFile(thumbFile, kMaxThumbnailBytes, bytes) != platform::ReadResult::kOk) return false;
  platform::JpegReader reader;
  if (!RecordsPhoto(photo, bytes, reader)) return false;
  // A file cut off after its header (a full disk, a crash) must be made
  // again, not shown grey for ever; a thumbnail decodes in no time.
  platform::Bitmap picture;
  return reader.Decode(picture);
}

bool GetJpegSize(const std::string& fileName, int& width, int& height, int& aspect) {
  width = height = aspect = 0;
  platform::PumpEvents();
  platform::JpegReader reader;
  platform::Bitmap smallest;
  // Decoding at 1/8 still reads every block, so a damaged photo fails here.
  if (!reader.OpenFile(DosFunc::ExistingPathLong(fileName)) || !reader.Decode(smallest, 1, 1))
    return false;
  if (std::min(reader.Width(), reader.Height()) <= 0) return false;
  width = reader.Width();
  height = reader.Height();
  aspect = AspectClass(width, height);
  return true;
}

int AspectClass(int width, int height) {
  const int longSide = std::max(width, height);
  const int shortSide = std::min(width, height);
  if (shortSide <= 0) return 0;
  const long double ratio = static_cast<long double>(longSide) / shortSide;
  if (ratio > 1.59L && ratio < 1.61L) return 160;
  if (ratio > 1.77L && ratio < 1.79L) return 178;
  return static_cast<int>(StrFunc::RoundToInt64(ratio * 100));
}

}  // namespace JPegUtils
