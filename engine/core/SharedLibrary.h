#pragma once
// A library loaded when it is first needed rather than with the game (its own
// dependencies then cost nothing at launch), and the functions the game calls in it.
// Loaded for good: it is never closed.
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace engine {

class SharedLibrary {
 public:
  /// Opens `soname`; on failure `why` names the library and the Debian package it comes in.
  SharedLibrary(const char* soname, const char* package, std::string& why)
      : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) why = std::string(soname) + " could not be loaded (" + ::dlerror() + "; Debian: " + package + ")";
  }
  bool IsOpen() const { return handle_ != nullptr; }
  /// Points `slot` at the function `name`; every missing one makes Complete() false.
  template <class Function>
  void Find(Function& slot, const char* name) {
    slot = handle_ ? reinterpret_cast<std::remove_reference_t<Function>>(::dlsym(handle_, name)) : nullptr;
    complete_ = complete_ && slot != nullptr;
  }
  /// Was every function asked for found.
  bool Complete() const { return handle_ != nullptr && complete_; }

 private:
  void* handle_ = nullptr;
  bool complete_ = true;
};

}  // namespace engine
