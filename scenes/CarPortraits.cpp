/*
 * Takes one picture per character car by placing temporary copies under this object, and registers
 * each picture under the character's icon name. Start makes the copies and sets a countdown;
 * Update destroys them when it runs out.
 */
#include "scenes/CarPortraits.h"

#include "engine/core/SceneObject.h"
#include "engine/render/PortraitStudio.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Sprite.h"
#include "foundation/Poolable.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/garage/GarageRig.h"

void CarPortraits::Start() {
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters) return;
  engine::PortraitStudio::Shot shot;
  shot.cameraOffset = {0.0f, 1.1f, 2.6f};
  shot.lookAtOffset = {0.0f, 0.3f, 0.0f};
  shot.fieldOfView = 28.0f;
  shot.background = engine::Color::FromBytes(255, 236, 170);
  for (CharacterObject* character : characters->Characters()) {
    Poolable* rig = GarageRig::TemplateFor(*character);
    // Without a car there is nothing to draw, and without an icon name nothing to register the
    // picture under.
    if (!rig || character->Icon().empty()) continue;
    engine::SceneObject& copy = engine::SceneObject::Instantiate(rig->GetSceneObject(), &GetSceneObject());
    copy.SetActive(true);
    auto picture = engine::PortraitStudio::Capture(copy, PortraitSize, shot);
    // a three-quarter view, as in the garage
    copy.GetTransform().SetRotation(engine::LookRotation(engine::Vector3(0.55f, 0.0f, 1.0f)));
    subjects.emplace_back(&copy);
    engine::SpriteRegistry::RegisterSprite(character->Icon(), engine::Sprite::FromTexture(std::move(picture)));
  }
  framesLeft = 3;  // the pictures are drawn with the next frame
}

void CarPortraits::Update() {
  // From 3, two updates return at 2 and 1, and the third reaches 0 and cleans up. The -1 set below
  // makes later updates return at once.
  if (framesLeft < 0 || --framesLeft > 0) return;
  framesLeft = -1;
  for (auto& subject : subjects)
    if (engine::SceneObject* o = subject.Get()) engine::SceneObject::Destroy(*o);
  subjects.clear();
}
