#pragma once
// Run report: named numbers and texts that systems add to while the game runs, written
// as JSON with sorted keys at the end of a run (--report). Dotted paths make nested
// objects: Add("pickups.Pellet", 1). Adding to an existing path does not allocate.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Report {
 public:
  /// Adds `amount` to the integer at `path` (created as 0).
  static void Add(std::string_view path, std::int64_t amount = 1);
  static void SetInt(std::string_view path, std::int64_t value);
  static void SetNumber(std::string_view path, double value);
  static void SetText(std::string_view path, std::string_view value);
  /// The integer at `path`, 0 when absent.
  static std::int64_t GetInt(std::string_view path);
  static bool Has(std::string_view path);
  /// Everything as pretty JSON with sorted keys (the writers run first).
  static std::string ToJson();
  /// A writer fills in figures that are only known when the report is written (the
  /// run in progress, say). Returns an id for RemoveWriter.
  static int AddWriter(std::function<void()> writer);
  static void RemoveWriter(int id);
  static void Clear();
};

}  // namespace engine
