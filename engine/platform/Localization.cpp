/*
 * Looks up player-facing texts by term in a table built from JSON files. The functions share one
 * State: Initialize fills it once, picking the system's language unless one was chosen, and Text
 * and HasTerm call it on first use. Text returns references into the table or into the set of
 * missed terms, so they last only until Reset.
 */
#include "engine/platform/Localization.h"

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

// An empty japanese means there is none, and Text then gives the English.
struct Texts {
  std::string english;
  std::string japanese;
};

// The less<> comparators let a string_view be looked up without building a string first.
struct State {
  std::map<std::string, Texts, std::less<>> terms;
  std::set<std::string, std::less<>> missing;  // returned by reference: nodes never move
  bool initialized = false;
  bool languageChosen = false;
  Language language = Language::English;
};

State& S() {
  static State state;
  return state;
}

void LoadFile(const TextAsset& asset, State& state) {
  nlohmann::json document = nlohmann::json::parse(asset.text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Log::Error("Localization file " + asset.path + " is not a JSON object of terms; its terms are skipped");
    return;
  }
  for (auto& [term, texts] : document.items()) {
    if (!texts.is_object() || !texts.contains("en") || !texts["en"].is_string()) {
      Log::Error("Localization file " + asset.path + ": term \"" + term + "\" needs at least an \"en\" text");
      continue;
    }
    Texts entry;
    entry.english = texts["en"].get<std::string>();
    if (texts.contains("ja") && texts["ja"].is_string()) entry.japanese = texts["ja"].get<std::string>();
    // A term found in several files keeps the texts of the file loaded last.
    state.terms[term] = std::move(entry);
  }
}

}  // namespace

bool Localization::Initialize() {
  State& state = S();
  if (state.initialized) return !state.terms.empty();
  // Set before loading, so a load that finds no terms is not tried again; later calls just report
  // false.
  state.initialized = true;
  if (!state.languageChosen) state.language = SystemLanguage();
  for (const TextAsset& asset : Resources::LoadAll("localization", ".json")) LoadFile(asset, state);
  if (state.terms.empty()) Log::Error("The localization table is empty: texts show as their terms");
  return !state.terms.empty();
}

bool Localization::IsInitialized() { return S().initialized; }

void Localization::Reset() { S() = State(); }

void Localization::SetLanguage(Language language) {
  S().language = language;
  S().languageChosen = true;
}

bool Localization::SetLanguageCode(std::string_view code) {
  if (code == "en") SetLanguage(Language::English);
  else if (code == "ja") SetLanguage(Language::Japanese);
  else return false;
  return true;
}

Language Localization::CurrentLanguageId() {
  // Until Initialize runs, language holds only its default, so the environment is asked instead.
  if (!S().languageChosen && !S().initialized) return SystemLanguage();
  return S().language;
}

const std::string& Localization::CurrentLanguage() {
  static const std::string english = "English", japanese = "Japanese";
  return CurrentLanguageId() == Language::Japanese ? japanese : english;
}

Language Localization::SystemLanguage() {
  // The first of these that is set decides, as for any program's messages.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // With LC_ALL set to "C" and LANG to "ja_JP.UTF-8" the answer is English; an empty variable
    // counts as unset.
    if (value && *value) return std::string_view(value).starts_with("ja") ? Language::Japanese : Language::English;
  }
  return Language::English;
}

const std::string& Localization::Text(std::string_view term) {
  State& state = S();
  if (!state.initialized) Initialize();
  auto it = state.terms.find(term);
  if (it != state.terms.end()) {
    if (state.language == Language::Japanese && !it->second.japanese.empty()) return it->second.japanese;
    return it->second.english;
  }
  // The term goes into missing at its first miss, which keeps it to one warning and gives the
  // returned reference something lasting to point to.
  auto missed = state.missing.find(term);
  if (missed == state.missing.end()) {
    missed = state.missing.emplace(term).first;
    Log::Warning("Localization term \"" + std::string(term) + "\" is missing; showing the term itself");
  }
  return *missed;
}

bool Localization::HasTerm(std::string_view term) {
  if (!S().initialized) Initialize();
  return S().terms.find(term) != S().terms.end();
}

}  // namespace engine
