/*
 * Computes a boost's value at a level and builds its name and description terms.
 */
#include "play/boosts/Boost.h"

float Boost::CalculateBoostValue(int level) const {
  // Level 1 gives baseMultiplier alone; level 3 adds two increments.
  return baseMultiplier + multiplierIncrement * static_cast<float>(level - 1);
}

std::string Boost::BoostNameTerm() const {
  return std::string("Powerups/") + (activeBoost ? "Active" : "Passive") + "/" + boostName;
}

std::string Boost::BoostDescriptionTerm() const { return BoostNameTerm() + "Description"; }
