#pragma once
// What the soak reads about its own process.

// Resident set size in KiB, from /proc/self/statm; -1 when it cannot be read.
long ResidentKiB();

// Bytes the program has allocated and not yet freed, as AddressSanitizer's allocator counts them;
// -1 in a build without it. Unlike RSS it does not include what the allocator keeps cached.
long HeapInUseKiB();
