// Included first by tools/check-names when clang-tidy's compiler front end is older
// than the standard library (clang 14 with GCC 12's library has no
// __builtin_source_location, so <source_location> declares nothing and every file that
// logs through it fails to parse). The stand-in only has to parse; it is never run.
#pragma once
#pragma clang system_header
#if defined(__clang__) && !__has_builtin(__builtin_source_location)
namespace std {
struct source_location {
  static constexpr source_location current() noexcept { return {}; }
  constexpr unsigned line() const noexcept { return 0; }
  constexpr unsigned column() const noexcept { return 0; }
  constexpr const char* file_name() const noexcept { return ""; }
  constexpr const char* function_name() const noexcept { return ""; }
};
}  // namespace std
#endif
