/*
 * Passes preference calls on to the engine's shared store and, at start-up, moves an old text save
 * file into it. Init runs Load once, Load compares the stored code version, and Migrate decodes
 * the file, splits it into records and stores each under the first type that fits. The file is
 * deleted only after the store reports nothing unsaved, so an interrupted migration can start over
 * from the same file.
 */
#include "foundation/BWAndroidPrefs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/BWLog.h"

namespace Brindlewick {
namespace {
bool g_configured = false;

engine::PreferenceStore& Store() { return engine::PreferenceStore::Shared(); }

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // For " 12 " the first kept index is 1 and the last is 2, giving length 2.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Numbers as the old save wrote them: optional sign, blanks around allowed.
bool ParseInt(std::string_view text, int& out) {
  text = TrimBlanks(text);
  // from_chars accepts a leading minus but no plus, so the plus is dropped by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be consumed, so "12abc" fails, and so does a number beyond int's range.
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan"; the finite check refuses them, which leaves such values
  // as strings.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Copies `bytes`, replacing every byte that does not start a well-formed UTF-8
// sequence with U+FFFD, so that garbage never reaches the store as broken text.
std::string DecodeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    std::size_t length = 0;
    // Bounds for the second byte only. The lead bytes below narrow them to shut out overlong forms
    // (E0, F0), surrogates (ED) and code points above U+10FFFF (F4). Other lead bytes, such as C0
    // or a stray 80, keep length 0 and are rejected.
    unsigned char low = 0x80, high = 0xBF;
    if (c < 0x80) length = 1;
    else if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    }
    bool ok = length > 0 && i + length <= n;
    for (std::size_t k = 1; ok && k < length; ++k) {
      const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
      ok = p[i + k] >= lo && p[i + k] <= hi;
    }
    if (ok && c == 0) ok = false;  // NUL would cut the text short in the store
    if (ok) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so valid text right after a broken sequence survives: E2 82 41
      // becomes two U+FFFD and then "A".
      i += 1;
    }
  }
  return out;
}
}  // namespace

// ---------------------------------------------------------------------------------
// start-up and migration
// ---------------------------------------------------------------------------------

void BWAndroidPrefs::Init() {
  if (g_configured) return;
  // Set before Load, so an Init call made during the migration returns at once. A migration that
  // fails is not tried again until Reset or the next launch.
  g_configured = true;
  Load();
}

bool BWAndroidPrefs::Configured() { return g_configured; }

// Clears only the flag; the next Init runs Load again, and the stored version decides whether
// anything migrates.
void BWAndroidPrefs::Reset() { g_configured = false; }

void BWAndroidPrefs::Load() {
  if (BWPlayerPrefs::GetLastCodeVersion() < BWVersion(1, 0)) Migrate();
}

std::string BWAndroidPrefs::SaveFilePath() { return engine::Application::PersistentDataPath() + "/savefile"; }

void BWAndroidPrefs::Migrate() {
  const std::string path = SaveFilePath();
  struct stat st;
  // No old file means nothing to move, and the store is left untouched.
  if (::stat(path.c_str(), &st) != 0) return;
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  if (S_ISREG(st.st_mode) && in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!S_ISREG(st.st_mode) || (!in.good() && !in.eof())) {
    // Left where it is: it may be readable on a later launch.
    BWLog::LogError("The old save file " + path + " cannot be read; nothing was migrated");
    return;
  }
  // The choice matters because GetLegacyDict drops lines without the separator: split by '|', a
  // line "volume,5" would be lost.
  const char separator = BWPlayerPrefs::GetLastCodeVersion() <= BWVersion(0, 0) ? ',' : '|';
  const auto records = GetLegacyDict(bytes, separator);
  for (const auto& [key, value] : records) {
    int asInt = 0;
    float asFloat = 0.0f;
    // Int is tried before float because whole numbers parse as both. "7" becomes an int, "0.5" a
    // float, "3000000000" a float since it overflows int, and "abc" or an empty value a string,
    // stored with its blanks untrimmed.
    if (ParseInt(value, asInt)) SetInt(key, asInt);
    else if (ParseFloat(value, asFloat)) SetFloat(key, asFloat);
    else SetString(key, value);
  }
  // The file goes only once its values are on disk; otherwise the next launch migrates again.
  Store().WaitForWrites();
  // The store normally writes at the end of the frame, so the commit is requested here and waited
  // for before the check below.
  Store().CommitFrame();
  Store().WaitForWrites();
  if (!Store().IsPersistent() || Store().UnsavedCount() > 0) {
    BWLog::LogError("The old save file " + path + " was read but its values cannot be saved yet; it is kept");
    return;
  }
  // A failed delete is only logged: the values are already saved, so the migration still
  // completes.
  if (::unlink(path.c_str()) != 0)
    BWLog::LogError("The old save file " + path + " was migrated but cannot be deleted: " + std::strerror(errno));
  // Reached only when none of the early returns above was taken, so a failed attempt does not
  // record itself as done.
  BWPlayerPrefs::Save(false);
  BWLog::Log("Migrated " + std::to_string(records.size()) + " values from the old save file");
}

std::map<std::string, std::string> BWAndroidPrefs::GetLegacyDict(std::string_view bytes, char separator) {
  // Decoding comes before splitting, and `text` must outlive the views cut from it below; the map
  // receives its own copies.
  const std::string text = DecodeUtf8(bytes);
  std::map<std::string, std::string> records;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline ends at the text's end; `start` then becomes size + 1, which
    // stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string_view record(text.data() + start, end - start);
    start = end + 1;
    if (!record.empty() && record.back() == '\r') record.remove_suffix(1);  // written on Windows
    if (record.empty()) continue;
    const std::size_t at = record.find(separator);
    if (at == std::string_view::npos) continue;
    // Later separators stay in the value: "name,a,b" gives key "name" and value "a,b".
    records[std::string(record.substr(0, at))] = std::string(record.substr(at + 1));
  }
  return records;
}

// ---------------------------------------------------------------------------------
// the store
// ---------------------------------------------------------------------------------

bool BWAndroidPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
// None of these forwarders checks Configured(), so a read made before Init does not see values
// still waiting in the old file.
void BWAndroidPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
int BWAndroidPrefs::GetInt(std::string_view key, int defValue) { return Store().GetInt(key, defValue); }
void BWAndroidPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float BWAndroidPrefs::GetFloat(std::string_view key, float defValue) { return Store().GetFloat(key, defValue); }
void BWAndroidPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string BWAndroidPrefs::GetString(std::string_view key, std::string_view defValue) {
  return Store().GetString(key, defValue);
}
void BWAndroidPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void BWAndroidPrefs::Save() {
  // Nothing to do now: the store writes every change of a frame together at its end.
}
// Neither the configured flag nor an old save file still on disk is touched here.
void BWAndroidPrefs::ClearPlayerPrefs() { Store().DeleteAll(); }

}  // namespace Brindlewick
