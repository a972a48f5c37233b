// Recording a session's input and playing it back through a running engine: what the
// game sees each frame (keys, the pointer, the screen, the frame time) and the pause and
// focus events it gets come back at the same frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/InputPlayback.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using engine::Input;
using engine::KeyCode;

namespace {

std::vector<std::string>* g_seen = nullptr;

// Writes down what the game sees in each frame.
struct Witness : engine::Component {
  void Note(const std::string& what) { g_seen->push_back(std::to_string(engine::Time::FrameCount()) + " " + what); }
  void Update() override {
    const engine::Vector2 p = Input::PointerPosition();
    Note("dt=" + std::to_string(engine::Time::UnscaledDeltaTime()) +
         " left=" + std::to_string(Input::GetKey(KeyCode::LeftArrow)) + " leftDown=" +
         std::to_string(Input::GetKeyDown(KeyCode::LeftArrow)) + " pointer=" + std::to_string(Input::PointerHeld()) +
         "@" + std::to_string(p.x) + "," + std::to_string(p.y) + " screen=" + std::to_string(Input::ScreenSize().x));
  }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
};

void ResetInput() {
  Input::ReleaseAll();
  Input::MovePointer({0.0f, 0.0f});
  Input::SetScreen({1080.0f, 1920.0f}, 0.0f);
}

// A window's frame: what its devices do at each frame.
void DeviceFrame(long long frame) {
  engine::Engine& e = engine::Engine::Current();
  if (frame == 2) Input::SetKey(KeyCode::LeftArrow, true);
  if (frame == 3) Input::SetPointer(true, {100.0f, 200.5f});
  if (frame == 4) Input::MovePointer({110.25f, 180.0f});
  if (frame == 5) {
    Input::ReleaseAll();  // focus lost: keys and the pointer come up
    e.SendApplicationFocus(false);
  }
  if (frame == 6) e.SendApplicationPause(true);
  if (frame == 7) {
    e.SendApplicationPause(false);
    e.SendApplicationFocus(true);
    Input::SetScreen({720.0f, 1280.0f}, 96.0f);
  }
  if (frame == 8) Input::SetKey(KeyCode::LeftArrow, true);
}

constexpr long long Frames = 10;
float StepOf(long long frame) { return 0.004f + 0.003f * static_cast<float>(frame % 4); }

// Plays the device frames with uneven steps and records them; returns what the game saw.
std::vector<std::string> RecordSession(engine::InputRecorder& recorder, bool withBot) {
  std::vector<std::string> seen;
  g_seen = &seen;
  ResetInput();
  {
    engine::Engine e;
    engine::SceneObject::Create("witness").AddComponent<Witness>();
    recorder.Start("test-header 1\n");
    e.AddSystem(engine::FramePhase::Input, -100, [&recorder] {
      recorder.SetArmed(true);
      DeviceFrame(engine::Time::FrameCount());
      recorder.SetArmed(false);
    });
    // A bot after the devices: not recorded (it plays again on replay).
    if (withBot)
      e.AddSystem(engine::FramePhase::Input, -10,
                  [] { Input::SetKey(KeyCode::Space, engine::Time::FrameCount() % 2); });
    for (long long f = 1; f <= Frames; ++f) {
      recorder.RecordStep(f, StepOf(f));
      recorder.SetFrame(f);
      e.Step(StepOf(f));
    }
    recorder.Stop();
  }
  g_seen = nullptr;
  return seen;
}

std::vector<std::string> PlaySession(const engine::InputPlayback& recorded) {
  engine::InputPlayback playback = recorded;
  std::vector<std::string> seen;
  g_seen = &seen;
  ResetInput();
  {
    engine::Engine e;
    engine::SceneObject::Create("witness").AddComponent<Witness>();
    playback.Feed(0);
    e.AddSystem(engine::FramePhase::Input, -99, [&playback] { playback.Feed(engine::Time::FrameCount()); });
    for (long long f = 1; f <= playback.LastFrame(); ++f) e.Step(playback.StepOf(f, 1.0f));
  }
  g_seen = nullptr;
  return seen;
}

TEST(InputRecordingTest, APlayedBackSessionSeesWhatTheRecordedOneSaw) {
  engine::InputRecorder recorder;
  const std::vector<std::string> recorded = RecordSession(recorder, /*withBot=*/true);
  const std::string text = recorder.Text();
  // Only the devices' Left key (code 3): down, up on focus loss, down again; not the bot's.
  int keyLines = 0;
  for (std::size_t at = text.find("\nk "); at != std::string::npos; at = text.find("\nk ", at + 1)) {
    ++keyLines;
    EXPECT_EQ(text.substr(text.find(' ', at + 3), 3), " 3 ") << text;
  }
  EXPECT_EQ(keyLines, 3) << text;
  EXPECT_NE(text.find("\nend 10\n"), std::string::npos) << text;

  engine::InputPlayback playback;
  std::string error;
  ASSERT_TRUE(playback.Parse(text, "session", error)) << error;
  ASSERT_NE(playback.Header("test-header"), nullptr);
  EXPECT_EQ(*playback.Header("test-header"), "1");
  EXPECT_EQ(PlaySession(playback), recorded);
  // The session was not trivial: the focus and pause events and the key are in it.
  const std::string all = [&] {
    std::string s;
    for (const std::string& line : recorded) s += line + "\n";
    return s;
  }();
  for (const char* expected : {"5 blur", "6 pause", "7 resume", "7 focus", "2 dt=0.010000 left=1 leftDown=1"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  ResetInput();
}

TEST(InputRecordingTest, AFullRecordingEndsAtItsLastWholeFrame) {
  // Room for the header and a few lines: the recording stops partway.
  engine::InputRecorder recorder(200);
  const std::vector<std::string> recorded = RecordSession(recorder, /*withBot=*/false);
  ASSERT_TRUE(recorder.Full());
  ASSERT_LT(recorder.LastFrame(), Frames);
  engine::InputPlayback playback;
  std::string error;
  ASSERT_TRUE(playback.Parse(recorder.Text(), "full", error)) << error;
  const std::vector<std::string> played = PlaySession(playback);
  // Every frame it holds plays as it did.
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played, std::vector<std::string>(recorded.begin(), recorded.begin() + static_cast<long>(played.size())));
  EXPECT_EQ(played.back().rfind(std::to_string(recorder.LastFrame()) + " ", 0), 0u) << played.back();
  ResetInput();
}

}  // namespace
