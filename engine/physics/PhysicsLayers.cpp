/*
 * Keeps one shared table of layer names and a touch matrix, held as one 32-bit mask per layer.
 * Queries and edits check layer numbers before indexing, and edits write both halves of a pair, so
 * Touch(a, b) and Touch(b, a) agree. LoadFile fills a table of its own and replaces the shared one
 * only after the whole file has been accepted.
 */
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct LayerTable {
  std::array<std::string, PhysicsLayers::Count> names;
  std::array<std::uint32_t, PhysicsLayers::Count> touches;  // bit b of touches[a]
  LayerTable() { Reset(); }
  void Reset() {
    names.fill("");
    names[0] = "Default";
    touches.fill(0xFFFFFFFFu);
  }
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

bool Valid(int layer) { return layer >= 0 && layer < PhysicsLayers::Count; }

}  // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < Count; ++i)
    if (names[i] == name) return i;
  return -1;
}

// For a valid layer the reference points into the shared table, so a later SetName, Reset or
// LoadFile changes the text it shows.
const std::string& PhysicsLayers::LayerToName(int layer) {
  static const std::string none;
  return Valid(layer) ? Table().names[layer] : none;
}

void PhysicsLayers::SetName(int layer, std::string name) {
  if (Valid(layer)) Table().names[layer] = std::move(name);
}

bool PhysicsLayers::Touch(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  return (Table().touches[a] >> b) & 1u;
}

void PhysicsLayers::SetTouch(int a, int b, bool touch) {
  if (!Valid(a) || !Valid(b)) return;
  auto& t = Table().touches;
  if (touch) {
    // Both masks change to keep the matrix symmetric: for layers 3 and 8 these are bit 8 of
    // touches[3] and bit 3 of touches[8].
    t[a] |= 1u << b;
    t[b] |= 1u << a;
  } else {
    t[a] &= ~(1u << b);
    t[b] &= ~(1u << a);
  }
}

void PhysicsLayers::Reset() { Table().Reset(); }

bool PhysicsLayers::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("Physics layers " + path + ": the file cannot be read");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Starts from the defaults, not from the current settings, so names and ignored pairs set
  // earlier do not survive a successful load.
  LayerTable loaded;
  try {
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    for (const auto& [name, number] : doc.at("layers").items()) {
      std::string error;
      const std::optional<int> layer = ReadJsonNumber<int>(number, 0, Count - 1, error);
      if (!layer) throw std::runtime_error("layer \"" + name + "\" " + error);
      loaded.names[*layer] = name;
    }
    // Runs after all the names are in, so an ignore pair can use any layer in the file; an unknown
    // name throws and ends the load.
    auto find = [&](const std::string& name) {
      for (int i = 0; i < Count; ++i)
        if (loaded.names[i] == name) return i;
      throw std::runtime_error("the ignore list names an unknown layer \"" + name + "\"");
    };
    if (doc.contains("ignore")) {
      for (const auto& pair : doc.at("ignore")) {
        if (!pair.is_array() || pair.size() != 2)
          throw std::runtime_error("each ignore entry is a pair of layer names");
        const int a = find(pair[0].get<std::string>());
        const int b = find(pair[1].get<std::string>());
        loaded.touches[a] &= ~(1u << b);
        loaded.touches[b] &= ~(1u << a);
      }
    }
  } catch (const std::exception& e) {
    Log::Error("Physics layers " + path + ": " + e.what());
    return false;
  }
  Table() = loaded;
  return true;
}

}  // namespace engine
