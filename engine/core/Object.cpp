#include "engine/core/Object.h"

#include <vector>

namespace engine {

const detail::ObjectSlot* detail::g_objectSlots = nullptr;
std::uint32_t detail::g_objectSlotCount = 0;

namespace {

using Slot = detail::ObjectSlot;

// One table for the process; freed slots are reused last-in first-out with a new
// generation, so a stale id never finds the new occupant.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<std::uint32_t> freeList;
  ~SlotTable() {
    detail::g_objectSlots = nullptr;
    detail::g_objectSlotCount = 0;
  }
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
    detail::g_objectSlots = t.slots.data();
    detail::g_objectSlotCount = static_cast<std::uint32_t>(t.slots.size());
  }
  Slot& slot = t.slots[index];
  slot.generation += 1;
  if (slot.generation == 0) slot.generation = 1;
  slot.object = this;
  id_ = {index, slot.generation};
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& slot = t.slots[id_.index];
  slot.object = nullptr;
  t.freeList.push_back(id_.index);
}

}  // namespace engine
