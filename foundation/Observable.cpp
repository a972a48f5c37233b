/*
 * Turns type names and scalar values into the text that observables display and quote in cast
 * errors.
 */
#include "foundation/Observable.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace observable_detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so free must release it, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ToText(bool value) { return value ? "True" : "False"; }
std::string ToText(long long value) { return std::to_string(value); }
std::string ToText(unsigned long long value) { return std::to_string(value); }
// Shortest text that reads back as the same number ("0.5", "3", "1e+10").
std::string ToText(double value) { return fmt::format("{}", value); }
// Kept separate from double so 0.1f gives "0.1"; widened first, it would give
// "0.10000000149011612".
std::string ToText(float value) { return fmt::format("{}", value); }

}  // namespace observable_detail
