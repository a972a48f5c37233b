/*
 * Builds the whole splash scene in code: a canvas with a plain background, three versions of the
 * splash picture, a version label, and two dialogs for the terms of use and the notification
 * prompt. The pieces are created from back to front, so the dialogs lie over the picture. Both
 * dialogs are left inactive. A SplashScreenSettings component receives pointers to all of these
 * and is activated as the very last step, when nothing it holds is still unset.
 */
#include "screens/splash/SplashLayout.h"

#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"
#include "screens/splash/SplashScreenSettings.h"
#include "screens/splash/TOS.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// The splash picture's own colours: night-blue streets under a warm sky; the rest is the theme's.
const Color Dusk = Color::FromBytes(86, 62, 150);
const Color Road = Color::FromBytes(58, 56, 92);
// Also colours the car's lamps, the logo and the prompt's bell, so a change here shows in all of
// them.
const Color Lane = Color::FromBytes(255, 214, 90);
const Color CarBody = Color::FromBytes(255, 92, 92);
const Color Glass = Color::FromBytes(170, 225, 255);
const Color Tyre = Color::FromBytes(30, 28, 40);

using Theme::Ink;
using UiKit::Box;
using UiKit::Element;
using UiKit::PillButton;

/// The little red car of the splash picture, centred on `position`, `scale` times its size.
void Car(SceneObject& parent, Vector2 position, float scale) {
  // All parts are placed from the car's centre in the units of a car 420 by 300, and hang on this
  // one object.
  SceneObject& car = Element("Car", parent);
  engine::RectTransform::Of(car).Place({0.5f, 0.5f}, position, {420.0f * scale, 300.0f * scale});
  // These two scale offsets and sizes; the corner radius is scaled separately in each call. Both
  // must go together for the round parts to stay round: at 1.35 a wheel is 129.6 across with a
  // radius of 64.8.
  const auto at = [&](float x, float y) { return Vector2{x * scale, y * scale}; };
  const auto size = [&](float w, float h) { return Vector2{w * scale, h * scale}; };
  // The parts go from back to front. The body reaches down to y = -95 and hides the upper part of
  // the wheels, the window lies on the cabin and the eyes on the window.
  Box("Shadow", car, {0.5f, 0.5f}, at(0, -128), size(400, 44), Color(0.0f, 0.0f, 0.0f, 0.25f), 22 * scale);
  for (float x : {-120.0f, 120.0f}) Box("Wheel", car, {0.5f, 0.5f}, at(x, -80), size(96, 96), Tyre, 48 * scale);
  Box("Body", car, {0.5f, 0.5f}, at(0, -20), size(420, 150), CarBody, 60 * scale);
  Box("Cabin", car, {0.5f, 0.5f}, at(0, 70), size(250, 120), CarBody, 55 * scale);
  Box("Window", car, {0.5f, 0.5f}, at(0, 72), size(200, 80), Glass, 36 * scale);
  for (float x : {-40.0f, 40.0f}) {
    Box("Eye", car, {0.5f, 0.5f}, at(x, 72), size(46, 56), Theme::White, 23 * scale);
    // Set 6 to the right and 6 below the middle of the eye, so the car looks down and to one side.
    Box("Pupil", car, {0.5f, 0.5f}, at(x + 6, 66), size(22, 30), Ink, 11 * scale);
  }
  Box("Smile", car, {0.5f, 0.5f}, at(0, -40), size(120, 20), Color::FromBytes(140, 30, 50), 10 * scale);
  for (float x : {-175.0f, 175.0f}) Box("Lamp", car, {0.5f, 0.5f}, at(x, -10), size(40, 40), Lane, 20 * scale);
}

/// One composition of the splash picture; `tall` lifts the logo for 1:2 and taller screens.
SceneObject& SplashImage(const char* name, SceneObject& parent, bool tall) {
  SceneObject& o = Element(name, parent);
  // Fills the parent, so parts anchored to the top or bottom edge keep to that edge on every
  // screen shape.
  engine::RectTransform::Of(o).Stretch();
  // A distance down from the top edge, used negated below. The tagline keeps 250 under it, at 550
  // or 490.
  const float logoY = tall ? 300.0f : 240.0f;
  // The sky hangs 1100 down from the top and the street rises 820 from the bottom, so the two just
  // meet at a height of 1920. The horizon covers the sky's last 200.
  Box("Sky", o, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 1100.0f}, Dusk);
  Box("Horizon", o, {0.5f, 1.0f}, {0.0f, -900.0f}, {1080.0f, 200.0f}, Color::FromBytes(150, 90, 170));
  Box("Sun", o, {0.5f, 1.0f}, {250.0f, -820.0f}, {320.0f, 320.0f}, Color::FromBytes(255, 170, 90), 160.0f);
  Box("Street", o, {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 820.0f}, Road);
  Box("Kerb", o, {0.5f, 0.0f}, {0.0f, 800.0f}, {1080.0f, 40.0f}, Color::FromBytes(200, 190, 230));
  // Dashes 110 long every 170 leave gaps of 60; they start at 150, 320, 490 and 660 above the
  // bottom edge.
  for (int i = 0; i < 4; ++i) Box("Dash", o, {0.5f, 0.0f}, {0.0f, 150.0f + i * 170.0f}, {36.0f, 110.0f}, Lane, 18.0f);
  for (int i = 0; i < 5; ++i) {
    // The right column starts 70 higher than the left, half the step of 140, so the pellets
    // alternate from side to side.
    Box("Pellet", o, {0.5f, 0.0f}, {-300.0f, 80.0f + i * 140.0f}, {36.0f, 36.0f}, Theme::White, 18.0f);
    Box("Pellet", o, {0.5f, 0.0f}, {300.0f, 150.0f + i * 140.0f}, {36.0f, 36.0f}, Theme::White, 18.0f);
  }
  engine::Text& logo =
      UiKit::PlacedLabel("Logo", o, {0.5f, 1.0f}, {0.0f, -logoY}, {1000.0f, 260.0f}, "Zippity", 230.0f, Lane);
  logo.SetOutline(true, Ink, 12.0f);
  logo.SetShadow(true, Theme::TextShadow, {0.0f, 12.0f});
  // The text is fetched once, while the scene is being built; unlike a label tied to a term, it
  // does not follow a later change of language.
  UiKit::PlacedLabel("Tagline", o, {0.5f, 1.0f}, {0.0f, -logoY - 250.0f}, {1000.0f, 90.0f},
                     engine::Localization::Text("Splash/Tagline"), 64.0f, Theme::White)
      .SetShadow(true, Theme::PillShadow, {0.0f, 4.0f});
  Car(o, {0.0f, tall ? -250.0f : -230.0f}, tall ? 1.35f : 1.2f);
  return o;
}

/// A dimmed backdrop over the picture with a card in the middle; the card is returned.
SceneObject& Dialog(const char* name, SceneObject& parent, float height, SceneObject*& root) {
  // Hands back two objects: the card, on which the caller places the contents, and through `root`
  // the whole dialog. Showing or hiding must go through `root`, or the backdrop would stay behind
  // and keep taking touches.
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Stretch();
  o.AddComponent<engine::Image>().SetColor(Color(0.06f, 0.04f, 0.16f, 0.6f));  // takes every touch around the card
  root = &o;
  // The card sits 80 below the middle of the screen, leaving more of the picture free above it.
  engine::Image& card = Box("Card", o, {0.5f, 0.5f}, {0.0f, -80.0f}, {920.0f, height}, Theme::Paper, 64.0f);
  return card.GetSceneObject();
}

}  // namespace

void BuildSplashScene() {
  SceneObject& ui = SceneObject::Create("SplashCanvas");
  ui.AddComponent<engine::Canvas>().SetSortingOrder(0);
  engine::RectTransform::Of(ui);
  auto& background = Element("Background", ui);
  engine::RectTransform::Of(background).Stretch();
  background.AddComponent<engine::Image>().SetColor(Theme::Night);

  // All three pictures are built at this point and handed to SplashScreenSettings below. The iPad
  // and Android ones share a composition; the iPhone one is the tall variant.
  SceneObject& iPad = SplashImage("SplashImageiPad", ui, false);
  SceneObject& iPhone = SplashImage("SplashImageiPhone", ui, true);
  SceneObject& android = SplashImage("SplashImageAndroid", ui, false);

  engine::Text& version = UiKit::PlacedLabel("Version", ui, {0.5f, 0.0f}, {0.0f, 60.0f}, {900.0f, 60.0f}, "", 40.0f,
                                             Color(1.0f, 1.0f, 1.0f, 0.75f));

  // The terms-of-use gate.
  SceneObject* gateRoot = nullptr;
  // The title and message are placed from the card's top edge and the two buttons from its middle,
  // so changing the height of 960 shifts them against each other.
  SceneObject& gate = Dialog("TermsOfUse", ui, 960.0f, gateRoot);
  UiKit::PlacedLabel("Title", gate, {0.5f, 1.0f}, {0.0f, -60.0f}, {820.0f, 110.0f},
                     engine::Localization::Text("Splash/Terms/Title"), 76.0f, Ink);
  engine::Text& terms = UiKit::PlacedLabel("Message", gate, {0.5f, 1.0f}, {0.0f, -190.0f}, {800.0f, 260.0f},
                                           engine::Localization::Text("Splash/Terms/Message"), 48.0f, Theme::Muted);
  terms.SetLineSpacing(1.2f);
  BetterButton& privacy =
      PillButton("PrivacyButton", gate, {0.0f, -70.0f}, {640.0f, 100.0f}, Theme::Calm, "Splash/Terms/Privacy", 44.0f);
  BetterButton& accept =
      PillButton("AcceptButton", gate, {0.0f, -290.0f}, {560.0f, 150.0f}, Theme::Accent, "Splash/Terms/Accept", 68.0f);
  accept.SetPulsing(true);
  // Components wake when their object first becomes active: with every field set.
  gateRoot->SetActive(false);
  // Added only after the root was switched off, so TOS cannot wake before its two buttons are
  // assigned. They get no click handlers here.
  auto& tos = gateRoot->AddComponent<TOS>();
  tos.acceptButton = &accept;
  tos.privacyButton = &privacy;

  // The notification prompt.
  SceneObject* promptRoot = nullptr;
  // The card is handed back for the contents, while promptRoot is what gets hidden and passed on.
  SceneObject& prompt = Dialog("NotificationsPrompt", ui, 820.0f, promptRoot);
  Box("Bell", prompt, {0.5f, 1.0f}, {0.0f, -60.0f}, {120.0f, 120.0f}, Lane, 60.0f);
  // Drawn in the same place and size as the disc before it, which puts the mark in its middle.
  UiKit::PlacedLabel("BellMark", prompt, {0.5f, 1.0f}, {0.0f, -60.0f}, {120.0f, 120.0f}, "!", 84.0f, Ink);
  UiKit::PlacedLabel("Title", prompt, {0.5f, 1.0f}, {0.0f, -200.0f}, {820.0f, 100.0f},
                     engine::Localization::Text("Notifications/Prompt/Title"), 70.0f, Ink);
  UiKit::PlacedLabel("Message", prompt, {0.5f, 1.0f}, {0.0f, -310.0f}, {780.0f, 200.0f},
                     engine::Localization::Text("Notifications/Prompt/Message"), 50.0f, Theme::Muted)
      .SetLineSpacing(1.2f);
  // The two buttons are 370 wide and centred at -205 and 205, so they span -390 to -20 and 20 to
  // 390, with 40 between them.
  BetterButton& decline = PillButton("DeclineButton", prompt, {-205.0f, -290.0f}, {370.0f, 140.0f}, Theme::Calm,
                                     "Notifications/Prompt/NotNow", 58.0f);
  BetterButton& confirm = PillButton("ConfirmButton", prompt, {205.0f, -290.0f}, {370.0f, 140.0f}, Theme::Accent,
                                     "Notifications/Prompt/Allow", 58.0f);
  promptRoot->SetActive(false);

  SceneObject& settingsObject = Element("SplashScreenSettings", ui);
  // Switched off before the component is added; on an active object it would wake at once, with
  // all its pointers still null.
  settingsObject.SetActive(false);
  auto& splash = settingsObject.AddComponent<SplashScreenSettings>();
  splash.applicationVersionText = &version;
  splash.imageiPad = &iPad;
  splash.imageiPhone = &iPhone;
  splash.imageAndroid = &android;
  // The gate is passed as its TOS component, the prompt as a bare object together with its two
  // buttons, since it has no component of its own.
  splash.tos = &tos;
  splash.notificationsPrompt = promptRoot;
  splash.confirmNotificationsButton = &confirm;
  splash.declineNotificationsButton = &decline;
  // Wakes SplashScreenSettings, so it has to stay after the last assignment; any new field belongs
  // above it.
  settingsObject.SetActive(true);
}
