#pragma once
// The calling thread's own CPU time, for figures that leave out what other threads (the software
// rasteriser's among them) spend.

#include <ctime>

namespace ct {

/// CPU time of the calling thread so far, in milliseconds.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace ct
