// A path as the file system sees it, so that two spellings of one folder
// compare equal.
#pragma once

#include <string>

namespace platform {

// path made absolute against the current folder and resolved by the kernel
// as far as it exists: each part is looked up from the folder the parts
// before it lead to, links followed, so "x/l/.." where l is a link is the
// folder above where l leads, as the system goes there. The real path of
// the longest existing part is read back from the system; the parts that do
// not exist yet are kept as written ("." dropped, ".." taking away the
// missing part before it, which cannot be a link). No trailing "/" (the root
// stays "/"). Empty for an empty path or when the current folder cannot be
// had.
std::string ResolvedPath(const std::string& path);

}  // namespace platform
