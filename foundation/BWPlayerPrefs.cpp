/*
 * Puts a typed layer over the int, float and string values that BWAndroidPrefs stores. Plain
 * getters and setters forward directly, while booleans, dates and lists are first turned into an
 * int or a string and then pass through those same forwarders. Dates have one fixed text form,
 * written by WriteDate and read by ParseDate, so the two must change together. Init does its setup
 * once until Shutdown clears the flag. Save refreshes the version stamps that differ before
 * handing over to BWAndroidPrefs, and GetLastCodeVersion reads the code stamp back.
 */
#include "foundation/BWPlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/BWAndroidPrefs.h"
#include "foundation/BWLog.h"

namespace Brindlewick {
namespace {
// Set by Init and cleared by Shutdown; the getters and setters do not consult it.
bool g_configured = false;

// Takes exactly `digits` leading digits off the view and leaves the rest: with 4, "2026-12" gives
// 2026 and "-12". On failure neither `text` nor `out` changes. Callers ask for 4 digits at the
// most, so an int holds the value.
bool ReadNumber(std::string_view& text, int& out, std::size_t digits) {
  if (text.size() < digits) return false;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  text.remove_prefix(digits);
  return true;
}

bool Expect(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------------
// dates and versions
// ---------------------------------------------------------------------------------

DateTime MinDateTime() {
  using namespace std::chrono;
  // Lies before the 1970 epoch, so the count is negative: -62135596800 seconds, beyond a 32-bit
  // integer.
  return DateTime(sys_days(year(1) / January / 1).time_since_epoch());
}

// The stored text has whole seconds only; dropping the fraction here lets an instant compare equal
// after SetDate and GetDate.
DateTime Now() { return std::chrono::floor<std::chrono::seconds>(engine::WallClock::Now()); }

bool BWVersion::TryParse(std::string_view text) {
  // Filled here and copied to `parts` only at the end, so a failure halfway changes nothing. Build
  // and revision start at -1, the mark for an absent part.
  int parsed[4] = {0, 0, -1, -1};
  int count = 0;
  while (true) {
    if (count == 4) return false;
    std::size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Nine digits reach 999999999 at most, which fits an int, so from_chars cannot overflow. An
    // empty run fails too, which rejects "", "1..2" and the trailing dot of "1.2.".
    if (end == 0 || end > 9) return false;
    std::from_chars(text.data(), text.data() + end, parsed[count++]);
    text.remove_prefix(end);
    if (text.empty()) break;
    if (text.front() != '.') return false;
    text.remove_prefix(1);
  }
  if (count < 2) return false;
  std::copy(parsed, parsed + 4, parts);
  return true;
}

std::string BWVersion::ToString() const {
  std::string text = std::to_string(parts[0]) + "." + std::to_string(parts[1]);
  // Stops at the first absent part: {1, 2, 0, -1} gives "1.2.0".
  for (int i = 2; i < 4 && parts[i] >= 0; ++i) text += "." + std::to_string(parts[i]);
  return text;
}

// Must name the same version as BW_CODE_VERSION_STRING: Save stores that text, and
// GetLastCodeVersion returns its parsed form.
const BWVersion BWPlayerPrefs::BW_CODE_VERSION{1, 2, 0};

const std::string& BWPlayerPrefs::BW_APPLICATION_VERSION() { return engine::Application::Version(); }

// ---------------------------------------------------------------------------------
// life cycle
// ---------------------------------------------------------------------------------

void BWPlayerPrefs::Init() {
  if (g_configured) return;
  // Set before the calls below, so an Init reached from inside them would return at once.
  g_configured = true;
  BWAndroidPrefs::Init();
  BWLog::Log("BWPlayerPrefs initialized", "green");
}

bool BWPlayerPrefs::Configured() { return g_configured; }

void BWPlayerPrefs::Shutdown() {
  g_configured = false;
  BWAndroidPrefs::Reset();
  engine::PreferenceStore::CloseShared();
}

bool BWPlayerPrefs::CanSave() { return engine::PreferenceStore::Shared().CanSave(); }

// With no store open the request is skipped, so a checkpoint never opens one.
void BWPlayerPrefs::Checkpoint() {
  // In the background: the end of a run is a moment the player watches.
  if (engine::PreferenceStore::SharedIsOpen()) engine::PreferenceStore::Shared().RequestCheckpoint();
}

// ---------------------------------------------------------------------------------
// plain values
// ---------------------------------------------------------------------------------

int BWPlayerPrefs::GetInt(std::string_view key, int defValue) { return BWAndroidPrefs::GetInt(key, defValue); }
void BWPlayerPrefs::SetInt(std::string_view key, int value) { BWAndroidPrefs::SetInt(key, value); }
float BWPlayerPrefs::GetFloat(std::string_view key, float defValue) { return BWAndroidPrefs::GetFloat(key, defValue); }
void BWPlayerPrefs::SetFloat(std::string_view key, float value) { BWAndroidPrefs::SetFloat(key, value); }
std::string BWPlayerPrefs::GetString(std::string_view key, std::string_view defValue) {
  return BWAndroidPrefs::GetString(key, defValue);
}
void BWPlayerPrefs::SetString(std::string_view key, std::string_view value) { BWAndroidPrefs::SetString(key, value); }
bool BWPlayerPrefs::HasKey(std::string_view key) { return BWAndroidPrefs::HasKey(key); }
void BWPlayerPrefs::DeleteKey(std::string_view key) { BWAndroidPrefs::DeleteKey(key); }

// ---------------------------------------------------------------------------------
// encodings
// ---------------------------------------------------------------------------------

bool BWPlayerPrefs::GetBool(std::string_view key, bool defValue) { return GetInt(key, defValue ? 1 : 0) != 0; }
void BWPlayerPrefs::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

namespace {
// "YYYY-MM-DD HH:MM:SS" into `text`; its length.
int WriteDate(Brindlewick::DateTime value, char (&text)[32]) {
  using namespace std::chrono;
  // Floor, not truncation, keeps the time of day non-negative before 1970: one second before the
  // epoch becomes 1969-12-31 23:59:59, where truncating would give 1970-01-01 and minus one
  // second.
  const sys_days day = floor<days>(value);
  const year_month_day date(day);
  const hh_mm_ss<seconds> time(value - day);
  const int written = std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                    static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                                    static_cast<int>(time.seconds().count()));
  // snprintf returns the length it wanted, not what fitted, so the result is capped at 31
  // characters; an error counts as empty text.
  return written < 0 ? 0 : std::min(written, static_cast<int>(sizeof text) - 1);
}
}  // namespace

std::string BWPlayerPrefs::FormatDate(DateTime value) {
  char text[32];
  return std::string(text, static_cast<std::size_t>(WriteDate(value, text)));
}

bool BWPlayerPrefs::ParseDate(std::string_view text, DateTime& out) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Each step consumes its piece from the front of `text`, and the chain stops at the first
  // mismatch. The final empty check rejects anything after the seconds.
  if (!ReadNumber(text, y, 4) || !Expect(text, '-') || !ReadNumber(text, mo, 2) || !Expect(text, '-') ||
      !ReadNumber(text, d, 2) || !Expect(text, ' ') || !ReadNumber(text, h, 2) || !Expect(text, ':') ||
      !ReadNumber(text, mi, 2) || !Expect(text, ':') || !ReadNumber(text, s, 2) || !text.empty())
    return false;
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // date.ok() knows month lengths and leap years: 2028-02-29 passes, 2026-02-29 does not. Lower
  // bounds on the time are not needed, since ReadNumber accepts no sign.
  if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) return false;
  out = DateTime(sys_days(date).time_since_epoch()) + hours(h) + minutes(mi) + seconds(s);
  return true;
}

DateTime BWPlayerPrefs::GetDate(std::string_view key, DateTime defValue) {
  DateTime value;
  if (!ParseDate(GetString(key), value)) return defValue;
  return value;
}

// Written from a buffer on the stack: saving a date (a claimed gift's next time) allocates nothing.
void BWPlayerPrefs::SetDate(std::string_view key, DateTime value) {
  char text[32];
  SetString(key, std::string_view(text, static_cast<std::size_t>(WriteDate(value, text))));
}

std::vector<std::string> BWPlayerPrefs::GetStringArray(std::string_view key, std::string_view separator) {
  const std::string joined = GetString(key);
  std::vector<std::string> items;
  // An empty separator would match at `start` forever without advancing, so the whole text becomes
  // the single item.
  if (separator.empty()) {
    items.push_back(joined);
    return items;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t at = joined.find(separator, start);
    if (at == std::string::npos) break;
    items.emplace_back(joined, start, at - start);
    start = at + separator.size();
  }
  // The rest after the last separator is an item even when empty: "a,,b" gives "a", "", "b", and
  // "a," gives "a", "".
  items.emplace_back(joined, start);
  return items;
}

// Nothing is escaped, so items must not contain the separator: {"a,b"} reads back as "a" and "b".
// An empty list and a list of one empty string both store "", which reads back as the latter.
void BWPlayerPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& values,
                                   std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) joined += separator;
    joined += values[i];
  }
  SetString(key, joined);
}

// ---------------------------------------------------------------------------------
// versions
// ---------------------------------------------------------------------------------

BWVersion BWPlayerPrefs::GetLastCodeVersion() {
  const std::string text = GetString(LAST_SAVED_BW_CODE_VERSION);
  if (!text.empty()) BWLog::Log("Version string: " + text);  // a first launch has none to tell
  BWVersion version;
  // Empty or unreadable text counts as 0.0: the oldest code, which had no stamp.
  if (!version.TryParse(text)) version = BWVersion(0, 0);
  return version;
}

void BWPlayerPrefs::Save(bool) {
  // Save runs on every change of a persisted value; the stamps rarely differ, and
  // skipping an identical write saves two commits per change.
  if (GetString(LAST_SAVED_GAME_VERSION) != BW_APPLICATION_VERSION())
    SetString(LAST_SAVED_GAME_VERSION, BW_APPLICATION_VERSION());
  if (GetString(LAST_SAVED_BW_CODE_VERSION) != BW_CODE_VERSION_STRING)
    SetString(LAST_SAVED_BW_CODE_VERSION, BW_CODE_VERSION_STRING);
  BWAndroidPrefs::Save();
}

// The stamps go with the other keys, so Save writes the code version afresh and the store does not
// stay empty, unlike after DeleteAll.
void BWPlayerPrefs::ClearPrefs() {
  BWAndroidPrefs::ClearPlayerPrefs();
  Save();
}

void BWPlayerPrefs::DeleteAll() { BWAndroidPrefs::ClearPlayerPrefs(); }

}  // namespace Brindlewick
