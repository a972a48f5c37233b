/*
 * Turns the tutorial's JSON text into step objects, in the order the list gives them. Load reads
 * the asset and passes its text to Parse, which hands each list entry to ReadStep; that checks the
 * fields the kinds share and picks a factory from the StepKinds table. A failure travels back as a
 * null step with the reason in `error`, so Parse can log it and carry on with the next entry.
 */
#include "screens/tutorial/FTUStepsLoader.h"

#include <functional>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/AssetFolder.h"
#include "foundation/BWLog.h"
#include "screens/tutorial/FTUBuyGacha.h"
#include "screens/tutorial/FTUClaimFirstGift.h"
#include "screens/tutorial/FTUForceStartGame.h"
#include "screens/tutorial/FTUGoToGarage.h"

namespace {

using nlohmann::json;

// The checked fields on their way from ReadStep to a factory. `doc` only borrows the entry, for
// kinds with fields of their own, and the factories move `stepId` out, so one StepFields makes one
// step.
struct StepFields {
  std::string stepId;
  FTUTriggers trigger = FTUTriggers::NONE;
  bool skipMenuOnLaunch = false;
  const json* doc = nullptr;
};

using StepFactory = std::function<std::unique_ptr<FTUStep>(StepFields&, std::string& error)>;

// Fits kinds whose constructor takes just the three shared fields. The unused error parameter is
// there to match StepFactory.
template <class T>
std::unique_ptr<FTUStep> Make(StepFields& f, std::string&) {
  return std::make_unique<T>(std::move(f.stepId), f.trigger, f.skipMenuOnLaunch);
}

std::unique_ptr<FTUStep> MakeBuyGacha(StepFields& f, std::string& error) {
  auto name = f.doc->find("forceCharacter");
  if (name == f.doc->end() || !name->is_string() || name->get<std::string>().empty()) {
    error = "needs \"forceCharacter\": the name of the car that receives the draw";
    return nullptr;
  }
  return std::make_unique<FTUBuyGacha>(std::move(f.stepId), f.trigger, f.skipMenuOnLaunch, name->get<std::string>());
}

// One row per step kind: the name the data uses and how to make it.
struct StepKind {
  std::string_view name;
  StepFactory make;
};

// Built on the first call and kept. A new kind needs a row here, and its name added by hand to the
// error text in ReadStep.
const std::vector<StepKind>& StepKinds() {
  static const std::vector<StepKind> kinds = {
      {"FTUStep", Make<FTUStep>},
      {"FTUForceStartGame", Make<FTUForceStartGame>},
      {"FTUClaimFirstGift", Make<FTUClaimFirstGift>},
      {"FTUGoToGarage", Make<FTUGoToGarage>},
      {"FTUBuyGacha", MakeBuyGacha},
  };
  return kinds;
}

// Each error is worded to follow "step N " in Parse's log line, as in "step 2 is not an object",
// so a new message should continue that sentence.
std::unique_ptr<FTUStep> ReadStep(const json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "is not an object";
    return nullptr;
  }
  StepFields fields;
  fields.doc = &doc;
  auto id = doc.find("stepId");
  if (id == doc.end() || !id->is_string() || id->get<std::string>().empty()) {
    error = "needs a non-empty \"stepId\"";
    return nullptr;
  }
  fields.stepId = id->get<std::string>();
  auto trigger = doc.find("ftuTrigger");
  if (trigger == doc.end() || !trigger->is_string()) {
    error = "needs \"ftuTrigger\" (GameComplete, ClaimGift, BuyGacha, SwipeUpFirstTime, GarageButtonPressed, "
            "GachaPieceButtonPressed or NONE)";
    return nullptr;
  }
  const std::optional<FTUTriggers> named = FTUTriggerNamed(trigger->get<std::string>());
  if (!named) {
    error = "names no trigger: \"" + trigger->get<std::string>() + "\"";
    return nullptr;
  }
  fields.trigger = *named;
  // Leaving the field out keeps false, but a value of the wrong type rejects the whole step
  // instead of falling back.
  if (auto skip = doc.find("skipMenuOnLaunch"); skip != doc.end()) {
    if (!skip->is_boolean()) {
      error = "\"skipMenuOnLaunch\" must be true or false";
      return nullptr;
    }
    fields.skipMenuOnLaunch = skip->get<bool>();
  }
  auto kind = doc.find("kind");
  const std::string kindName = kind != doc.end() && kind->is_string() ? kind->get<std::string>() : "";
  for (const StepKind& k : StepKinds())
    if (k.name == kindName) return k.make(fields, error);
  error = "has an unknown \"kind\" \"" + kindName +
          "\" (FTUStep, FTUForceStartGame, FTUClaimFirstGift, FTUGoToGarage or FTUBuyGacha)";
  return nullptr;
}

}  // namespace

std::string FTUStepsLoader::DefaultFile() { return AssetFolder("Tutorial") + "/FTUSteps.json"; }

std::vector<std::unique_ptr<FTUStep>> FTUStepsLoader::Load(const std::string& path) {
  std::string text;
  if (!ReadAssetText(path, text)) {
    Brindlewick::BWLog::LogError("Tutorial steps " + path + ": cannot be read; the tutorial is off");
    return {};
  }
  return Parse(text, path);
}

std::vector<std::unique_ptr<FTUStep>> FTUStepsLoader::Parse(const std::string& text, const std::string& origin) {
  std::vector<std::unique_ptr<FTUStep>> steps;
  // With exceptions off, malformed text comes back as a discarded value. That is not an object, so
  // `list` becomes end() and the one check below covers both bad syntax and a wrong shape.
  const json doc = json::parse(text, nullptr, false);
  auto list = doc.is_object() ? doc.find("steps") : doc.end();
  if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
    Brindlewick::BWLog::LogError("Tutorial steps " + origin +
                                 ": not a JSON object with a \"steps\" list; the tutorial is off");
    return steps;
  }
  // Holds the ids of steps that loaded; an entry that was left out does not reserve its id.
  std::set<std::string, std::less<>> ids;
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string error;
    std::unique_ptr<FTUStep> step = ReadStep((*list)[i], error);
    // Steps are numbered from 1 by their place in the file, so a bad entry at index 0 is logged as
    // step 1, and entries left out still count.
    if (!step) {
      Brindlewick::BWLog::LogError("Tutorial steps " + origin + ": step " + std::to_string(i + 1) + " " + error +
                                   "; it is left out");
      continue;
    }
    // Steps that share an id share one saved flag: completing one completes both.
    if (!ids.insert(step->StepId()).second)
      Brindlewick::BWLog::LogWarning("Tutorial steps " + origin + ": step id \"" + step->StepId() +
                                     "\" is used twice; the steps share one completion flag");
    // A repeated id only warns, and the step is still added. The move comes last because the lines
    // above read the step.
    steps.push_back(std::move(step));
  }
  return steps;
}
