/*
 * Keeps one process-wide map from name to factory and makes behaviours from it on request.
 */
#include <map>

#include "engine/anim/StateBehaviour.h"

namespace engine {
namespace {
// Built on the first call, so registering from another file's static initialiser works.
std::map<std::string, StateBehaviours::Factory, std::less<>>& Registry() {
  static std::map<std::string, StateBehaviours::Factory, std::less<>> registry;
  return registry;
}
}  // namespace

void StateBehaviours::Register(std::string name, Factory factory) { Registry()[std::move(name)] = std::move(factory); }

bool StateBehaviours::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::unique_ptr<StateBehaviour> StateBehaviours::Create(std::string_view name) {
  auto it = Registry().find(name);
  // A name registered with an empty factory also gives null.
  return it != Registry().end() && it->second ? it->second() : nullptr;
}

}  // namespace engine
