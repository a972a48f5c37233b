#include "screens/puzzle/PuzzlePieceView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "progression/CharacterObject.h"
#include "progression/PuzzleBoard.h"
#include "progression/PuzzlePieceMode.h"

void PuzzlePieceView::Update() {
  if (!board || !picture || !board->ActiveCharacter()) return;
  const CharacterObject& character = *board->ActiveCharacter();
  const engine::TextIcon* portrait = engine::SpriteRegistry::Find(character.Icon());
  if (portrait && portrait->sprite) {
    const std::shared_ptr<engine::Sprite>& whole = portrait->sprite;
    if (!picture->GetSprite() || picture->GetSprite()->texture != whole->texture) {
      // this slot's cell of the portrait
      auto part = std::make_shared<engine::Sprite>(*whole);
      const float w = (whole->uvMax.x - whole->uvMin.x) / static_cast<float>(columns);
      const float h = (whole->uvMax.y - whole->uvMin.y) / static_cast<float>(rows);
      const int col = index % columns;
      const int row = index / columns;
      part->uvMin = {whole->uvMin.x + w * static_cast<float>(col), whole->uvMin.y + h * static_cast<float>(row)};
      part->uvMax = {part->uvMin.x + w, part->uvMin.y + h};
      picture->SetSprite(std::move(part));
    }
    picture->SetColor(engine::Color::White());
  } else {
    picture->SetSprite(nullptr);
    picture->SetColor(character.Look().bodyColor);
  }
}
