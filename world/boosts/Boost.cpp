#include "world/boosts/Boost.h"

#include "engine/platform/Localization.h"

float Boost::CalculateBoostValue(int level) const {
  return baseMultiplier + multiplierIncrement * static_cast<float>(level - 1);
}

std::string Boost::BoostNameTerm() const {
  return std::string("Powerups/") + (activeBoost ? "Active" : "Passive") + "/" + boostName;
}

std::string Boost::BoostDescriptionTerm() const { return BoostNameTerm() + "Description"; }

const std::string& Boost::BoostName() const { return engine::Localization::Text(BoostNameTerm()); }

const std::string& Boost::BoostDescription() const { return engine::Localization::Text(BoostDescriptionTerm()); }
