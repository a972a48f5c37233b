/*
 * Keeps one table of keys per action, filled from the preference store on first use and written
 * back one action at a time as it changes. Queries and edits reach the table after EnsureLoaded,
 * which reads it again once Reload has marked it stale. Bind does the delicate work: it runs all
 * its refusals first, then takes the key from other actions, and only then places it.
 */
#include "services/accessibility/KeyBindings.h"

#include <string_view>

#include "foundation/BWLog.h"
#include "services/accessibility/AccessibilitySettings.h"
#include "foundation/BWPlayerPrefs.h"

using Brindlewick::BWPlayerPrefs;
using engine::KeyCode;

namespace {

// Indexed by InputAction's value, so the order must match the enum. The names are part of the
// preference keys; renaming one would orphan the bindings players have saved.
constexpr const char* ActionNames[InputActionCount] = {"Up", "Right", "Down", "Left", "Confirm", "Back"};

struct Loaded {
  bool loaded = false;
  std::array<KeyBindings::Keys, InputActionCount> keys{};
};

Loaded& L() {
  static Loaded state;
  return state;
}

int Index(InputAction action) { return static_cast<int>(action); }

// Empty slots are left out, so the stored list has no gaps and a single key is written without a
// comma.
std::string Encode(const KeyBindings::Keys& keys) {
  std::string text;
  for (KeyCode key : keys) {
    if (key == KeyCode::None) continue;
    if (!text.empty()) text += ',';
    text += engine::KeyName(key);
  }
  return text;
}

// A stored list that names no key (or only keys another action took first) falls back
// to the default, so a damaged value never leaves the car without a way to turn.
KeyBindings::Keys Decode(InputAction action, std::string_view text, std::array<bool, 256>& taken) {
  KeyBindings::Keys keys{};
  int n = 0;
  // For "Up,W" the first pass takes "Up" and leaves "W"; the second finds no comma, takes the rest
  // and empties the text. A refused name uses up no slot, so a good name after it can still get
  // in.
  while (!text.empty() && n < KeyBindings::MaxKeysPerAction) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const KeyCode key = engine::KeyFromName(name);
    // `taken` is shared by all the actions of one load, in enum order: if Up and Down both store
    // the same key, Up keeps it. It is indexed by key number, so KeyCode values must stay below
    // 256.
    const bool allowed = key != KeyCode::None && key != KeyCode::F11 &&
                         (key != KeyCode::Escape || action == InputAction::Back) &&
                         !taken[static_cast<std::size_t>(key)];
    if (!allowed) {
      Brindlewick::BWLog::LogWarning("Key binding " + KeyBindings::PrefKey(action) + ": \"" + std::string(name) +
                                     "\" is not a key that can be bound here; skipped");
      continue;
    }
    taken[static_cast<std::size_t>(key)] = true;
    keys[static_cast<std::size_t>(n++)] = key;
  }
  if (n == 0) return KeyBindings::DefaultKeys(action);
  return keys;
}

void EnsureLoaded() {
  AccessibilitySettings::Init();  // a new engine (and maybe profile) reads the keys again
  Loaded& l = L();
  // Tested after Init on purpose: when Init builds a new holder it calls Reload, which clears this
  // flag.
  if (l.loaded) return;
  l.loaded = true;
  std::array<bool, 256> taken{};
  for (int a = 0; a < InputActionCount; ++a) {
    const auto action = static_cast<InputAction>(a);
    // The fallback is the default keys in stored form, so they pass through the same Decode as
    // saved text.
    const std::string stored =
        BWPlayerPrefs::GetString(KeyBindings::PrefKey(action), Encode(KeyBindings::DefaultKeys(action)));
    l.keys[static_cast<std::size_t>(a)] = Decode(action, stored, taken);
  }
}

void Save(InputAction action) {
  BWPlayerPrefs::SetString(KeyBindings::PrefKey(action), Encode(L().keys[static_cast<std::size_t>(Index(action))]));
  BWPlayerPrefs::Save();
}

}  // namespace

std::string KeyBindings::PrefKey(InputAction action) {
  return std::string("Settings_Keys_") + ActionNames[static_cast<std::size_t>(Index(action))];
}

KeyBindings::Keys KeyBindings::DefaultKeys(InputAction action) {
  switch (action) {
    case InputAction::Up: return {KeyCode::UpArrow, KeyCode::W};
    case InputAction::Right: return {KeyCode::RightArrow, KeyCode::D};
    case InputAction::Down: return {KeyCode::DownArrow, KeyCode::S};
    case InputAction::Left: return {KeyCode::LeftArrow, KeyCode::A};
    case InputAction::Confirm: return {KeyCode::Return, KeyCode::Space};
    case InputAction::Back:
    case InputAction::Count: break;
  }
  return {KeyCode::Escape, KeyCode::None};
}

const KeyBindings::Keys& KeyBindings::KeysFor(InputAction action) {
  EnsureLoaded();
  return L().keys[static_cast<std::size_t>(Index(action))];
}

bool KeyBindings::Bind(InputAction action, int slot, KeyCode key) {
  if (slot < 0 || slot >= MaxKeysPerAction || action == InputAction::Count) return false;
  if (key == KeyCode::None || key == KeyCode::F11 || key == KeyCode::Count) return false;
  if (key == KeyCode::Escape && action != InputAction::Back) return false;
  EnsureLoaded();
  Keys& mine = L().keys[static_cast<std::size_t>(Index(action))];
  // Back keeps Escape in its first slot whatever else it gets.
  if (action == InputAction::Back && slot == 0 && key != KeyCode::Escape) return false;
  // Remembered before anything changes, because it may be needed in exchange. With Up {UpArrow, W}
  // and Right {D, None}, binding D to Up's slot 1 gives up W: Right would be left empty, so it
  // receives W, and Up ends as {UpArrow, D}.
  const KeyCode given = mine[static_cast<std::size_t>(slot)];
  if (given == key) return true;
  // An action about to lose its only key gets the one this slot gives up; with none to
  // give, the binding would leave it with no key at all.
  for (const Keys& other : L().keys) {
    if (&other == &mine) continue;
    const int count = (other[0] != KeyCode::None) + (other[1] != KeyCode::None);
    const bool losesIt = other[0] == key || other[1] == key;
    // This is the last refusal, and nothing has been modified yet, so false still means the
    // bindings are unchanged.
    if (losesIt && count == 1 && given == KeyCode::None) return false;
  }
  for (int a = 0; a < InputActionCount; ++a) {
    Keys& other = L().keys[static_cast<std::size_t>(a)];
    if (&other == &mine) continue;
    bool changed = false;
    for (KeyCode& k : other)
      if (k == key) {
        k = KeyCode::None;
        changed = true;
      }
    if (!changed) continue;
    // an action left with no key gets the key it gave up in exchange
    if (other[0] == KeyCode::None && other[1] == KeyCode::None) other[0] = given;
    else if (other[0] == KeyCode::None) std::swap(other[0], other[1]);
    // Only actions that lost a key are written here; the action being bound is saved at the end.
    Save(static_cast<InputAction>(a));
  }
  // Clears the key from this action's other slot so it is not listed twice, and must run before
  // the new key is placed or it would erase it. Binding W to slot 0 of {UpArrow, W} leaves {W,
  // None}.
  for (KeyCode& k : mine)
    if (k == key) k = KeyCode::None;
  mine[static_cast<std::size_t>(slot)] = key;
  // Keeps the filled slot first, so a key bound to slot 1 while slot 0 is empty moves to the
  // front.
  if (mine[0] == KeyCode::None) std::swap(mine[0], mine[1]);
  Save(action);
  return true;
}

// Needs none of Bind's exchanges: each action is overwritten and no key appears in two default
// sets.
void KeyBindings::ResetToDefaults() {
  EnsureLoaded();
  for (int a = 0; a < InputActionCount; ++a) {
    L().keys[static_cast<std::size_t>(a)] = DefaultKeys(static_cast<InputAction>(a));
    Save(static_cast<InputAction>(a));
  }
}

// Only marks the table stale. The store is read at the next question, which lets Init call this
// without loading keys in the middle of its own set-up.
void KeyBindings::Reload() { L().loaded = false; }

bool KeyBindings::Down(InputAction action) {
  for (KeyCode key : KeysFor(action))
    if (key != KeyCode::None && engine::Input::GetKeyDown(key)) return true;
  return false;
}

bool KeyBindings::Held(InputAction action) {
  for (KeyCode key : KeysFor(action))
    if (key != KeyCode::None && engine::Input::GetKey(key)) return true;
  return false;
}

// Looks at the keyboard and not at the bindings, so Bind may still refuse the key it returns. If
// two keys go down in the same frame, the lower KeyCode wins.
KeyCode KeyBindings::AnyKeyDown() {
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (engine::Input::GetKeyDown(static_cast<KeyCode>(k))) return static_cast<KeyCode>(k);
  return KeyCode::None;
}
