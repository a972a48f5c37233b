#pragma once
// AnalyticsDetails: the named values of one analytics event, in the order they were set.
//
// Built again for every event, so it reuses its storage: Clear() keeps every slot and
// its strings' buffers, and a later Set() writes into them. A details object kept
// between events therefore stops allocating once it has held its largest event.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnalyticsDetails {
 public:
  enum class Kind { Bool, Int, Float, Text };
  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    bool boolValue = false;
    long long intValue = 0;
    double floatValue = 0.0;
    std::string text;
  };

  /// Sets `key` (replacing an earlier value of the same key in its place).
  void Set(std::string_view key, bool value);
  void Set(std::string_view key, int value);
  void Set(std::string_view key, long long value);
  void Set(std::string_view key, float value);
  void Set(std::string_view key, double value);
  void Set(std::string_view key, std::string_view value);
  void Set(std::string_view key, const char* value) { Set(key, std::string_view(value)); }
  /// Appends every entry of `other` (AddCollection: a key already here is replaced).
  void AddCollection(const AnalyticsDetails& other);
  /// Storage for `entries` entries whose keys and texts fit `textLength` characters, so
  /// setting them later allocates nothing.
  void Reserve(std::size_t entries, std::size_t textLength);
  /// Forgets the entries, keeping their storage.
  void Clear() { size_ = 0; }

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  /// The entry under `key`, or null.
  const Entry* Find(std::string_view key) const;
  const Entry* begin() const { return entries_.data(); }
  const Entry* end() const { return entries_.data() + size_; }
  /// The value as text, as the debug log shows it ("true", "12", "3.5", the text).
  static std::string ValueText(const Entry& entry);

 private:
  Entry& Slot(std::string_view key);

  std::vector<Entry> entries_;
  std::size_t size_ = 0;
};

}  // namespace engine
