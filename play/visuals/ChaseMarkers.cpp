/*
 * Places badges on the border of the camera's picture for enemies outside it, and rings on the
 * road at enemies that have just come in. Awake builds both pools once, hidden; LateUpdate then
 * only moves, colours and switches them. Each frame it projects the living, active enemies,
 * compares the result with what tracks_ kept from the frame before, and stores the new list for
 * the next. The ring pass runs last, so a ring started in a frame is already placed and aged in
 * that frame.
 */
#include "play/visuals/ChaseMarkers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/Poolable.h"
#include "play/Player.h"
#include "play/enemies/Enemy.h"
#include "world/Game.h"

namespace {

// Badges float this far in front of the camera: nearer than anything in the street.
constexpr float BadgeDepth = 3.0f;
// The shape of the picture the world was drawn into last: the game area's 9:16, or
// wider in a landscape window, whose sides show the street too.
float PictureAspect() {
  if (const engine::Renderer* renderer = engine::Renderer::Active()) {
    const engine::PixelRect area = renderer->WorldArea();
    // An area without width or height falls through to 9:16, which also avoids dividing by zero.
    if (area.width > 0 && area.height > 0) return static_cast<float>(area.width) / static_cast<float>(area.height);
  }
  return 9.0f / 16.0f;
}

// Makes a new material on each call, so pieces share a colour only when they are handed the same
// pointer.
std::shared_ptr<engine::Material> Glow(const engine::Color& colour, bool transparent) {
  auto m = std::make_shared<engine::Material>("ChaseMarker", colour);
  m->SetShader(engine::MaterialShader::Unlit);
  m->SetTransparent(transparent);
  return m;
}

engine::SceneObject& Piece(engine::SceneObject& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material, engine::Vector3 at, engine::Vector3 euler) {
  engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
  o.SetLayer(parent.Layer());
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalEulerAngles(euler);
  o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

}  // namespace

engine::Vector2 ChaseMarkers::EdgePoint(engine::Vector2 ndc, engine::Vector2 inset, float& degrees) {
  // A point at the very centre has no direction, so it is sent straight down.
  if (glm::length(ndc) < 1e-6f) ndc = {0.0f, -1.0f};
  degrees = glm::degrees(std::atan2(ndc.y, ndc.x));
  // the line from the centre leaves the box through the side it reaches first
  const float sx = std::fabs(ndc.x) > 1e-6f ? inset.x / std::fabs(ndc.x) : 1e9f;
  // With ndc (2, 1) and inset (0.9, 0.8), sx is 0.45 and sy is 0.8; the smaller one gives the
  // point (0.9, 0.45) at about 26.6 degrees. A component near zero gets a huge factor, so the
  // other side decides.
  const float sy = std::fabs(ndc.y) > 1e-6f ? inset.y / std::fabs(ndc.y) : 1e9f;
  return ndc * std::min(sx, sy);
}

void ChaseMarkers::Awake() {
  camera_ = GetSceneObject().GetComponent<engine::Camera>();
  auto disc = engine::MeshBuilder::Cylinder(1.0f, 0.1f, 24);
  auto arrow = engine::MeshBuilder::Cone(0.55f, 0.8f, 12);
  auto rim = Glow(engine::Color::White(), false);
  for (Marker& m : markers_) {
    m.object = &engine::SceneObject::Create("ChaseMarker", &GetSceneObject());
    // The paint belongs to one badge, since badges show different cars; the white rim material is
    // shared by all of them.
    m.paint = Glow(engine::Color::White(), false);
    // the badge faces the camera (its disc turned onto the view's axis), the arrow
    // sticks out of its rim; turning the badge about the view's axis aims the arrow
    Piece(*m.object, "Rim", disc, rim, {0.0f, 0.0f, 0.02f}, {90.0f, 0.0f, 0.0f})
        .GetTransform()
        .SetLocalScale(engine::Vector3(1.25f, 1.0f, 1.25f));
    Piece(*m.object, "Paint", disc, m.paint, {0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    Piece(*m.object, "Arrow", arrow, m.paint, {0.0f, 1.55f, 0.0f}, {0.0f, 0.0f, 0.0f});
    m.object->SetActive(false);
  }
  auto ring = engine::MeshBuilder::Ring(0.5f, 0.7f, 40);
  for (Highlight& h : highlights_) {
    // Created without the camera as parent, unlike the badges, so a ring stays on the road while
    // the camera moves.
    h.object = &engine::SceneObject::Create("ChaseHighlight");
    h.paint = Glow(engine::Color::White(), true);
    Piece(*h.object, "Ring", ring, h.paint, {0.0f, 0.03f, 0.0f}, {0.0f, 0.0f, 0.0f});
    h.object->SetActive(false);
  }
}

// Tries the rig's skinned body first, then the enemy's own body material, and last a fixed colour,
// so there is a result even for an enemy with neither.
engine::Color ChaseMarkers::PaintOf(const Enemy& enemy) {
  // the body's colour as it is now (blue while frightened)
  if (const Poolable* rig = enemy.Rig())
    if (const auto* body = rig->GetSceneObject().GetComponentInChildren<engine::SkinnedMeshRenderer>())
      if (body->SharedMaterial()) return body->SharedMaterial()->Color().WithAlpha(1.0f);
  if (const engine::Material* own = enemy.BodyMaterial()) return own->Color().WithAlpha(1.0f);
  return engine::Color::FromBytes(240, 80, 80);
}

engine::Color ChaseMarkers::MarkerColor(int i) const { return markers_[i].paint->Color(); }

int ChaseMarkers::ShownHighlights() const {
  int shown = 0;
  for (const Highlight& h : highlights_) shown += h.object && h.object->ActiveSelf() ? 1 : 0;
  return shown;
}

// Takes the first ring that is idle or already on this enemy and restarts its age. When all rings
// are busy with other enemies, this one goes without.
void ChaseMarkers::StartHighlight(const Enemy& enemy) {
  Highlight* free = nullptr;
  for (Highlight& h : highlights_)
    if (!h.object->ActiveSelf() || h.enemy == &enemy) {
      free = &h;
      break;
    }
  if (!free) return;
  free->enemy = &enemy;
  free->age = 0.0f;
  free->paint->SetColor(PaintOf(enemy));
  free->object->SetActive(true);
}

void ChaseMarkers::LateUpdate() {
  shown_ = 0;
  Game* game = Game::Instance();
  const Player* player = Player::Instance();
  const bool playing = camera_ && camera_->Enabled() && game && player && game->IsPlaying();
  int nextCount = 0;
  if (playing) {
    const engine::Transform& view = GetTransform();
    const engine::Quaternion toView = glm::inverse(view.Rotation());
    // These are half the picture's height and width at depth 1; multiplied by a depth they turn
    // normalised positions into camera units and back.
    const float tanV = std::tan(glm::radians(camera_->FieldOfView() * 0.5f)), tanH = tanV * PictureAspect();
    const engine::Vector3 car = player->GetTransform().Position();
    for (Poolable* poolable : game->Enemies()) {
      const auto* enemy = dynamic_cast<const Enemy*>(poolable);
      if (!enemy || enemy->IsDead() || !enemy->GetSceneObject().ActiveInHierarchy()) continue;
      const engine::Vector3 at = enemy->GetTransform().Position() + engine::Vector3(0.0f, 0.3f, 0.0f);
      const engine::Vector3 local = toView * (at - view.Position());
      // behind the camera the projection flips: push the point far out the other way
      const float depth = std::max(local.z, 0.05f);
      // The clamped depth keeps the divisor positive, so a point on the left stays on the left
      // even behind the camera.
      engine::Vector2 ndc(local.x / (depth * tanH), local.y / (depth * tanV));
      if (local.z <= 0.05f) ndc *= 100.0f;
      const bool offScreen = std::fabs(ndc.x) > 1.0f || std::fabs(ndc.y) > 1.0f;
      // Measured on the ground plane only; height does not count.
      const float distance = glm::distance(engine::Vector2(at.x, at.z), engine::Vector2(car.x, car.z));
      const bool marked = offScreen && distance <= reach;

      bool wasMarked = false;
      for (int i = 0; i < trackCount_; ++i)
        if (tracks_[i].enemy == enemy) wasMarked = tracks_[i].marked;
      // Remembered before the badge limit is checked, so an enemy that found no free badge can
      // still be ringed when it comes in.
      if (nextCount < MaxTracked) nextTracks_[nextCount++] = {enemy, marked};
      if (wasMarked && !offScreen) StartHighlight(*enemy);
      if (!marked || shown_ >= MaxMarkers) continue;

      // Badges are handed out in list order from index 0, which keeps those in use at the front of
      // the array.
      Marker& m = markers_[shown_++];
      // With reach 12, a car 7 away has closeness 0.5, and sizes 0.02 and 0.034 then give 0.027 of
      // the picture's height. Within 2 units the badge is at its largest.
      const float closeness = 1.0f - std::clamp((distance - 2.0f) / (reach - 2.0f), 0.0f, 1.0f);
      const float radius = (farSize + (nearSize - farSize) * closeness) * 2.0f * BadgeDepth * tanV;
      // inset by the badge and its arrow, so the whole badge stays on the picture
      const engine::Vector2 inset(1.0f - 2.6f * radius / (BadgeDepth * tanH),
                                  1.0f - 2.6f * radius / (BadgeDepth * tanV));
      float degrees = 0.0f;
      const engine::Vector2 edge = EdgePoint(ndc, inset, degrees);
      engine::Transform& t = m.object->GetTransform();
      t.SetLocalPosition({edge.x * BadgeDepth * tanH, edge.y * BadgeDepth * tanV, BadgeDepth});
      // The arrow is built along the badge's up axis while 0 degrees means right, hence the
      // quarter turn: a point straight above, at 90 degrees, needs no rotation.
      t.SetLocalEulerAngles({0.0f, 0.0f, degrees - 90.0f});
      t.SetLocalScale(engine::Vector3(radius));
      m.paint->SetColor(PaintOf(*enemy));
      m.object->SetActive(true);
    }
  }
  // Outside play shown_ is still 0 here, so this loop hides all the badges.
  for (int i = shown_; i < MaxMarkers; ++i)
    if (markers_[i].object->ActiveSelf()) markers_[i].object->SetActive(false);
  // The new list is built apart because tracks_ is still being read during the loop. Outside play
  // it is empty, so nothing marked before a break can start a ring after it.
  std::copy(nextTracks_, nextTracks_ + nextCount, tracks_);
  trackCount_ = nextCount;

  const float dt = engine::Time::UnscaledDeltaTime();
  for (Highlight& h : highlights_) {
    if (!h.object->ActiveSelf()) continue;
    h.age += dt;
    bool alive = playing && h.age < highlightSeconds;
    if (alive) {
      alive = false;
      // The enemy is looked up by address in the current list before its position is read below;
      // one that has left the list ends its ring.
      for (Poolable* poolable : game->Enemies()) alive = alive || poolable == static_cast<const Poolable*>(h.enemy);
    }
    if (!alive) {
      h.object->SetActive(false);
      h.enemy = nullptr;
      continue;
    }
    // two quick pulses outward, fading
    const float u = h.age / highlightSeconds, pulse = std::fmod(u * 2.0f, 1.0f);
    h.object->GetTransform().SetPosition(h.enemy->GetTransform().Position());
    h.object->GetTransform().SetLocalScale(engine::Vector3(0.9f + 0.8f * pulse));
    // With highlightSeconds 0.7 and age 0.525, u is 0.75 and pulse 0.5, so the scale is 1.3 and
    // the alpha 0.5 * 0.625, about 0.31. The second pulse is fainter than the first.
    h.paint->SetColor(h.paint->Color().WithAlpha((1.0f - pulse) * (1.0f - 0.5f * u)));
  }
}
