/*
 * Plays a shower of pooled coins between two interface elements. RunCoinStorm works out the number
 * of coins and both end points, then spawns all coins at once at zero scale and puts their tweens
 * and sounds on one shared timeline. While that timeline runs, each coin grows, flies, shrinks and
 * goes back to the pool. The sound index is static, so storms share it.
 */
#include "screens/kit/CoinStorm.h"

#include <algorithm>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BWLog.h"
#include "foundation/ObjectPool.h"
#include "services/audio/BWAudioManager.h"

// Integer division drops the remainder: 17 gives 5 coins and 2 gives none. 100 would give 33 and
// is held at 10; a negative amount gives 0.
int CoinStorm::CoinsFor(int coinsToGive) { return std::clamp(coinsToGive / CoinDivisor, 0, MaxCoins); }

void CoinStorm::RunCoinStorm(int coinsToGive, const engine::SceneObject& startPos, const engine::SceneObject& endPos,
                             std::function<void()> completeDelegate, bool giveBonusReward) {
  const int count = CoinsFor(coinsToGive);
  const engine::Vector2 start = LocalPointOf(startPos);
  const engine::Vector2 end = LocalPointOf(endPos);
  engine::SceneObject& self = GetSceneObject();

  engine::Sequence storm = engine::Tweens::NewSequence();
  storm.SetUpdate(true).SetLink(self);
  for (int i = 0; i < count; ++i) {
    // Start time of this coin: the tenth starts at 0.9 s and lands at 1.2 s.
    const float t = TimeBetweenCoins * static_cast<float>(i);
    // Six in ten purple: only a look, so it draws from the cosmetic stream.
    const bool purple = giveBonusReward && engine::Random::Cosmetic().Range(0, 10) > 3;
    Poolable* coin = ObjectPool::Spawn(purple ? coinPurplePoolable : coinPoolable, &self);
    if (!coin) {
      Brindlewick::BWLog::LogError("no coin template is set; the storm shows fewer coins");
      // The other coins keep their start times, so a missing one leaves a gap in the shower.
      continue;
    }
    engine::Transform& transform = coin->GetTransform();
    engine::RectTransform& rect = engine::RectTransform::Of(coin->GetSceneObject());
    transform.SetLocalPosition(engine::Vector3(0.0f));  // the pool keeps world positions
    // LocalPointOf measures from this rectangle's lower left corner, so the coin must be anchored
    // there for start and end to fit.
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetAnchoredPosition(start);
    transform.SetLocalScale(engine::Vector3(0.0f));
    // The loop only builds the timeline, so the index is back at 0 before this storm's first sound
    // callback.
    coinStormIndex = 0;

    // The coin may be gone by the time its last tween completes; the handle then gives null and
    // the despawn is skipped.
    const engine::Handle<Poolable> handle(coin);
    storm.Insert(t, engine::Tweens::Scale(transform, 1.0f, ShowHideTime).SetUpdate(true));
    storm.Insert(t, rect.DoAnchorPos(end, TravelTime).SetUpdate(true));
    storm.InsertCallback(t, [this] { PlaySound(); });
    // Starts 0.25 s after the coin's launch, so the shrinking ends together with the 0.3 s flight.
    storm.Insert(t + TravelTime - ShowHideTime,
                 engine::Tweens::Scale(transform, 0.0f, ShowHideTime).SetUpdate(true).OnComplete([handle] {
                   if (Poolable* landed = handle.Get()) ObjectPool::Despawn(landed);
                 }));
  }
  if (completeDelegate) storm.OnComplete(std::move(completeDelegate));
}

void CoinStorm::PlaySound() {
  if (coinStormIndex >= static_cast<int>(coinStormSounds.size())) return;
  Brindlewick::BWAudioManager::Play(coinStormSounds[static_cast<std::size_t>(coinStormIndex)],
                                    Brindlewick::BWAudioManager::SOUNDS_BANK);
  ++coinStormIndex;
}

engine::Vector2 CoinStorm::LocalPointOf(const engine::SceneObject& element) const {
  const engine::RectTransform* elementRect = element.GetComponent<engine::RectTransform>();
  const engine::RectTransform* ownRect = GetSceneObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = GetSceneObject().GetComponentInParent<engine::Canvas>();
  if (!elementRect || !ownRect || !canvas) {
    Brindlewick::BWLog::LogError("'" + element.Name() +
                                 "' is not an interface element under the storm's canvas; coins start at its corner");
    return engine::Vector2(0.0f);
  }
  // Out to the screen and back, as any element on any canvas would be mapped.
  const engine::Vector2 centre = elementRect->Rect().Center();
  const engine::Vector3 screen = canvas->Camera().WorldToScreenPoint(engine::Vector3(centre.x, centre.y, 0.0f));
  const engine::Vector3 point = canvas->Camera().ScreenToWorldPoint(screen);
  const engine::UiRect own = ownRect->Rect();
  // Turns the point into an offset from the rectangle's corner: with the corner at (-540, -960), a
  // point at (0, 0) becomes (540, 960).
  return {point.x - own.x, point.y - own.y};
}
