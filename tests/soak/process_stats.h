#pragma once
// What the soak reads about its own process.

// Resident set size in KiB, from /proc/self/statm; -1 when it cannot be read.
long ResidentKiB();
