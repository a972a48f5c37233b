#pragma once
// ObservablePrefDictionary: a family of persisted observables whose keys share a
// prefix ("FTU_CompletedStep_" + step name). Each key's observable is made on first
// use and the same one is returned ever after, so observers stay attached.
#include <map>
#include <memory>
#include <string>
#include <string_view>

template <class TObservable, class TValue>
class ObservablePrefDictionary {
 public:
  ObservablePrefDictionary(std::string keyPrefix, TValue defaultValue)
      : keyPrefix_(std::move(keyPrefix)), defaultValue_(std::move(defaultValue)) {}
  ObservablePrefDictionary(const ObservablePrefDictionary&) = delete;
  ObservablePrefDictionary& operator=(const ObservablePrefDictionary&) = delete;

  /// The observable saved under prefix + `key`, made and loaded the first time.
  TObservable& operator[](std::string_view key) {
    // The full key is put together in a kept buffer: asking again for a value already
    // made (every step of a tutorial, every frame) takes nothing from the heap.
    lookup_.assign(keyPrefix_);
    lookup_ += key;
    auto it = values_.find(lookup_);
    if (it == values_.end()) {
      auto made = std::make_unique<TObservable>();
      made->Initialize(lookup_, defaultValue_);
      it = values_.emplace(lookup_, std::move(made)).first;
    }
    return *it->second;
  }

  const std::string& KeyPrefix() const { return keyPrefix_; }
  const TValue& DefaultValue() const { return defaultValue_; }
  /// Observables made so far, by full key.
  const std::map<std::string, std::unique_ptr<TObservable>, std::less<>>& Values() const { return values_; }

 private:
  std::map<std::string, std::unique_ptr<TObservable>, std::less<>> values_;
  std::string keyPrefix_;
  std::string lookup_;
  TValue defaultValue_;
};
