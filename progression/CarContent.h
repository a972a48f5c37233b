#pragma once
// CarContent: one item of the main menu's car list: the car's picture on two images and
// its CharacterState, told when the car is locked, unlocked, selected or not.
#include <string>

#include "progression/CharacterState.h"

class CarContent : public engine::Component {
 public:
  /// The state component this item drives (set when the item is built).
  void SetCharacterState(CharacterState* state) { characterState = state; }
  CharacterState* GetCharacterState() const { return characterState; }

  /// Shows `locked` or unlocked; the state is rewritten only when it changes or the
  /// item has not been set up since it was last shown.
  void SetState(bool locked);
  void Select();
  void Deselect();
  /// Puts the picture on both images.
  void SetSprite(const std::string& sprite);
  const std::string& CharacterImage() const { return characterImage; }
  const std::string& Front() const { return front; }

  void OnEnable() override;

 private:
  CharacterState* characterState = nullptr;
  std::string characterImage;
  std::string front;
  CharacterState::CharacterStatus characterStatus = CharacterState::CharacterStatus::locked;
  bool initialised = false;
};
