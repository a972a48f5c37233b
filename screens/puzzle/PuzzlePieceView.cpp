#include "screens/puzzle/PuzzlePieceView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "progression/CharacterObject.h"
#include "progression/PuzzleBoard.h"
#include "progression/PuzzlePieceMode.h"

void PuzzlePieceView::GridFor(int pieces, int& columns, int& rows) {
  switch (pieces) {
    case 2: columns = 2, rows = 1; break;
    case 9: columns = 3, rows = 3; break;
    case 16: columns = 4, rows = 4; break;
    default: columns = 2, rows = 2; break;
  }
}

void PuzzlePieceView::Update() {
  if (!board || !picture || !board->ActiveCharacter()) return;
  ShowPortraitPart(*picture, *board->ActiveCharacter(), index, columns, rows);
}

void PuzzlePieceView::ShowPortraitPart(engine::Image& picture, const CharacterObject& character, int index,
                                       int columns, int rows) {
  const engine::TextIcon* portrait = engine::SpriteRegistry::Find(character.Icon());
  if (portrait && portrait->sprite) {
    const std::shared_ptr<engine::Sprite>& whole = portrait->sprite;
    const float w = (whole->uvMax.x - whole->uvMin.x) / static_cast<float>(columns);
    const float h = (whole->uvMax.y - whole->uvMin.y) / static_cast<float>(rows);
    const int col = index % columns;
    const int row = index / columns;
    const engine::Vector2 uvMin(whole->uvMin.x + w * static_cast<float>(col),
                                whole->uvMin.y + h * static_cast<float>(row));
    const engine::Sprite* shown = picture.GetSprite().get();
    if (!shown || shown->texture != whole->texture || shown->uvMin.x != uvMin.x || shown->uvMin.y != uvMin.y) {
      // this slot's cell of the portrait
      auto part = std::make_shared<engine::Sprite>(*whole);
      part->uvMin = uvMin;
      part->uvMax = {uvMin.x + w, uvMin.y + h};
      picture.SetSprite(std::move(part));
    }
    picture.SetColor(engine::Color::White());
  } else {
    picture.SetSprite(nullptr);
    picture.SetColor(character.Look().bodyColor);
  }
}
