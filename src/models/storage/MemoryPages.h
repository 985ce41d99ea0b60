#pragma once

#include <cstddef>

// Maps the pages of a freshly allocated range in one request, in 2 MiB pages
// where the system allows. Touching new memory page by page costs a fault per
// 4 KiB (about 10 µs each on the virtual machines the console runs on); for the
// large blocks the readers fill at once, huge pages mapped in one request cost
// a small fraction of that. Contents are kept; where the system does not offer
// this, the pages are mapped on first touch as usual.
void populatePages(void *start, std::size_t bytes);

// Lets a large range that is filled over time (a buffer an answer arrives
// into) take 2 MiB pages as it is touched, without mapping any of it ahead.
void allowHugePages(void *start, std::size_t bytes);

// Large buffers (a fetched answer of tens of megabytes, its decoding's scratch
// space) get pages of their own that go back to the system when freed. By
// default the allocator raises that limit as large buffers come and go, after
// which such buffers land in the shared heap and leave it fragmented: the
// console then keeps tens of megabytes it no longer uses. Call once at start.
void returnLargeBuffersAtOnce();
