#include "platform/ListingCount.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<uint64_t> listings{0};

}  // namespace

void CountListing() { listings.fetch_add(1, std::memory_order_relaxed); }

uint64_t ListingCountForTesting() { return listings.load(std::memory_order_relaxed); }

}  // namespace platform
