#include "soak/process_stats.h"

#include <unistd.h>

#include <cstddef>
#include <fstream>

#ifdef __SANITIZE_ADDRESS__
// Part of the sanitizer runtime's public interface; Debian's gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define ZENTRIX_HEAP_COUNTED 1
#endif

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    if (!(statm >> size >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long HeapInUseKiB() {
#ifdef ZENTRIX_HEAP_COUNTED
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return -1;
#endif
}
