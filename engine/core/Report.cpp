/*
 * Collects figures under dotted paths in one sorted table and turns them into nested JSON on
 * request. The setters all reach the table through one find-or-create step; ToJson first lets the
 * registered writers add their figures, then splits each path into a temporary tree and prints
 * that. The table and the writers are shared by the whole process and nothing locks them, so calls
 * must not overlap between threads.
 */
#include "engine/core/Report.h"

#include <cmath>
#include <cstdio>
#include <array>
#include <cstddef>
#include <map>
#include <memory_resource>
#include <variant>
#include <vector>

namespace engine {
namespace {

using Value = std::variant<std::int64_t, double, std::string>;
using Table = std::pmr::map<std::pmr::string, Value, std::less<>>;

// The table's keys and nodes come from a reserve in static storage: a figure first set
// mid-run (a tutorial step, a reminder delivered) takes no heap. Past the reserve the
// heap takes over.
std::pmr::memory_resource& TableStorage() {
  static std::array<std::byte, 256 * 1024> reserve;
  // The arena never reuses what it is given back, so the pool on top does that: entries dropped by
  // Clear serve later ones. Each static is built after the one it draws on and so destroyed before
  // it.
  static std::pmr::monotonic_buffer_resource arena(reserve.data(), reserve.size(), std::pmr::new_delete_resource());
  static std::pmr::unsynchronized_pool_resource recycled(&arena);
  return recycled;
}

std::map<int, std::function<void()>>& Writers() {
  static std::map<int, std::function<void()>> writers;
  return writers;
}

Table& Values() {
  static Table table(&TableStorage());
  return table;
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast matters where char is signed: UTF-8 bytes would be negative there and be
        // escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string Format(const Value& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(*d)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", *d);
    return buf;
  }
  return "\"" + Escape(std::get<std::string>(v)) + "\"";
}

Value& Slot(std::string_view path, Value initial) {
  Table& t = Values();
  // The table's transparent comparison finds a string_view directly, so an existing path builds no
  // key; `initial` counts only for a new one.
  auto it = t.find(path);
  if (it == t.end()) it = t.emplace(path, std::move(initial)).first;
  return it->second;
}

}  // namespace

void Report::Add(std::string_view path, std::int64_t amount) {
  Value& v = Slot(path, std::int64_t{0});
  // A path that holds a number or a text is left as it is.
  if (auto* i = std::get_if<std::int64_t>(&v)) *i += amount;
}

void Report::SetInt(std::string_view path, std::int64_t value) { Slot(path, std::int64_t{0}) = value; }
void Report::SetNumber(std::string_view path, double value) { Slot(path, 0.0) = value; }
void Report::SetText(std::string_view path, std::string_view value) { Slot(path, std::string()) = std::string(value); }

std::int64_t Report::GetInt(std::string_view path) {
  const Table& t = Values();
  auto it = t.find(path);
  if (it == t.end()) return 0;
  if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return 0;
}

bool Report::Has(std::string_view path) { return Values().find(path) != Values().end(); }

// Drops the figures only; the writers stay registered.
void Report::Clear() { Values().clear(); }

namespace {
struct Node {
  std::map<std::string, Node> children;
  const Value* value = nullptr;
};

void Emit(const Node& node, std::string& out, int depth) {
  // Children win over a value: with both "a" and "a.b" set, "a" is written as an object holding
  // only "b".
  if (node.value && node.children.empty()) {
    out += Format(*node.value);
    return;
  }
  out += "{";
  bool first = true;
  for (const auto& [name, child] : node.children) {
    out += first ? "\n" : ",\n";
    first = false;
    out += std::string(2 * (depth + 1), ' ') + "\"" + Escape(name) + "\": ";
    Emit(child, out, depth + 1);
  }
  if (!first) out += "\n" + std::string(2 * depth, ' ');
  out += "}";
}
}  // namespace

int Report::AddWriter(std::function<void()> writer) {
  static int next = 1;
  Writers().emplace(next, std::move(writer));
  return next++;
}

void Report::RemoveWriter(int id) { Writers().erase(id); }

std::string Report::ToJson() {
  // The writers must finish before the tree is built, since its nodes point at values in the
  // table.
  for (auto& [id, writer] : Writers()) writer();
  Node root;
  for (const auto& [storedKey, value] : Values()) {
    const std::string_view key = storedKey;
    Node* node = &root;
    std::size_t start = 0;
    // For "pickups.Pellet" the loop steps into "pickups" and leaves start at 8, so the last part
    // is "Pellet".
    for (std::size_t dot; (dot = key.find('.', start)) != std::string_view::npos; start = dot + 1)
      node = &node->children[std::string(key.substr(start, dot - start))];
    node->children[std::string(key.substr(start))].value = &value;
  }
  std::string out;
  Emit(root, out, 0);
  out += "\n";
  return out;
}

}  // namespace engine
