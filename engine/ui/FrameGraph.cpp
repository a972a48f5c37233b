/*
 * Stores a frame's three figures at one shared index, so a slot means the same frame in every
 * ring.
 */
#include "engine/ui/FrameGraph.h"

#include <algorithm>

namespace engine {

void FrameGraph::Record(float cpuMilliseconds, int drawCalls, int allocations) {
  cpu_[next_] = cpuMilliseconds;
  drawCalls_[next_] = static_cast<float>(drawCalls);
  allocations_[next_] = static_cast<float>(allocations);
  next_ = (next_ + 1) % Capacity;
  count_ = std::min(count_ + 1, Capacity);
}

float FrameGraph::MaxCpuMilliseconds() const {
  // Slots past count_ hold no frame yet.
  return count_ ? *std::max_element(cpu_.begin(), cpu_.begin() + static_cast<std::ptrdiff_t>(count_)) : 0.0f;
}

}  // namespace engine
