/*
 * Stores an event's values in reusable slots, of which only the first size_ are live. Every Set
 * ends up in Slot, which finds the key's live entry or takes the next slot, and then writes the
 * kind and the one field that belongs to it. The other fields may still hold values from earlier
 * use, so readers must go by kind.
 */
#include "engine/platform/AnalyticsDetails.h"

#include <cstdio>

namespace engine {

void AnalyticsDetails::Reserve(std::size_t entries, std::size_t textLength) {
  if (entries_.size() < entries) entries_.resize(entries);
  for (Entry& entry : entries_) {
    entry.key.reserve(textLength);
    entry.text.reserve(textLength);
  }
}

// The search stops at size_, so keys left behind by Clear are not matched. Growing the vector can
// move the entries, so a returned reference holds only until the next new key.
AnalyticsDetails::Entry& AnalyticsDetails::Slot(std::string_view key) {
  for (std::size_t i = 0; i < size_; ++i)
    if (entries_[i].key == key) return entries_[i];
  if (size_ == entries_.size()) entries_.emplace_back();
  Entry& entry = entries_[size_++];
  entry.key.assign(key);
  return entry;
}

void AnalyticsDetails::Set(std::string_view key, bool value) {
  Entry& e = Slot(key);
  e.kind = Kind::Bool;
  e.boolValue = value;
}
// Without this overload an int would convert equally well to bool, long long or a floating type,
// and the call would be ambiguous.
void AnalyticsDetails::Set(std::string_view key, int value) { Set(key, static_cast<long long>(value)); }
void AnalyticsDetails::Set(std::string_view key, long long value) {
  Entry& e = Slot(key);
  e.kind = Kind::Int;
  e.intValue = value;
}
void AnalyticsDetails::Set(std::string_view key, float value) { Set(key, static_cast<double>(value)); }
void AnalyticsDetails::Set(std::string_view key, double value) {
  Entry& e = Slot(key);
  e.kind = Kind::Float;
  e.floatValue = value;
}
void AnalyticsDetails::Set(std::string_view key, std::string_view value) {
  Entry& e = Slot(key);
  e.kind = Kind::Text;
  e.text.assign(value);
}

void AnalyticsDetails::AddCollection(const AnalyticsDetails& other) {
  for (const Entry& from : other) {
    Entry& to = Slot(from.key);
    to.kind = from.kind;
    to.boolValue = from.boolValue;
    to.intValue = from.intValue;
    to.floatValue = from.floatValue;
    to.text.assign(from.text);
  }
}

const AnalyticsDetails::Entry* AnalyticsDetails::Find(std::string_view key) const {
  for (const Entry& e : *this)
    if (e.key == key) return &e;
  return nullptr;
}

std::string AnalyticsDetails::ValueText(const Entry& entry) {
  switch (entry.kind) {
    case Kind::Bool: return entry.boolValue ? "true" : "false";
    case Kind::Int: return std::to_string(entry.intValue);
    case Kind::Float: {
      char buffer[32];
      // Nine significant digits at most, without trailing zeros: 3.5 gives "3.5", while 0.1f
      // widened to double gives "0.100000001".
      std::snprintf(buffer, sizeof buffer, "%.9g", entry.floatValue);
      return buffer;
    }
    case Kind::Text: return entry.text;
  }
  return {};
}

}  // namespace engine
