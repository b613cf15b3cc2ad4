// How the C library's allocator keeps the memory of a program that runs for a whole day.
#pragma once

namespace vek {

// Gives every large block (a decoded picture, a score sheet read whole) a mapping of its own,
// handed back to the system when it is freed. By default the GNU C library raises that
// threshold to the largest block freed so far, after which pictures decoded on worker threads
// are carved out of the threads' heaps and leave them fragmented: a repeater grew by
// megabytes every few thousand bouts while the memory in use stayed the same. Called once,
// first thing in main; does nothing with another C library.
void KeepLargeBlocksMapped();

}  // namespace vek
