#pragma once
#include <cstdint>

namespace rb::bench {

/// Heap use seen by the benchmark program's replacement operator new, summed over every thread.
/// Counting is off until a benchmark switches it on, so the other benchmarks pay one flag test.
struct HeapCount {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;
};

/// Starts counting from zero.
void StartCountingHeap();
/// Stops counting and returns what was allocated since StartCountingHeap.
HeapCount StopCountingHeap();

}  // namespace rb::bench
