// The main menu as the real binary draws it off screen: the car strip's portraits come
// from the cars' models (the selected car's paint in its frame, the gold frame around
// it) and the details card lies under them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Texture.h"
#include "tests/scenes/PictureChecks.h"
#include "tests/app/ReturningPlayer.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(MenuScreenshot, TheStripShowsTheSelectedCarsPortraitFramedAboveTheDetails) {
  {
    picturechecks::OffscreenGl gl;
    if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  }
  testsupport::TempDir dir;
  const std::string png = dir.File("menu.png");
  testsupport::MakeReturningPlayer(dir.File("data"));
  const std::string command =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" ZP_ZIPPITY_BINARY "' --seed 3 --fixed-step --screenshot '" +
      png + "' --screenshot-frame 90 --data-dir '" + dir.File("data") + "' >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  auto texture = engine::Texture::LoadPng(png);
  ASSERT_NE(texture, nullptr);
  const picturechecks::Picture picture(texture->Width(), texture->Height(), texture->Pixels());

  // The launch selects the default car, Zippy, yellow: its portrait sits in the middle
  // of the strip, inside the gold frame of the selection.
  // (#FFC83D, lit and shaded; the portrait's pale background is far bluer)
  auto paint = [](const std::uint8_t* p) { return p[0] > 170 && p[1] > 120 && p[1] < 230 && p[2] < 110; };
  EXPECT_GT(picture.CountIn(0.42f, 0.47f, 0.58f, 0.57f, paint), 400) << "the car's paint in its portrait";
  EXPECT_LT(picture.CountIn(0.15f, 0.47f, 0.33f, 0.57f, paint), 100) << "the next car is another car";
  // a picture of the model, not a flat swatch of its paint: the studio's backdrop shows
  auto backdrop = [](const std::uint8_t* p) {
    return p[0] > 235 && p[1] > 215 && p[1] < 250 && p[2] > 130 && p[2] < 200;
  };
  EXPECT_GT(picture.CountIn(0.42f, 0.47f, 0.58f, 0.57f, backdrop), 400) << "the portrait studio's backdrop";
  const engine::Color frame(1.0f, 0.84f, 0.25f);
  EXPECT_GT(picture.ShareLike(frame, 0.391f, 0.48f, 0.399f, 0.56f, 10.0f), 0.8f) << "the gold frame's left edge";
  // The details card below is paper, not the garage.
  EXPECT_GT(picture.CountIn(0.1f, 0.62f, 0.9f, 0.64f,
                            [](const std::uint8_t* p) { return p[0] > 240 && p[1] > 235 && p[2] > 220; }),
            0)
      << "the card";
}

}  // namespace
