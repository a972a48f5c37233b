/*
 * Builds CharacterObjects from JSON files. LoadDirectory passes the text of each file to Parse,
 * which takes the fields out through a Reader. The Reader remembers that something failed instead
 * of stopping, so Parse reads on and decides at two check points whether to return null. Boosts
 * are looked up by name in the BoostLibrary passed in, so that library must be filled first.
 */
#include "progression/CharacterLibrary.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "foundation/AssetFolder.h"
#include "foundation/BWLog.h"
#include "world/boosts/BoostLibrary.h"

namespace {

using nlohmann::json;

// Default bounds for Reader::Get. lowest() is used because min() of a floating type is its
// smallest positive value. Types without limits, such as std::string, get T() only so that the
// default arguments compile; Get ignores their bounds.
template <class T>
constexpr T Lowest() {
  if constexpr (std::is_arithmetic_v<T>) return std::numeric_limits<T>::lowest();
  else return T();
}
template <class T>
constexpr T Highest() {
  if constexpr (std::is_arithmetic_v<T>) return std::numeric_limits<T>::max();
  else return T();
}

// Typed access to one JSON object, with an error flag that stays set once raised. It holds a
// reference and a view, so the document and the origin text must outlive it.
class Reader {
 public:
  Reader(const json& doc, std::string_view origin) : doc_(doc), origin_(origin) {}

  // Only the first fault is logged. Later ones are often consequences of it and would add noise,
  // and the flag is already down.
  void Fail(const std::string& what) {
    if (ok_) Brindlewick::BWLog::LogError("Character asset " + std::string(origin_) + ": " + what);
    ok_ = false;
  }
  bool Ok() const { return ok_; }

  // Numbers must lie in [lo, hi] (by default, anything T holds).
  template <class T>
  T Get(const char* key, T fallback, bool required, T lo = Lowest<T>(), T hi = Highest<T>()) {
    // A missing key is a fault only when `required` is set, but a value of the wrong type or out
    // of range is a fault in an optional field too. The caller gets the fallback in each case and
    // has to check Ok() before relying on it.
    auto it = doc_.find(key);
    if (it == doc_.end()) {
      if (required) Fail(std::string("missing field \"") + key + "\"");
      return fallback;
    }
    try {
      // A number is range-checked before it becomes a T; anything else is the wrong type.
      if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (it->is_number()) {
          std::string error;
          if (std::optional<T> number = engine::ReadJsonNumber<T>(*it, key, lo, hi, error)) return *number;
          Fail(error);
          return fallback;
        }
      }
      return it->get<T>();
    } catch (const json::exception&) {
      Fail(std::string("field \"") + key + "\" has the wrong type (" + it->type_name() + ")");
      return fallback;
    }
  }

  // The position of the matching name becomes the enum value, so `names` must follow the order of
  // E. A missing field and an empty text both give the fallback without a fault; an unknown name
  // is a fault.
  template <class E, std::size_t N>
  E Enum(const char* key, const std::array<std::string_view, N>& names, E fallback) {
    const std::string text = Get<std::string>(key, std::string(), false);
    if (text.empty()) return fallback;
    for (std::size_t i = 0; i < N; ++i)
      if (names[i] == text) return static_cast<E>(i);
    Fail(std::string("unknown ") + key + " \"" + text + "\"");
    return fallback;
  }

  const json& Doc() const { return doc_; }

 private:
  const json& doc_;
  std::string_view origin_;
  bool ok_ = true;
};

// Enum casts the position in these tables: "Utility" is at index 2 and so becomes category value
// 2. Insert or reorder names only together with their enum.
constexpr std::array<std::string_view, 4> CategoryNames = {"Classic", "Sporty", "Utility", "Novelty"};
constexpr std::array<std::string_view, 4> ModelNames = {"Standard", "Compact", "Heavy", "Special"};
constexpr std::array<std::string_view, 4> StatusNames = {"Common", "Rare", "Epic", "Legendary"};

// Faults are reported to the outer reader, so Parse drops the character and the default look
// returned here is never used.
CarLook ReadLook(Reader& reader) {
  CarLook look;
  auto it = reader.Doc().find("look");
  if (it == reader.Doc().end() || !it->is_object()) {
    reader.Fail("missing object \"look\"");
    return look;
  }
  // The nested object has its own Reader and its own flag, which is why the check at the end has
  // to carry a failure over to `reader`.
  Reader sub(*it, "");
  auto color = [&](const char* key, engine::Color& out) {
    const std::string text = sub.Get<std::string>(key, std::string(), true);
    if (auto parsed = CarLook::ParseColor(text)) out = *parsed;
    else reader.Fail(std::string("look.") + key + " must be \"#RRGGBB\", not \"" + text + "\"");
  };
  const std::string body = sub.Get<std::string>("body", std::string(), true);
  if (auto kind = CarLook::ParseBody(body)) look.body = *kind;
  else reader.Fail("unknown look.body \"" + body + "\"");
  color("bodyColor", look.bodyColor);
  color("roofColor", look.roofColor);
  color("trimColor", look.trimColor);
  const std::string eyes = sub.Get<std::string>("eyes", std::string(), true);
  if (auto style = CarLook::ParseEyes(eyes)) look.eyes = *style;
  else reader.Fail("unknown look.eyes \"" + eyes + "\"");
  if (!sub.Ok()) reader.Fail("look needs body, bodyColor, roofColor, trimColor and eyes as texts");
  return look;
}

// Resolves a boost name for a slot that takes active boosts (`active` true) or passive ones. A
// null result always comes with a fault on the reader, so a character that Parse returns has both
// boosts.
const Boost* ReadBoost(Reader& reader, const char* key, bool active, const BoostLibrary& boosts) {
  const std::string boostName = reader.Get<std::string>(key, std::string(), true);
  // This also stops on a fault in an earlier field: after a bad activeBoost, the passive one is
  // not looked up.
  if (!reader.Ok()) return nullptr;
  const Boost* boost = boosts.Find(boostName);
  if (!boost) {
    reader.Fail(std::string(key) + " names no loaded boost: \"" + boostName + "\"");
    return nullptr;
  }
  if (boost->ActiveBoost() != active) {
    reader.Fail(std::string(key) + " \"" + boostName + "\" is " + (active ? "a passive" : "an active") + " boost");
    return nullptr;
  }
  return boost;
}

}  // namespace

std::unique_ptr<CharacterObject> CharacterLibrary::Parse(std::string name, std::string_view text,
                                                         std::string_view origin, const BoostLibrary& boosts) {
  // With exceptions turned off, malformed text gives a discarded value, which is tested next.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Brindlewick::BWLog::LogError("Character asset " + std::string(origin) + ": not a JSON object");
    return nullptr;
  }
  Reader reader(doc, origin);
  auto character = std::make_unique<CharacterObject>();
  character->SetName(name);
  character->SetID(reader.Get<int>("id", 0, true, 0, std::numeric_limits<int>::max()));
  character->SetCharacterName(reader.Get<std::string>("characterName", std::string(), true));
  character->SetIcon(reader.Get<std::string>("icon", "Portrait_" + name, false));
  character->SetIsDefaultCharacter(reader.Get<bool>("isDefaultCharacter", false, false));
  character->SetIsBonusCharacter(reader.Get<bool>("isBonusCharacter", false, false));

  // The fallback is an allowed size, so a missing field does not fail the size check as well.
  const int pieces = reader.Get<int>("piecesRequired", 4, true);
  if (pieces != 4 && pieces != 9 && pieces != 16)
    reader.Fail("piecesRequired must be 4, 9 or 16, not " + std::to_string(pieces));
  // The piece sprites below are built from this number: a wrong one ends the asset here.
  if (!reader.Ok()) return nullptr;
  character->SetPiecesRequired(static_cast<PiecesRequired>(pieces));

  // Faults from here on no longer end the parse at once; the Ok() check before the return catches
  // them.
  character->SetActiveBoost(ReadBoost(reader, "activeBoost", true, boosts));
  character->SetPassiveBoost(ReadBoost(reader, "passiveBoost", false, boosts));
  character->SetCategory(reader.Enum("category", CategoryNames, CharacterObject::Category::Classic));
  character->SetModel(reader.Enum("model", ModelNames, CharacterObject::CarModel::Standard));
  character->SetStatus(reader.Enum("status", StatusNames, CharacterObject::Status::Common));
  character->SetLook(ReadLook(reader));

  std::vector<std::string> sprites = reader.Get<std::vector<std::string>>("pieceSprites", {}, false);
  // A missing or empty list means generated names: asset "Bumble" with 9 pieces gets
  // "Bumble_Piece0" to "Bumble_Piece8". Only a list given in the file can therefore fail the count
  // check below.
  if (sprites.empty())
    for (int i = 0; i < pieces; ++i) sprites.push_back(name + "_Piece" + std::to_string(i));
  if (static_cast<int>(sprites.size()) != pieces)
    reader.Fail("pieceSprites holds " + std::to_string(sprites.size()) + " sprites for a " + std::to_string(pieces) +
                "-piece puzzle");
  character->SetPieceSprites(std::move(sprites));
  std::vector<std::string> ftu = reader.Get<std::vector<std::string>>("ftuPieceSprites", {}, false);
  if (!ftu.empty() && ftu.size() != 2)
    reader.Fail("ftuPieceSprites must hold the 2 tutorial pieces, not " + std::to_string(ftu.size()));
  character->SetFTUPieceSprites(std::move(ftu));

  if (!reader.Ok()) return nullptr;
  return character;
}

std::vector<std::unique_ptr<CharacterObject>> CharacterLibrary::LoadDirectory(const std::string& directory,
                                                                              const BoostLibrary& boosts) {
  std::vector<std::unique_ptr<CharacterObject>> characters;
  // The files come sorted by name, so when two share an id the same one is kept on every machine.
  for (const std::string& path : ListAssetFiles(directory, ".json")) {
    std::string text;
    if (!ReadAssetText(path, text)) {
      Brindlewick::BWLog::LogError("Character asset " + path + ": cannot be read");
      continue;
    }
    // The asset name is the file name without folder and extension: "CharacterObjects/Bumble.json"
    // gives "Bumble".
    auto character = Parse(std::filesystem::path(path).stem().string(), text, path, boosts);
    if (!character) continue;
    bool repeated = false;
    // Only characters already accepted are compared, so a file that was rejected does not reserve
    // its id.
    for (const auto& earlier : characters) repeated = repeated || earlier->ID() == character->ID();
    if (repeated) {
      Brindlewick::BWLog::LogError("Character asset " + path + ": id " + std::to_string(character->ID()) +
                                   " is already used by another character; skipped");
      continue;
    }
    characters.push_back(std::move(character));
  }
  // The counts cover accepted characters only: if the default character's file was rejected, this
  // reports 0 defaults, as it does for an empty folder. Both checks only log; the list is returned
  // either way.
  int defaults = 0, bonuses = 0;
  for (const auto& character : characters) {
    defaults += character->IsDefaultCharacter() ? 1 : 0;
    bonuses += character->IsBonusCharacter() ? 1 : 0;
  }
  if (defaults != 1)
    Brindlewick::BWLog::LogError("Characters in " + directory + ": " + std::to_string(defaults) +
                                 " default characters; exactly one must be the default");
  if (bonuses > 1)
    Brindlewick::BWLog::LogError("Characters in " + directory + ": " + std::to_string(bonuses) +
                                 " bonus characters; at most one may be");
  return characters;
}
