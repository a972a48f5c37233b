#include "screens/kit/CoinStormLayout.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Poolable.h"
#include "screens/kit/CoinStorm.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

namespace {

using engine::SceneObject;

constexpr float CoinSize = 96.0f;

struct CoinLook {
  engine::Color rim;
  engine::Color face;
  engine::Color shine;
};

const CoinLook Gold{engine::Color::FromBytes(214, 150, 20), Theme::Gold, engine::Color::FromBytes(255, 236, 150)};
const CoinLook Purple{engine::Color::FromBytes(112, 56, 170), engine::Color::FromBytes(170, 100, 235),
                      engine::Color::FromBytes(222, 190, 255)};

// A coin seen face on: a dark rim, the face and a small shine, none of which catch the
// pointer (the storm flies over buttons a player may be pressing).
void CoinFace(SceneObject& coin, const CoinLook& look) {
  engine::RectTransform::Of(coin).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {CoinSize, CoinSize});
  UiKit::Card(coin, look.rim, CoinSize * 0.5f).SetRaycastTarget(false);
  const float faceSize = CoinSize * 0.74f;
  UiKit::Box("Face", coin, {0.5f, 0.5f}, {0.0f, 0.0f}, {faceSize, faceSize}, look.face, faceSize * 0.5f)
      .SetRaycastTarget(false);
  const float shineSize = CoinSize * 0.22f;
  UiKit::Box("Shine", coin, {0.5f, 0.5f}, {-CoinSize * 0.16f, CoinSize * 0.16f}, {shineSize, shineSize}, look.shine,
             shineSize * 0.5f)
      .SetRaycastTarget(false);
  coin.AddComponent<Poolable>().prewarmAmount = CoinStorm::MaxCoins;
}

Poolable* CoinTemplate(const char* name, SceneObject& parent, const CoinLook& look) {
  SceneObject& t = SceneObject::CreateTemplate(
      name, [look](SceneObject& coin) { CoinFace(coin, look); }, &parent);
  return t.GetComponent<Poolable>();
}

}  // namespace

void BuildCoinStorm(SceneObject& ui) {
  SceneObject& o = UiKit::Element("CoinStorm", ui);
  engine::RectTransform::Of(o).Stretch();
  // The two coin templates and every coin of both pools at once, spawned under it in play.
  o.ReserveChildren(2 + 2 * CoinStorm::MaxCoins);
  auto& storm = o.AddComponent<CoinStorm>();
  storm.coinPoolable = CoinTemplate("Coin", o, Gold);
  storm.coinPurplePoolable = CoinTemplate("CoinPurple", o, Purple);
  for (int i = 1; i <= CoinStorm::MaxCoins; ++i) storm.coinStormSounds.push_back("coinStorm" + std::to_string(i));
}
