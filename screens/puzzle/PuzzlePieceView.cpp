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

void PuzzlePieceView::Awake() {
  // made with the board, so a board first opened mid-session takes no heap (a sprite
  // without a texture draws as no sprite does: the plain colour)
  if (picture && !picture->GetSprite()) picture->SetSprite(std::make_shared<engine::Sprite>());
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
    const std::shared_ptr<engine::Sprite>& shown = picture.GetSprite();
    if (!shown || shown->texture != whole->texture || shown->uvMin.x != uvMin.x || shown->uvMin.y != uvMin.y) {
      // This slot's cell of the portrait, in the picture's own sprite once it has one
      // (nobody else holds it), so another car's cell takes no heap.
      if (!shown || shown.use_count() > 1) picture.SetSprite(std::make_shared<engine::Sprite>());
      engine::Sprite& part = *picture.GetSprite();
      part = *whole;
      part.uvMin = uvMin;
      part.uvMax = {uvMin.x + w, uvMin.y + h};
    }
    picture.SetColor(engine::Color::White());
  } else {
    // no portrait: the plain paint colour, in the picture's own sprite where it has one
    if (const std::shared_ptr<engine::Sprite>& own = picture.GetSprite(); own && own.use_count() == 1) *own = {};
    else picture.SetSprite(nullptr);
    picture.SetColor(character.Look().bodyColor);
  }
}
