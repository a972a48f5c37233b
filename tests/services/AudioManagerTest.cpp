// BWAudioManager on the silent backend: music changes, fades on real time, the effect
// pool with pausing, repeat limiting, bank failures and the persisted switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/Observable.h"
#include "services/audio/BWAudioManager.h"
#include "tests/support/TestSupport.h"

namespace {

using Brindlewick::BWAudioBank;
using Brindlewick::BWAudioManager;
using Brindlewick::BWPlayerPrefs;
using FadeTypes = BWAudioManager::FadeTypes;

// A fresh data directory and engine per case; Relaunch is the next start of the game.
class AudioManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prefs are reached through static calls, so anything a previous case left open is closed
    // before the data directory changes.
    BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    Launch();
  }
  void TearDown() override {
    engine.reset();
    BWPlayerPrefs::Shutdown();
  }
  void Launch() {
    engine = std::make_unique<engine::Engine>();
    engine->Time().fixedStep = true;
    BWAudioManager::Init();
    engine->StepFrames(1);
  }
  void Relaunch() {
    engine.reset();
    // With the prefs closed and the data directory unchanged, the next launch can only know what
    // was stored there.
    BWPlayerPrefs::Shutdown();
    Launch();
  }
  // Silent clips of a known length (1 kHz, mono).
  engine::AudioClip* Clip(const std::string& name, float seconds = 10.0f) {
    // At 1000 samples a second the length in seconds times 1000 is the sample count, so a 0.2 s
    // clip has 200 samples, all zero.
    return &engine::AudioSystem::Get().CreateClip(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0), 1, 1000);
  }
  // Turns seconds into 60ths, rounded to the nearest frame so that float error cannot drop one:
  // 0.55 s is 33 frames.
  void Seconds(float seconds) { engine->StepFrames(static_cast<int>(std::lround(seconds * 60.0f))); }
  // Tells whether a source is in the list Play draws from. Paused effects are kept in
  // PausedSources instead, so they count as outside the pool.
  static bool InPool(engine::AudioSource* s) {
    const auto& pool = BWAudioManager::AudioSources();
    return std::find(pool.begin(), pool.end(), s) != pool.end();
  }

  testsupport::TempDir data;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(AudioManager, AskingForThePlayingMusicOnlyChangesItsLevelAndThatLevelOutlastsAPause) {
  engine::AudioClip* a = Clip("a");
  BWAudioManager::PlayMusic(a, 0.0f);
  Seconds(1.0f);
  // The channel is remembered so that the later checks can prove the second request stayed on it.
  engine::AudioSource* channel = BWAudioManager::CurrentMusicSource();
  ASSERT_EQ(channel->Clip(), a);
  EXPECT_FLOAT_EQ(channel->Volume(), 1.0f);
  const float before = channel->Time();

  BWAudioManager::PlayMusic(a, 1.0f, 0.4f);
  EXPECT_EQ(BWAudioManager::CurrentMusicSource(), channel);
  EXPECT_FALSE(BWAudioManager::IsChangingTrack());
  Seconds(0.5f);
  // Half way through a 1 s fade from 1.0 to 0.4, so 0.7.
  EXPECT_NEAR(channel->Volume(), 0.7f, 0.03f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(channel->Volume(), 0.4f);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_NEAR(channel->Time(), before + 1.1f, 0.05f);  // never restarted

  // a pause and resume come back to the new level, not the first one
  BWAudioManager::PauseMusic(0.0f);
  Seconds(0.1f);
  ASSERT_TRUE(channel->IsPaused());
  BWAudioManager::ResumeMusic(0.0f);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(channel->Volume(), 0.4f);
}

TEST_F(AudioManager, FadeOutFadeInHalvesTheFadeAndLeavesTheOldChannelEmpty) {
  // The first track goes to channel 2; a track on channel 1 also starts rising at once.
  BWAudioManager::PlayMusic(Clip("first"), 0.0f);
  // Init leaves channel 1 current, and a track change takes the other channel.
  ASSERT_EQ(BWAudioManager::CurrentMusicSource(), BWAudioManager::MusicChannel2());
  Seconds(0.5f);

  struct Case {
    const char* clip;
    engine::AudioSource* newChannel;
    float newAtHalfSecond;  // the new channel's level 0.5 s into the 2 s change
  };
  // Over the 2 s change channel 1 rises the whole way, 0.25 at 0.5 s and 0.75 at 1.5 s. Channel 2
  // waits until the old track is silent at 1 s and then needs one second for the full rise, so 0
  // and then 0.5.
  const Case cases[] = {
      {"second", BWAudioManager::MusicChannel1(), 0.25f},
      {"third", BWAudioManager::MusicChannel2(), 0.0f},
  };
  // The order matters: "third" lands on channel 2 only because "second" has left channel 1
  // current.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    engine::AudioSource* old = BWAudioManager::CurrentMusicSource();
    engine::AudioClip* clip = Clip(c.clip);
    BWAudioManager::PlayMusic(clip, 2.0f);
    EXPECT_EQ(BWAudioManager::CurrentMusicSource(), c.newChannel);
    EXPECT_TRUE(c.newChannel->IsPlaying());
    Seconds(0.5f);
    // The fade-out gets half of the 2 s, so after 0.5 s the old track is half way down from 1.0.
    EXPECT_NEAR(old->Volume(), 0.5f, 0.03f);
    EXPECT_NEAR(c.newChannel->Volume(), c.newAtHalfSecond, 0.03f);
    // This brings the change to 1.05 s, just past the end of the fade-out. The later steps reach
    // 1.5 s and 2.05 s.
    Seconds(0.55f);
    EXPECT_FALSE(old->IsPlaying());  // faded out and stopped after the first second
    Seconds(0.45f);                  // 1.5 s in: half way through the fade-in, from where it began
    EXPECT_NEAR(c.newChannel->Volume(), 0.5f + c.newAtHalfSecond, 0.03f);
    Seconds(0.55f);
    EXPECT_FALSE(BWAudioManager::IsChangingTrack());
    EXPECT_FLOAT_EQ(c.newChannel->Volume(), 1.0f);
    EXPECT_EQ(c.newChannel->Clip(), clip);
    EXPECT_TRUE(c.newChannel->IsPlaying());
    EXPECT_FALSE(old->IsPlaying());
    // The finished channel also lets go of its clip, so it starts the next change with nothing
    // left on it.
    EXPECT_EQ(old->Clip(), nullptr);
    EXPECT_FLOAT_EQ(old->Volume(), 0.0f);
  }
}

TEST_F(AudioManager, FadesAndTrackChangesRunWhileGameTimeIsStopped) {
  BWAudioManager::PlayMusic(Clip("a"), 0.0f);
  // Game time stands still from here on, so any fade driven by it would stay at its starting
  // level.
  engine->Time().timeScale = 0.0f;
  engine::AudioSource* old = BWAudioManager::CurrentMusicSource();
  // A cross fade gives both channels the full second at once. At 0.5 s the old one is at 0.5 and
  // the new one, heading for 0.8, is at 0.4.
  BWAudioManager::PlayMusic(Clip("b"), 1.0f, 0.8f, true, FadeTypes::CrossFade);
  Seconds(0.5f);
  EXPECT_NEAR(old->Volume(), 0.5f, 0.03f);
  EXPECT_NEAR(BWAudioManager::CurrentMusicSource()->Volume(), 0.4f, 0.03f);
  Seconds(0.6f);
  EXPECT_FALSE(BWAudioManager::IsChangingTrack());
  EXPECT_FALSE(old->IsPlaying());
  EXPECT_FLOAT_EQ(BWAudioManager::CurrentMusicSource()->Volume(), 0.8f);

  // Pausing and resuming the music fade on real time as well.
  BWAudioManager::PauseMusic(0.5f);
  Seconds(0.6f);
  EXPECT_TRUE(BWAudioManager::CurrentMusicSource()->IsPaused());
  BWAudioManager::ResumeMusic(0.5f);
  // Checked before any frame is stepped: resuming starts playback at once and only the level takes
  // time to come back.
  EXPECT_TRUE(BWAudioManager::CurrentMusicSource()->IsPlaying());
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(BWAudioManager::CurrentMusicSource()->Volume(), 0.8f);
}

TEST_F(AudioManager, AQuickThirdChangeKeepsItsTrack) {
  // A change that reuses a channel still fading out for an earlier change must not
  // let that old fade stop the new track.
  BWAudioManager::PlayMusic(Clip("a"), 2.0f);
  Seconds(0.5f);
  BWAudioManager::PlayMusic(Clip("b"), 2.0f);
  Seconds(0.2f);
  engine::AudioClip* c = Clip("c");
  // "a" is on channel 2 and "b" on channel 1, so "c" returns to channel 2 when it is only 0.2 s
  // into the 1 s fade-out of "a".
  BWAudioManager::PlayMusic(c, 2.0f);
  // Long enough for both the 0.8 s left of the old fade and the full 2 s change to "c" to have run
  // out.
  Seconds(3.0f);
  engine::AudioSource* current = BWAudioManager::CurrentMusicSource();
  EXPECT_EQ(current->Clip(), c);
  EXPECT_TRUE(current->IsPlaying());
  EXPECT_FLOAT_EQ(current->Volume(), 1.0f);
}

TEST_F(AudioManager, PausedEffectsAreNeverHandedOutAndResumeAtTheirVolumes) {
  // The clips last 10 s, far longer than the test, so neither sound can end by itself and give up
  // its source.
  engine::AudioSource* loud = BWAudioManager::Play(Clip("loud"), false, 0.7f);
  engine::AudioSource* soft = BWAudioManager::Play(Clip("soft"), true, 0.3f);
  ASSERT_NE(loud, soft);
  Seconds(0.5f);
  BWAudioManager::PauseSounds();
  EXPECT_TRUE(loud->IsPaused());
  EXPECT_FALSE(InPool(loud));
  EXPECT_FALSE(InPool(soft));
  ASSERT_EQ(BWAudioManager::PausedSources().size(), 2u);

  // Three further sounds are asked for because a paused source still on offer would soon be picked
  // for one of them.
  for (int i = 0; i < 3; ++i) {
    engine::AudioSource* fresh = BWAudioManager::Play(Clip("fresh" + std::to_string(i)));
    EXPECT_NE(fresh, loud);
    EXPECT_NE(fresh, soft);
  }
  Seconds(1.0f);
  // Read at the end of the pause, so the check after the resume shows the sound going on from here
  // and not from its start.
  const float pausedAt = loud->Time();

  BWAudioManager::ResumeSounds(0.2f);
  // 0.3 s outlasts the 0.2 s fade, so both sounds are back at the level each was started with, not
  // at a shared one.
  Seconds(0.3f);
  EXPECT_TRUE(loud->IsPlaying());
  EXPECT_TRUE(soft->IsPlaying());
  EXPECT_FLOAT_EQ(loud->Volume(), 0.7f);
  EXPECT_FLOAT_EQ(soft->Volume(), 0.3f);
  EXPECT_NEAR(loud->Time(), pausedAt + 0.3f, 0.05f);
  EXPECT_TRUE(InPool(loud));
  EXPECT_TRUE(BWAudioManager::PausedSources().empty());
}

TEST_F(AudioManager, StopSoundsAlsoStopsPausedOnesAndReusesThem) {
  engine::AudioSource* a = BWAudioManager::Play(Clip("a"), true);
  engine::AudioSource* b = BWAudioManager::Play(Clip("b"), true);
  BWAudioManager::PauseSounds();
  // Stopping covers the paused list too: its sources are stopped, lose their paused state and go
  // back to the pool.
  BWAudioManager::StopAll();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(a->IsPaused());
  EXPECT_FALSE(b->IsPaused());
  EXPECT_TRUE(BWAudioManager::PausedSources().empty());
  // Measured once the two sources are back, so the next Play must reuse one of the idle sources to
  // leave the size unchanged.
  const std::size_t poolSize = BWAudioManager::AudioSources().size();
  EXPECT_TRUE(InPool(a) && InPool(b));

  BWAudioManager::Play(Clip("c"));
  EXPECT_EQ(BWAudioManager::AudioSources().size(), poolSize);  // an idle source was reused
}

TEST_F(AudioManager, AReusedSourceIsFreeOfItsLastSoundsFade) {
  // The stop fade outlives the short clip, whose source is then handed to a new sound.
  engine::AudioSource* shortSound = BWAudioManager::Play(Clip("short", 0.2f));
  BWAudioManager::StopSounds(1.0f);
  // The 0.2 s clip has run out by itself while 0.7 s of the stop fade is still to come.
  Seconds(0.3f);
  EXPECT_FALSE(shortSound->IsPlaying());
  engine::AudioSource* next = BWAudioManager::Play(Clip("long", 5.0f), false, 0.6f);
  // The rest of the test means something only if the new sound was given the very source whose
  // fade is still due.
  ASSERT_EQ(next, shortSound);
  // Goes past the 0.7 s left of the old fade, which would otherwise have silenced or stopped the
  // new sound by now.
  Seconds(1.0f);
  EXPECT_TRUE(next->IsPlaying());
  EXPECT_FLOAT_EQ(next->Volume(), 0.6f);
}

TEST_F(AudioManager, RepeatLimitingBlocksTheSameClipWithinTheInterval) {
  engine::AudioClip* blip = Clip("blip", 0.5f);
  EXPECT_NE(BWAudioManager::Play(blip, false, 1.0f, 0.1f), nullptr);
  engine->StepFrames(3);  // 0.05 s
  // Only 0.05 s of the 0.1 s interval has passed, so the request is refused with a null source.
  EXPECT_EQ(BWAudioManager::Play(blip, false, 1.0f, 0.1f), nullptr);
  EXPECT_NE(BWAudioManager::Play(Clip("other"), false, 1.0f, 0.1f), nullptr);  // per clip
  // Seven frames, about 0.117 s, since the clip last sounded. Only 0.067 s has passed since the
  // refused request, so a refusal must not start the interval again.
  engine->StepFrames(4);
  EXPECT_NE(BWAudioManager::Play(blip, false, 1.0f, 0.1f), nullptr);

  // Without an interval the same clip stacks, each on its own source.
  engine::AudioSource* first = BWAudioManager::Play(blip);
  engine::AudioSource* second = BWAudioManager::Play(blip);
  ASSERT_NE(first, nullptr);
  // Two sources, so the second request neither restarts nor cuts off the first sound.
  EXPECT_NE(first, second);
  // No clip plays nothing.
  EXPECT_EQ(BWAudioManager::Play(static_cast<engine::AudioClip*>(nullptr)), nullptr);
}

TEST_F(AudioManager, PlayDelayedWaitsForGameTime) {
  engine::AudioClip* late = Clip("late");
  engine->Time().timeScale = 0.0f;
  BWAudioManager::PlayDelayed(late, 0.5f);
  // A full second of real time but none of game time, so the 0.5 s delay has not begun to run
  // down.
  Seconds(1.0f);
  // Looks for the sound by its clip, as the source that will carry it is not known until the delay
  // is over.
  auto playing = [&] {
    for (engine::AudioSource* s : BWAudioManager::AudioSources())
      if (s->Clip() == late && s->IsPlaying()) return true;
    return false;
  };
  EXPECT_FALSE(playing());
  engine->Time().timeScale = 1.0f;
  Seconds(0.6f);
  EXPECT_TRUE(playing());
}

// The two switches: stored under their keys, applied to the mixer, restored next launch.
TEST_F(AudioManager, SwitchesMoveTheirMixerGroupAndPersist) {
  struct Case {
    // Kept as a function and called anew for each check, so after Relaunch the switch is asked for
    // again and no reference from the last launch is held.
    ObservablePrefBool& (*toggle)();
    const char* parameter;
    const char* key;
    const char* other;
  };
  const Case cases[] = {
      {&BWAudioManager::MusicEnabled, "Music Volume", "BW_MusicEnabled", "Sound Effects Volume"},
      {&BWAudioManager::SoundEffectsEnabled, "Sound Effects Volume", "BW_SoundEffectsEnabled", "Music Volume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    auto level = [](const char* parameter) {
      // Starts at a value that is neither 0 nor -80, so a failed read cannot pass for a real
      // level.
      float db = 1.0f;
      EXPECT_TRUE(BWAudioManager::AudioMixer()->GetFloat(parameter, db));
      return db;
    };
    EXPECT_TRUE(c.toggle().Value());
    EXPECT_FLOAT_EQ(level(c.parameter), 0.0f);
    c.toggle().SetValue(false);
    EXPECT_FLOAT_EQ(level(c.parameter), -80.0f);
    EXPECT_FLOAT_EQ(level(c.other), 0.0f);
    // The fallback is true, so a key that was not written would show up as a failure here.
    EXPECT_FALSE(BWPlayerPrefs::GetBool(c.key, true));

    Relaunch();
    EXPECT_FALSE(c.toggle().Value());
    EXPECT_FLOAT_EQ(level(c.parameter), -80.0f);  // applied when the manager starts
    // Switched on again so that the second case finds both groups at 0 dB, which its check of the
    // other group needs.
    c.toggle().SetValue(true);
    EXPECT_FLOAT_EQ(level(c.parameter), 0.0f);
  }

  // Muted music keeps playing and is heard again at once.
  BWAudioManager::PlayMusic(Clip("song"), 0.0f);
  BWAudioManager::MusicEnabled().SetValue(false);
  engine::AudioSource* channel = BWAudioManager::CurrentMusicSource();
  Seconds(0.5f);
  EXPECT_TRUE(channel->IsPlaying());
  // Muting acts on the mixer group, so the channel goes on playing while its output drops to
  // nothing.
  EXPECT_FLOAT_EQ(channel->OutputGain(), 0.0f);
  BWAudioManager::MusicEnabled().SetValue(true);
  // No frame is stepped in between: the switch reaches the output at once, without a fade.
  EXPECT_FLOAT_EQ(channel->OutputGain(), 1.0f);
}

TEST_F(AudioManager, InitRunsOnceAndMakesThePersistentObject) {
  BWAudioManager* manager = BWAudioManager::Instance();
  ASSERT_NE(manager, nullptr);
  BWAudioManager::Init();
  EXPECT_EQ(BWAudioManager::Instance(), manager);
  EXPECT_EQ(manager->GetSceneObject().Name(), "BWAudioManager");
  EXPECT_TRUE(manager->GetSceneObject().GetScene()->IsPersistent());
  EXPECT_EQ(BWAudioManager::MusicChannel1()->OutputAudioMixerGroup(), BWAudioManager::MusicMixerGroup());
  EXPECT_EQ(BWAudioManager::MusicMixerGroup()->Name(), "Music");
  EXPECT_EQ(BWAudioManager::SoundEffectsMixerGroup()->Name(), "SoundEffects");
  // Channel 1 counts as current before any music has played, which is why the first track goes to
  // channel 2.
  EXPECT_EQ(BWAudioManager::CurrentMusicSource(), BWAudioManager::MusicChannel1());
  EXPECT_EQ(BWAudioManager::GetFreeAudioSource()->OutputAudioMixerGroup(), BWAudioManager::SoundEffectsMixerGroup());
  // The switches are reachable by name for the screens' bound toggles.
  EXPECT_EQ(&Observable<bool>::Find("BWAudioManager.MusicEnabled"), &BWAudioManager::MusicEnabled());
  // Comparing addresses shows that the name leads to the same switch and not to another one with
  // an equal value.
  EXPECT_EQ(&Observable<bool>::Find("BWAudioManager.SoundEffectsEnabled"), &BWAudioManager::SoundEffectsEnabled());
}

// Every sound the game asks for by name exists in the shipped banks.
TEST_F(AudioManager, TheShippedBanksHoldEverySoundTheGameNames) {
  testsupport::LogCapture log;
  Relaunch();  // loads every bank and its clips under the capture
  EXPECT_TRUE(log.Contains("[BWAudioManager] BWAudioManager created"));
  std::vector<std::string> sounds = {
      "coin",        "PelletPickup",    "presentPickUp",  "fail",     "turn1",       "turn2",     "turn3",     "turn4",
      "ScrollWheel", "CharacterUnlock", "UnlockCarSound", "DoorOpen", "ButtonClick", "PanelOpen", "PanelClose"};
  for (int i = 1; i <= 10; ++i) sounds.push_back("coinStorm" + std::to_string(i));
  for (const std::string& name : sounds) {
    engine::AudioSource* source = BWAudioManager::Play(name, BWAudioManager::SOUNDS_BANK);
    // Stops the test at a missing sound, since the next lines read from the source.
    ASSERT_NE(source, nullptr) << name;
    EXPECT_TRUE(source->IsPlaying()) << name;
    // A minimum length catches a clip that loads but holds next to no sound.
    EXPECT_GT(source->Clip()->Length(), 0.02f) << name;
  }
  for (const char* music : {"GarageMusic", "InGameIntro", "InGameMusic"}) {
    BWAudioManager::PlayMusic(music, "Music", 0.0f);
    EXPECT_NE(BWAudioManager::CurrentMusicSource()->Clip(), nullptr) << music;
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(AudioBankChoice, EveryEntryOfAGroupIsPickedAboutEquallyOften) {
  engine::Engine engine;
  BWAudioBank bank;
  BWAudioBank::AudioGroup& group = bank.AddGroup("PelletPickup");
  // The entries need no clips, since only the choice between them is tested. Their volumes, 0.1 to
  // 0.4, tell them apart.
  for (int i = 0; i < 4; ++i) group.AddClip(nullptr, 0.1f * (i + 1));
  std::map<const BWAudioBank::AudioGroupClip*, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[bank.GetRandomClip("PelletPickup")];
  ASSERT_EQ(counts.size(), 4u);
  // 4000 draws over four entries give 1000 each. The standard deviation is about 27, so a band of
  // 150 does not fail by chance.
  for (const auto& [entry, n] : counts) EXPECT_NEAR(n, 1000, 150) << entry->volume;

  EXPECT_EQ(bank.GetRandomClip("pelletpickup"), nullptr);  // names match exactly
  // RemoveClip takes out that entry object only.
  const BWAudioBank::AudioGroupClip* second = group.clips[1].get();
  EXPECT_TRUE(group.RemoveClip(second));
  EXPECT_FALSE(group.RemoveClip(second));
  ASSERT_EQ(group.clips.size(), 3u);
  // 0.1, 0.3 and 0.4 remain, so the entry that was third has moved up to index 1.
  EXPECT_FLOAT_EQ(group.clips[1]->volume, 0.3f);
}

// Banks from a folder of our own, to show the failures.
class AudioBanks : public AudioManager {
 protected:
  // The bank files and the log capture have to be ready before the base SetUp, because that is
  // where the manager starts and reads the banks.
  void SetUp() override {
    std::filesystem::create_directories(assets.Path() + "/audio/Banks");
    // One group for each case: a volume below 1, a pitch range, an empty clip list and a clip that
    // does not exist.
    Write("Tiny.json", R"({"groups": [
        {"name": "blip", "clips": [{"clip": "coin", "volume": 0.5}]},
        {"name": "wobble", "clips": [{"clip": "coin", "pitch": [0.9, 1.1]}]},
        {"name": "empty", "clips": []},
        {"name": "ghost", "clips": [{"clip": "no_such_clip"}]}]})");
    Write("Broken.json", "{ this is not json");
    Write("NoGroups.json", R"({"banks": []})");
    // The pitch range is the wrong way round, 1.5 before 1.2, so the JSON parses but the bank is
    // refused.
    Write("BadPitch.json", R"({"groups": [{"name": "x", "clips": [{"clip": "coin", "pitch": [1.5, 1.2]}]}]})");
    ASSERT_TRUE(engine::Resources::SetAssetsDirectory(assets.Path()));
    log.emplace();
    AudioManager::SetUp();
  }
  void TearDown() override {
    // The engine is shut down while its assets folder is still in place, and only then is the
    // folder setting undone.
    AudioManager::TearDown();
    engine::Resources::ResetAssetsDirectory();
  }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(assets.Path() + "/audio/Banks/" + file) << text;
  }
  testsupport::TempDir assets;
  std::optional<testsupport::LogCapture> log;
};

TEST_F(AudioBanks, BrokenAssetsAreNamedAndTheRestStillPlays) {
  EXPECT_TRUE(log->Contains("Broken.json: not valid JSON"));
  EXPECT_TRUE(log->Contains("NoGroups.json: expected an object with a \"groups\" list"));
  EXPECT_TRUE(log->Contains("BadPitch.json: group \"x\": \"pitch\" must be [min, max]"));
  EXPECT_TRUE(log->Contains("\"no_such_clip\" was not found"));
  EXPECT_TRUE(log->Contains("Audio mixer BW_AudioMixer"));  // no mixer asset here: the standard layout
  ASSERT_NE(BWAudioManager::MusicMixerGroup(), nullptr);

  engine::AudioSource* blip = BWAudioManager::Play("blip", "Tiny", false, 0.8f);
  ASSERT_NE(blip, nullptr);
  // 0.5 from the file times the requested 0.8.
  EXPECT_FLOAT_EQ(blip->Volume(), 0.4f);  // the entry's volume multiplies the request
  EXPECT_FLOAT_EQ(blip->Pitch(), 1.0f);

  // An entry with a pitch range varies within it; the clip form always plays at 1.
  float low = 2.0f, high = 0.0f;
  for (int i = 0; i < 50; ++i) {
    engine::AudioSource* wobble = BWAudioManager::Play("wobble", "Tiny");
    ASSERT_NE(wobble, nullptr);
    low = std::min(low, wobble->Pitch());
    high = std::max(high, wobble->Pitch());
    EXPECT_FLOAT_EQ(BWAudioManager::Play(wobble->Clip())->Pitch(), 1.0f);
  }
  EXPECT_GE(low, 0.9f);
  EXPECT_LE(high, 1.1f);
  // Needs at least two different pitches among the 50 plays, so a fixed value inside the range
  // would fail.
  EXPECT_LT(low, high);
}

TEST_F(AudioBanks, MissingBanksAndGroupsLogTheirMessagesAndPlayNothing) {
  // Drops what the launch logged about the broken files, so the counts below start from nothing.
  log->Clear();
  struct Case {
    const char* group;
    const char* bank;
    const char* message;
  };
  const Case cases[] = {
      {"blip", "Missing", "[BWAudioManager] AudioBank Missing does not exists"},
      {"blip", "Broken", "[BWAudioManager] AudioBank Broken does not exists"},
      {"nope", "Tiny", "[BWAudioManager] nope does not exist in Tiny"},
      {"empty", "Tiny", "[BWAudioManager] empty does not exist in Tiny"},
  };
  for (const Case& c : cases) {
    // A bank with no file, a bank that would not parse, an unknown group and a group without clips
    // all end the same way: a null source and one message.
    EXPECT_EQ(BWAudioManager::Play(c.group, c.bank), nullptr) << c.message;
    EXPECT_EQ(log->Count(c.message), 1) << c.message;
  }
  // An entry whose clip is missing plays nothing quietly; as music it is reported.
  EXPECT_EQ(BWAudioManager::Play("ghost", "Tiny"), nullptr);
  BWAudioManager::PlayMusic("ghost", "Tiny", 0.0f);
  EXPECT_TRUE(log->Contains("[BWAudioManager] ghost does not exist in Tiny"));
  // Four from the cases above and one from "ghost" asked for as music. The same group asked for as
  // an effect added none.
  EXPECT_EQ(log->Errors().size(), 5u);

  // A failed bank is filed and not looked for again, even once the file appears.
  Write("Missing.json", R"({"groups": [{"name": "blip", "clips": [{"clip": "coin"}]}]})");
  EXPECT_EQ(BWAudioManager::Play("blip", "Missing"), nullptr);
  // The message comes again on every refused request, although the file is not looked for a second
  // time.
  EXPECT_EQ(log->Count("AudioBank Missing does not exists"), 2);
  // Being filed means that the bank was asked for, not that it loaded.
  EXPECT_TRUE(BWAudioManager::IsBankFiled("Missing"));

  // Unloading forgets it; the next request loads it afresh.
  BWAudioManager::UnloadBank("Missing");
  EXPECT_FALSE(BWAudioManager::IsBankFiled("Missing"));
  EXPECT_NE(BWAudioManager::Play("blip", "Missing"), nullptr);
}

TEST_F(AudioBanks, UnloadingABankFreesItsClipDataUntilTheNextPlay) {
  engine::AudioSource* blip = BWAudioManager::Play("blip", "Tiny");
  ASSERT_NE(blip, nullptr);
  engine::AudioClip* clip = blip->Clip();
  // Unloading stops the source that was playing from the bank and drops the clip's data. The clip
  // object itself stays, so the pointer can still be used below.
  BWAudioManager::UnloadBank("Tiny");
  EXPECT_FALSE(clip->IsLoaded());
  EXPECT_FALSE(blip->IsPlaying());
  // Playing the clip directly loads its data again, without going through the bank.
  ASSERT_NE(BWAudioManager::Play(clip), nullptr);
  EXPECT_TRUE(clip->IsLoaded());
}

// The real device path: SDL_mixer on SDL's dummy driver, a minute of music and
// effects, the intro handing over to the loop, and not one error line.
TEST_F(AudioManager, AMinuteOnTheSdlMixerDummyDriverRunsCleanly) {
  // The driver and the backend are chosen before Relaunch, because they take effect when the new
  // engine opens its audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::SdlMixer);
  testsupport::LogCapture log;
  Relaunch();
  // rfind with position 0 tests only the start of the name, so whatever follows sdl_mixer does not
  // matter.
  EXPECT_EQ(std::string(engine::AudioSystem::Get().Backend().Name()).rfind("sdl_mixer", 0), 0u);

  BWAudioManager::PlayMusic("GarageMusic", "Music", 0.2f);
  // 30 s of frames. A pellet sounds every 20 frames, about 0.33 s, so the 0.05 s repeat interval
  // does not hold any back.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    if (frame % 20 == 0) BWAudioManager::Play("PelletPickup", BWAudioManager::SOUNDS_BANK, false, 1.0f, 0.05f);
    if (frame % 300 == 0) BWAudioManager::Play("coin", BWAudioManager::SOUNDS_BANK);
    engine->Step(1.0f / 60.0f);
  }
  // Into a run: everything stops, the intro plays once, then the loop takes over.
  BWAudioManager::StopAll();
  BWAudioBank* music = BWAudioManager::FindBank("Music");
  ASSERT_NE(music, nullptr);
  // Played as a plain effect, from the clip in the group's first entry, so that it runs once and
  // its end can be seen in IsPlaying.
  engine::AudioSource* intro = BWAudioManager::Play(music->FindGroup("InGameIntro")->clips[0]->clip);
  ASSERT_NE(intro, nullptr);
  int introFrames = 0;
  // The cap of 600 frames, 10 s, lets an intro that does not end fail the length check instead of
  // hanging the test.
  while (intro->IsPlaying() && introFrames < 600) {
    engine->Step(1.0f / 60.0f);
    ++introFrames;
  }
  EXPECT_NEAR(introFrames / 60.0f, 3.2f, 0.05f);
  BWAudioManager::PlayMusic("InGameMusic", "Music", 0.0f);
  // 27 s, which with the 30 s of garage music and the 3.2 s intro comes to about a minute.
  for (int frame = 0; frame < 60 * 27; ++frame) {
    // The frames that get here are multiples of 45, and 45 leaves 1 when divided by 4, so the four
    // turn sounds come in order.
    if (frame % 45 == 0) BWAudioManager::Play("turn" + std::to_string(1 + frame % 4), BWAudioManager::SOUNDS_BANK);
    engine->Step(1.0f / 60.0f);
  }
  EXPECT_TRUE(BWAudioManager::CurrentMusicSource()->IsPlaying());
  BWAudioManager::PauseAll();
  engine->StepFrames(10);
  BWAudioManager::ResumeAll();
  engine->StepFrames(10);
  EXPECT_TRUE(BWAudioManager::CurrentMusicSource()->IsPlaying());
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  engine.reset();  // closes the device while the preference is still SDL
  // The preference outlives the engine, so the silent backend is put back for the tests that
  // follow.
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
}

TEST_F(AudioBanks, UnloadUnusedAudioSparesClipsThatAreStillSounding) {
  BWAudioBank* tiny = BWAudioManager::FindBank("Tiny");
  ASSERT_NE(tiny, nullptr);
  engine::AudioClip* coin = tiny->FindGroup("blip")->clips[0]->clip;
  engine::AudioClip* tick = engine::AudioSystem::Get().LoadClip("scroll_wheel");
  ASSERT_TRUE(coin && tick);
  BWAudioManager::Play(coin);                                    // ends soon
  // The same clip is now on two sources, one that will finish and one that loops. A single source
  // still sounding must be enough to keep the data.
  engine::AudioSource* held = BWAudioManager::Play(coin, true);  // keeps sounding
  BWAudioManager::Play(tick);
  // Long enough for both one-shot sounds to end, leaving the looping one as the only user of any
  // clip.
  Seconds(1.0f);
  ASSERT_TRUE(held->IsPlaying());

  BWAudioManager::UnloadUnusedAudio();
  EXPECT_TRUE(coin->IsLoaded());
  EXPECT_TRUE(held->IsPlaying());
  // Nothing is playing this clip any more, so its data is dropped.
  EXPECT_FALSE(tick->IsLoaded());
}

}  // namespace
