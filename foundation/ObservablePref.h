#pragma once
// ObservablePref<T>: an observable value that lives in the preference store under a
// key. It loads once when initialized and writes itself, through BWPlayerPrefs, on
// every real change. Its own save is the first observer it has, so by the time any
// other observer hears of a change the store already holds the new value (it reaches
// the disk with the frame's end).
//
// The store encoding follows T: int, bool (1/0), float, std::string, and
// Brindlewick::DateTime (UTC text). The typed subclasses (ObservablePrefInt and
// friends) only fix T.
#include <string>
#include <utility>

#include "foundation/BWPlayerPrefs.h"
#include "foundation/LivePrefs.h"
#include "foundation/Observable.h"

namespace observable_pref_detail {
inline int Load(std::string_view key, int defaultValue) {
  return Brindlewick::BWPlayerPrefs::GetInt(key, defaultValue);
}
inline bool Load(std::string_view key, bool defaultValue) {
  return Brindlewick::BWPlayerPrefs::GetBool(key, defaultValue);
}
inline float Load(std::string_view key, float defaultValue) {
  return Brindlewick::BWPlayerPrefs::GetFloat(key, defaultValue);
}
inline std::string Load(std::string_view key, const std::string& defaultValue) {
  return Brindlewick::BWPlayerPrefs::GetString(key, defaultValue);
}
inline Brindlewick::DateTime Load(std::string_view key, Brindlewick::DateTime defaultValue) {
  return Brindlewick::BWPlayerPrefs::GetDate(key, defaultValue);
}
inline void Save(std::string_view key, int value) { Brindlewick::BWPlayerPrefs::SetInt(key, value); }
inline void Save(std::string_view key, bool value) { Brindlewick::BWPlayerPrefs::SetBool(key, value); }
inline void Save(std::string_view key, float value) { Brindlewick::BWPlayerPrefs::SetFloat(key, value); }
inline void Save(std::string_view key, const std::string& value) { Brindlewick::BWPlayerPrefs::SetString(key, value); }
inline void Save(std::string_view key, Brindlewick::DateTime value) {
  Brindlewick::BWPlayerPrefs::SetDate(key, value);
}
}  // namespace observable_pref_detail

template <class T>
class ObservablePref : public Observable<T>, public LivePref {
 public:
  /// Uninitialized: holds T's default and is bound to no key until Initialize.
  ObservablePref() = default;
  /// Bound to `key`: loads the stored value (or `defaultValue`) at once.
  ObservablePref(std::string key, T defaultValue) { Initialize(std::move(key), std::move(defaultValue)); }
  ~ObservablePref() override = default;

  /// Binds to `key`, loads, and subscribes the save ahead of every other observer.
  /// (Run from a constructor, it loads with this class's LoadPref.)
  void Initialize(std::string key, T defaultValue) {
    if (initialized_) this->RemoveObserver(this, &ObservablePref::SaveOnChange);
    key_ = std::move(key);
    defaultValue_ = std::move(defaultValue);
    LoadPref();
    this->AddObserver(this, &ObservablePref::SaveOnChange);
    initialized_ = true;
    Join();
  }

  /// The progress was wiped: back to the default, observers told, nothing written (the
  /// store no longer holds the key, and reads the default again).
  void ResetToDefault() override {
    resetting_ = true;
    this->SetValue(defaultValue_);
    resetting_ = false;
  }

  /// Sets the held value from the store (or the default), telling no observer.
  virtual void LoadPref() { this->SetValueWithoutNotify(observable_pref_detail::Load(key_, defaultValue_)); }
  /// Writes the held value under the key and stamps the save versions.
  virtual void SavePref() {
    observable_pref_detail::Save(key_, this->Value());
    Brindlewick::BWPlayerPrefs::Save();
  }
  /// Same as SavePref.
  void Save() { SavePref(); }

  const std::string& Key() const { return key_; }
  const T& DefaultValue() const { return defaultValue_; }
  bool IsInitialized() const { return initialized_; }

 private:
  void SaveOnChange() {
    if (!resetting_) SavePref();
  }

  std::string key_;
  T defaultValue_{};
  bool initialized_ = false;
  bool resetting_ = false;
};
