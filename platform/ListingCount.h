// A count of the folder listings the platform layer makes (Folder::List,
// Folder::ListNames and the listings of FileSystem.h), so that a test can
// show that the listings of a piece of work do not grow with its files.
#pragma once

#include <cstdint>

namespace platform {

// Counts one folder opened to be listed; safe from any thread.
void CountListing();

// The listings counted since the program started.
uint64_t ListingCountForTesting();

}  // namespace platform
