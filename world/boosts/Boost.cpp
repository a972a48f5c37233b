/*
 * Computes a boost's value for a level and its localization terms, which are cached on first use
 * and looked up again for each text request.
 */
#include "world/boosts/Boost.h"

#include "engine/platform/Localization.h"

float Boost::CalculateBoostValue(int level) const {
  // With base 8 and increment 1, level 3 gives 8 + 1 * 2 = 10.
  return baseMultiplier + multiplierIncrement * static_cast<float>(level - 1);
}

const std::string& Boost::BoostNameTerm() const {
  // An empty nameTerm marks both terms as stale, so setters need clear only this one.
  if (nameTerm.empty()) {
    nameTerm = std::string("Powerups/") + (activeBoost ? "Active" : "Passive") + "/" + boostName;
    descriptionTerm = nameTerm + "Description";
  }
  return nameTerm;
}

const std::string& Boost::BoostDescriptionTerm() const {
  BoostNameTerm();
  return descriptionTerm;
}

const std::string& Boost::BoostName() const { return engine::Localization::Text(BoostNameTerm()); }

const std::string& Boost::BoostDescription() const { return engine::Localization::Text(BoostDescriptionTerm()); }
