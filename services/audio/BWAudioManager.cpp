/*
 * Plays sound effects from a pool of sources and music on two channels that take turns, with clips
 * picked from named banks. The methods share one State, filled by Init and dropped when the
 * manager's object is destroyed; several entry points call Init themselves when no manager is
 * alive. A sound passes from bank lookup through the overlap check to a free source. A new track
 * starts silent on the other channel while a routine fades the old one out. The on/off switches
 * act on mixer volumes, not on the sources.
 */
#include "services/audio/BWAudioManager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/ObservableRegistry.h"
#include "foundation/RoutineHelper.h"
#include "services/audio/AudioAssets.h"

namespace Brindlewick {

namespace {
// Sources made by Init. The pool's vector gets room for twice as many, 32, and GetFreeAudioSource
// adds more when all are busy.
constexpr int ReadyEffectSources = 16;
}  // namespace

// ---------------------------------------------------------------------------------
// state
// ---------------------------------------------------------------------------------

struct BWAudioManager::State {
  // A handle, so Instance() can answer null once the component is gone, even while this state
  // still exists.
  engine::Handle<BWAudioManager> instance;
  engine::AudioMixer* audioMixer = nullptr;
  // Both channels are components of the manager's own object. During a track change one fades out
  // while the other takes over.
  engine::AudioSource* musicChannel1 = nullptr;
  engine::AudioSource* musicChannel2 = nullptr;
  engine::AudioMixerGroup* musicMixerGroup = nullptr;
  engine::AudioMixerGroup* soundEffectsMixerGroup = nullptr;
  // The startVolume in these two is the level ResumeMusic fades back to. It is kept apart from the
  // source's own volume, which may be partway through a fade or at 0 after a pause.
  PausedAudio musicPaused1;
  PausedAudio musicPaused2;
  std::unique_ptr<ObservablePrefBool> musicEnabled;
  std::unique_ptr<ObservablePrefBool> soundEnabled;
  engine::AudioSource* currentMusicSource = nullptr;
  // Refers to the ChangeTrack routine while a change runs and is empty otherwise, so that
  // PlayMusic can stop an unfinished change.
  engine::RoutineHandle musicFadeRoutine;
  // A sound-effect source is in this list or in pausedSources, not in both: PauseSounds moves it
  // out, and ResumeSounds or StopSounds moves it back.
  std::vector<engine::AudioSource*> audioSources;
  std::vector<PausedAudio> pausedSources;
  // When each clip last started, in the order first played; room for every clip of the
  // game from the start, so a clip's first sound mid-run allocates nothing.
  struct ClipPlayTime {
    const engine::AudioClip* clip;
    double time;
  };
  std::vector<ClipPlayTime> clipLastPlayTimes = [] {
    std::vector<ClipPlayTime> times;
    times.reserve(128);
    return times;
  }();
  // The pointer returned is good until the vector grows, so callers use it at once and do not keep
  // it.
  ClipPlayTime* FindPlayTime(const engine::AudioClip* clip) {
    for (ClipPlayTime& entry : clipLastPlayTimes)
      if (entry.clip == clip) return &entry;
    return nullptr;
  }
  std::map<std::string, std::unique_ptr<BWAudioBank>, std::less<>> audioBanks;
};

BWAudioManager::State& BWAudioManager::S() {
  // Creates an empty state on demand, so one can exist before Init has run, with its mixer and
  // source pointers still null.
  auto& slot = StateSlot();
  if (!slot) slot = std::make_unique<State>();
  return *slot;
}

// The manager's state lives as long as its object: the engine tearing the object
// down (quit, or the end of a test) clears it, and the next Init starts afresh.
std::unique_ptr<BWAudioManager::State>& BWAudioManager::StateSlot() {
  static std::unique_ptr<State> state;
  return state;
}

// Reads the slot directly instead of through S(), so that merely asking for the manager does not
// create a state.
BWAudioManager* BWAudioManager::Instance() { return StateSlot() ? StateSlot()->instance.Get() : nullptr; }

// ---------------------------------------------------------------------------------
// start-up
// ---------------------------------------------------------------------------------

void BWAudioManager::Init() {
  if (Instance()) return;
  StateSlot().reset();  // whatever a torn-down manager left behind
  State& s = S();
  BWPlayerPrefs::Init();

  engine::SceneObject& object = engine::SceneObject::Create("BWAudioManager");
  BWAudioManager& manager = object.AddComponent<BWAudioManager>();
  // Filed before the rest of the set-up: from here on Instance() is not null, so LoadAllBanks,
  // which calls Init when there is no manager, does not start a second one.
  s.instance = engine::Handle<BWAudioManager>(&manager);
  engine::SceneObject::DontDestroyOnLoad(object);
  BWLog::Log("BWAudioManager created", "green");

  s.audioMixer = &LoadAudioMixer("BW_AudioMixer");
  auto music = s.audioMixer->FindMatchingGroups("Music");
  auto effects = s.audioMixer->FindMatchingGroups("SoundEffects");
  // The mixer asset may lack either group; its pointer is then null and is handed to the sources
  // as such.
  s.musicMixerGroup = music.empty() ? nullptr : music.front();
  s.soundEffectsMixerGroup = effects.empty() ? nullptr : effects.front();

  s.musicChannel1 = &object.AddComponent<engine::AudioSource>();
  s.musicChannel2 = &object.AddComponent<engine::AudioSource>();
  s.musicChannel1->SetOutputAudioMixerGroup(s.musicMixerGroup);
  s.musicChannel2->SetOutputAudioMixerGroup(s.musicMixerGroup);
  // PlayMusic puts a new track on the channel that is not current, so the first track of the game
  // plays on channel 2.
  s.currentMusicSource = s.musicChannel1;
  // Gives both channels a resume level before a track has been played on them, so ResumeMusic has
  // a value to fade to.
  s.musicPaused1 = {s.musicChannel1, s.musicChannel1->Volume()};
  s.musicPaused2 = {s.musicChannel2, s.musicChannel2->Volume()};
  // Sound-effect sources ready before the first run: eating a frightened car over a
  // street of pellets plays a dozen sounds at once, and a new source mid-run allocates.
  s.audioSources.reserve(ReadyEffectSources * 2);
  for (int i = 0; i < ReadyEffectSources; ++i) {
    engine::AudioSource& source =
        engine::SceneObject::Create("Sound Effect", &object).AddComponent<engine::AudioSource>();
    source.SetOutputAudioMixerGroup(s.soundEffectsMixerGroup);
    s.audioSources.push_back(&source);
  }

  s.musicEnabled = std::make_unique<ObservablePrefBool>(MUSIC_SAVE_KEY, true);
  s.soundEnabled = std::make_unique<ObservablePrefBool>(SOUNDEFFECTS_SAVE_KEY, true);
  // From here a change of either switch is passed on to the mixer. The values the switches begin
  // with are applied later, by Start.
  s.musicEnabled->AddObserver(ValueChangedEvent(&BWAudioManager::OnMusicEnabledChanged));
  s.soundEnabled->AddObserver(ValueChangedEvent(&BWAudioManager::OnSoundEffectEnabledChanged));

  // Screens bind their toggles to "BWAudioManager.MusicEnabled" and friends.
  ObservableRegistry::Register<BWAudioManager>("BWAudioManager", "Brindlewick.BWAudioManager")
      .Property("MusicEnabled", [](BWAudioManager&) -> ObservablePrefBool& { return MusicEnabled(); })
      .Property("SoundEffectsEnabled", [](BWAudioManager&) -> ObservablePrefBool& { return SoundEffectsEnabled(); });

  // Open the device now rather than on the first sound of the game, on a worker: a slow
  // sound device must not hold up the first frame.
  engine::AudioSystem::Get().OpenBackendAhead();
  LoadAllBanks();
}

void BWAudioManager::Start() {
  // Brings the mixer in line with the switches' first values, since the observers set in Init
  // react to changes.
  OnSoundEffectEnabledChanged();
  OnMusicEnabledChanged();
}

void BWAudioManager::OnDestroy() {
  // The comparison keeps an object that is no longer the current manager from wiping the state of
  // the one that is.
  if (Instance() == this) StateSlot().reset();
}

// ---------------------------------------------------------------------------------
// banks
// ---------------------------------------------------------------------------------

void BWAudioManager::LoadAllBanks() {
  if (!Instance()) Init();
  // Sorted by path, so a later file of the same name replaces an earlier one the same
  // way on every machine.
  for (const std::string& path : engine::Resources::List(BWAudioBank::BanksDirectory(), ".json")) {
    // The key is the file name without folder and extension: "audio/Banks/ui.json" is filed as
    // "ui".
    const std::string name = std::filesystem::path(path).stem().string();
    std::optional<std::string> text = engine::Resources::ReadText(path);
    // Assigning destroys a bank already filed under this name, so bank or entry pointers taken
    // from it before a reload must not be used afterwards.
    S().audioBanks[name] = text ? BWAudioBank::FromJson(*text, path) : nullptr;
  }
}

void BWAudioManager::UnloadBank(const std::string& bankName) {
  State& s = S();
  auto it = s.audioBanks.find(bankName);
  if (it == s.audioBanks.end()) return;
  // Clip data is released while the bank still exists, because its entries hold the pointers
  // needed to do so. A bank that failed to load is null and has nothing to release. With the entry
  // erased, the next ResolveBank tries the file again.
  if (it->second) it->second->UnloadBank();
  s.audioBanks.erase(it);
}

BWAudioBank* BWAudioManager::ResolveBank(const std::string& bankName) {
  State& s = S();
  auto it = s.audioBanks.find(bankName);
  // A bank that failed is filed as null and not looked for again.
  if (it == s.audioBanks.end()) it = s.audioBanks.emplace(bankName, BWAudioBank::LoadBank(bankName)).first;
  return it->second.get();
}

// Never loads, unlike ResolveBank. Null means either that the bank is not filed or that it is
// filed as failed; IsBankFiled tells the two apart.
BWAudioBank* BWAudioManager::FindBank(const std::string& name) {
  auto it = S().audioBanks.find(name);
  return it == S().audioBanks.end() ? nullptr : it->second.get();
}

bool BWAudioManager::IsBankFiled(const std::string& name) { return S().audioBanks.count(name) > 0; }

// ---------------------------------------------------------------------------------
// switches
// ---------------------------------------------------------------------------------

ObservablePrefBool& BWAudioManager::MusicEnabled() {
  // The switch object is created by Init, so the manager has to exist before a reference to it can
  // be returned.
  if (!Instance()) Init();
  return *S().musicEnabled;
}

ObservablePrefBool& BWAudioManager::SoundEffectsEnabled() {
  if (!Instance()) Init();
  return *S().soundEnabled;
}

void BWAudioManager::OnMusicEnabledChanged() {
  State& s = S();
  // S() may just have created an empty state, in which there is neither a mixer nor a switch yet.
  if (!s.audioMixer || !s.musicEnabled) return;
  // The channels keep running while muted, so a track switched back on is heard from where it has
  // got to, not from its start.
  s.audioMixer->SetFloat("Music Volume", s.musicEnabled->Value() ? PLAYING_VOLUME : MUTE_VOLUME);
}

void BWAudioManager::OnSoundEffectEnabledChanged() {
  State& s = S();
  if (!s.audioMixer || !s.soundEnabled) return;
  s.audioMixer->SetFloat("Sound Effects Volume", s.soundEnabled->Value() ? PLAYING_VOLUME : MUTE_VOLUME);
}

// ---------------------------------------------------------------------------------
// sound effects
// ---------------------------------------------------------------------------------

bool BWAudioManager::CanPlayClip(engine::AudioClip* clip, float minOverlapTime) {
  if (!clip) return false;
  const State::ClipPlayTime* last = S().FindPlayTime(clip);
  // Refused while less than minOverlapTime has passed since the clip last started. With a start at
  // 10.0 and a limit of 0.1, a request at 10.05 gives 9.95, below 10.0, and is refused; one at
  // 10.2 gives 10.1 and passes. A clip with no recorded start passes.
  return !last || !(engine::Time::RealtimeSinceStartup() - minOverlapTime < last->time);
}

// More than a question: a yes also records the present moment as the clip's last start. Call it
// only when the sound is about to be played; CanPlayClip asks without recording.
bool BWAudioManager::WillPlayClip(engine::AudioClip* clip, float minOverlapTime) {
  if (!CanPlayClip(clip, minOverlapTime)) return false;
  State& s = S();
  // A known clip has its time overwritten in place and a new one is appended, so the list holds
  // one entry per clip.
  if (State::ClipPlayTime* last = s.FindPlayTime(clip)) last->time = engine::Time::RealtimeSinceStartup();
  else s.clipLastPlayTimes.push_back({clip, engine::Time::RealtimeSinceStartup()});
  return true;
}

engine::AudioSource* BWAudioManager::GetFreeAudioSource() {
  if (!Instance()) Init();
  State& s = S();
  // The first source without a clip, or whose clip is no longer playing, is reused. Paused sources
  // are not met here because PauseSounds takes them out of the pool.
  for (engine::AudioSource* source : s.audioSources)
    if (!source->Clip() || !source->IsPlaying()) return source;
  // All sources are busy, so the pool grows by one. The new source stays in it and serves later
  // sounds too.
  engine::SceneObject& object = engine::SceneObject::Create("Sound Effect", &Instance()->GetSceneObject());
  engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
  source.SetOutputAudioMixerGroup(s.soundEffectsMixerGroup);
  s.audioSources.push_back(&source);
  return &source;
}

engine::AudioSource* BWAudioManager::Play(engine::AudioClip* clip, bool loop, float volume, float minDoubleUpTime,
                                          engine::Vector3 position) {
  return PlayAtPitch(clip, loop, volume, minDoubleUpTime, position, 1.0f);
}

engine::AudioSource* BWAudioManager::PlayAtPitch(engine::AudioClip* clip, bool loop, float volume,
                                                 float minDoubleUpTime, engine::Vector3 position, float pitch) {
  // Comes before the source is chosen, so a refused sound neither takes nor creates one. A null
  // clip ends here as well, such as that of a bank entry whose clip was not found.
  if (!WillPlayClip(clip, minDoubleUpTime)) return nullptr;
  engine::AudioSource* source = GetFreeAudioSource();
  // A fade begun for the source's previous sound (a stop or resume fade that outlived
  // a short clip) must not take over the new one's volume or stop it.
  BWAudioExtensions::StopFade(*source);
  // Every property is set anew, because a pooled source still carries the volume, loop, position
  // and pitch of its last sound.
  source->SetClip(clip);
  source->SetVolume(volume);
  source->SetLoop(loop);
  source->GetTransform().SetPosition(position);
  source->SetPitch(pitch);
  source->Play();
  return source;
}

engine::AudioSource* BWAudioManager::Play(const std::string& clipName, const std::string& bankName, bool loop,
                                          float volume, float minDoubleUpTime, engine::Vector3 position) {
  if (!Instance()) Init();
  BWAudioBank* bank = ResolveBank(bankName);
  if (!bank) {
    BWLog::LogError("AudioBank " + bankName + " does not exists");
    return nullptr;
  }
  // Here clipName is the name of a group in the bank, and the entry that sounds is drawn from that
  // group at random.
  BWAudioBank::AudioGroupClip* entry = bank->GetRandomClip(clipName);
  if (!entry) {
    BWLog::LogError(clipName + " does not exist in " + bankName);
    return nullptr;
  }
  // The clip and its pitch come from the cosmetic stream: playing a sound, or adding one
  // to a bank, never changes the game a seed produces.
  const float pitch = entry->minPitch == entry->maxPitch
                          ? entry->minPitch
                          : engine::Random::Cosmetic().Range(entry->minPitch, entry->maxPitch);
  // The two volumes multiply: 0.5 asked for and 0.8 in the entry play at 0.4.
  return PlayAtPitch(entry->clip, loop, volume * entry->volume, minDoubleUpTime, position, pitch);
}

engine::Routine BWAudioManager::PlayAfter(engine::AudioClip* clip, float delay, bool loop, float volume,
                                          float minDoubleUpTime, engine::Vector3 position) {
  co_await engine::WaitSeconds{delay};
  // The overlap check happens here, when the delay is over, so delayed sounds are compared by when
  // they really start. The clip pointer is held across the wait and has to stay valid until then.
  Play(clip, loop, volume, minDoubleUpTime, position);
}

void BWAudioManager::PlayDelayed(engine::AudioClip* clip, float delay, bool loop, float volume, float minDoubleUpTime,
                                 engine::Vector3 position) {
  if (!Instance()) Init();
  RoutineHelper::StartRoutine(PlayAfter(clip, delay, loop, volume, minDoubleUpTime, position));
}

// ---------------------------------------------------------------------------------
// music
// ---------------------------------------------------------------------------------

void BWAudioManager::PlayMusic(engine::AudioClip* music, float fadeTime, float volume, bool loop, FadeTypes fadeType) {
  if (!Instance()) Init();
  State& s = S();
  engine::AudioSource* current = s.currentMusicSource;
  // The track asked for is already playing, so the channels stay as they are and its volume moves
  // to the new level. The loop and fadeType arguments have no effect in this case.
  if (music == current->Clip() && current->IsPlaying()) {
    // the new level is also the one a pause and resume come back to
    (current == s.musicChannel1 ? s.musicPaused1 : s.musicPaused2).startVolume = volume;
    BWAudioExtensions::FadeTo(*current, volume, fadeTime, AfterFadeAction::Nothing);
    return;
  }
  if (s.musicFadeRoutine) {
    // Stopping an unfinished change skips its closing steps. The channel it was fading in is now
    // current and becomes `previous`, and the one it was fading out is reused as `next`.
    engine::Routines::Stop(s.musicFadeRoutine);
    s.musicFadeRoutine = {};
  }
  engine::AudioSource* previous = current;
  // The channels swap roles with each change: a track on channel 1 is followed by one on channel
  // 2, and the one after that returns to channel 1.
  engine::AudioSource* next = current == s.musicChannel1 ? s.musicChannel2 : s.musicChannel1;
  // A fade-out left on this channel by an earlier change belongs to its old track; let
  // it run on and it would stop the new one.
  BWAudioExtensions::StopFade(*next);
  next->SetClip(music);
  // Begins silent so that a fade can raise it. The level to resume at is therefore stored from
  // `volume` below, not read back from the source.
  next->SetVolume(0.0f);
  next->SetLoop(loop);
  next->SetPitch(1.0f);
  next->Play();
  // Switched before the change has finished, so a PlayMusic call made meanwhile compares its clip
  // with the incoming track, not the outgoing one.
  s.currentMusicSource = next;
  (next == s.musicChannel1 ? s.musicPaused1 : s.musicPaused2).startVolume = volume;
  if (next == s.musicChannel1) BWAudioExtensions::FadeTo(*s.musicChannel1, volume, fadeTime, AfterFadeAction::Nothing);
  engine::RoutineHandle handle = RoutineHelper::StartRoutine(ChangeTrack(previous, next, fadeTime, volume, fadeType));
  // A change without fades ends inside its first step and has already cleared the field.
  s.musicFadeRoutine = engine::Routines::IsRunning(handle) ? handle : engine::RoutineHandle{};
}

void BWAudioManager::PlayMusic(const std::string& musicName, const std::string& bankName, float fadeTime, float volume,
                               bool loop, FadeTypes fadeType) {
  if (!Instance()) Init();
  BWAudioBank* bank = ResolveBank(bankName);
  if (!bank) {
    BWLog::LogError("AudioBank " + bankName + " does not exists");
    return;
  }
  BWAudioBank::AudioGroupClip* entry = bank->GetRandomClip(musicName);
  // An entry whose clip was not found is refused here, so the present track plays on instead of
  // giving way to silence.
  if (!entry || !entry->clip) {
    BWLog::LogError(musicName + " does not exist in " + bankName);
    return;
  }
  PlayMusic(entry->clip, fadeTime, volume * entry->volume, loop, fadeType);
}

engine::Routine BWAudioManager::ChangeTrack(engine::AudioSource* previous, engine::AudioSource* next, float fadeTime,
                                            float volume, FadeTypes fadeType) {
  switch (fadeType) {
    case FadeTypes::FadeOutFadeIn:
      // With a fadeTime of 2, the old track falls to 0 and stops within the first second, and the
      // new one rises during the next. PlayMusic has already started the new track, so it runs
      // silently through the first half.
      BWAudioExtensions::FadeTo(*previous, 0.0f, fadeTime / 2, AfterFadeAction::Stop);
      co_await RoutineHelper::WaitForRealSeconds(fadeTime / 2);
      BWAudioExtensions::FadeTo(*next, volume, fadeTime / 2, AfterFadeAction::Nothing);
      co_await RoutineHelper::WaitForRealSeconds(fadeTime / 2);
      break;
    case FadeTypes::CrossFade:
      // Both fades span the whole time together, so a fadeTime of 2 takes 2 seconds here as well,
      // with the two tracks overlapping.
      BWAudioExtensions::FadeTo(*previous, 0.0f, fadeTime, AfterFadeAction::Stop);
      BWAudioExtensions::FadeTo(*next, volume, fadeTime, AfterFadeAction::Nothing);
      co_await RoutineHelper::WaitForRealSeconds(fadeTime);
      break;
  }
  // Sets the end state outright, so the result does not depend on whether the fades took their
  // last step before the wait ended.
  previous->SetVolume(0.0f);
  previous->Stop();
  previous->SetClip(nullptr);
  next->SetVolume(volume);
  // Tells the next PlayMusic that there is no change left to stop.
  S().musicFadeRoutine = {};
}

// ---------------------------------------------------------------------------------
// pause, resume, stop
// ---------------------------------------------------------------------------------

void BWAudioManager::PauseAll(float fadeTime) {
  PauseMusic(fadeTime);
  PauseSounds(fadeTime);
}

void BWAudioManager::ResumeAll(float fadeTime) {
  ResumeMusic(fadeTime);
  ResumeSounds(fadeTime);
}

void BWAudioManager::StopAll(float fadeTime) {
  StopMusic(fadeTime);
  StopSounds(fadeTime);
}

void BWAudioManager::PauseMusic(float fadeTime) {
  if (!Instance()) Init();
  // Both channels are faded, since either may be sounding in the middle of a track change.
  BWAudioExtensions::FadeTo(*S().musicChannel1, 0.0f, fadeTime, AfterFadeAction::Pause);
  BWAudioExtensions::FadeTo(*S().musicChannel2, 0.0f, fadeTime, AfterFadeAction::Pause);
}

void BWAudioManager::ResumeMusic(float fadeTime) {
  if (!Instance()) Init();
  for (const PausedAudio* paused : {&S().musicPaused1, &S().musicPaused2}) {
    // The source is set running before the fade, which climbs from the volume it has now, 0 after
    // a completed pause, to the stored level.
    paused->audioSource->UnPause();
    BWAudioExtensions::FadeTo(*paused->audioSource, paused->startVolume, fadeTime, AfterFadeAction::Nothing);
  }
}

void BWAudioManager::StopMusic(float fadeTime) {
  if (!Instance()) Init();
  // The current channel and the resume levels are left as they are. Once the fade has ended,
  // asking PlayMusic for the same clip finds it not playing and starts it on the other channel.
  BWAudioExtensions::FadeTo(*S().musicChannel1, 0.0f, fadeTime, AfterFadeAction::Stop);
  BWAudioExtensions::FadeTo(*S().musicChannel2, 0.0f, fadeTime, AfterFadeAction::Stop);
}

void BWAudioManager::PauseSounds(float /*fadeTime*/) {
  State& s = S();
  for (engine::AudioSource* source : s.audioSources) {
    // Idle sources stay in the pool. A second pause picks up just the sounds begun since the
    // first, because the sources paused earlier are no longer in this list.
    if (!source->Clip() || !source->IsPlaying()) continue;
    // Volume is noted now, as the level ResumeSounds fades to.
    s.pausedSources.push_back({source, source->Volume()});
    source->Pause();
  }
  // Out of the pool while paused, so a new sound never takes over a paused one.
  for (const PausedAudio& paused : s.pausedSources)
    s.audioSources.erase(std::remove(s.audioSources.begin(), s.audioSources.end(), paused.audioSource),
                         s.audioSources.end());
}

void BWAudioManager::ResumeSounds(float fadeTime) {
  State& s = S();
  for (const PausedAudio& paused : s.pausedSources) {
    paused.audioSource->UnPause();
    BWAudioExtensions::FadeTo(*paused.audioSource, paused.startVolume, fadeTime, AfterFadeAction::Nothing);
    // Back in the pool, the source can be reused once its sound has ended.
    s.audioSources.push_back(paused.audioSource);
  }
  s.pausedSources.clear();
}

void BWAudioManager::StopSounds(float fadeTime) {
  State& s = S();
  // Paused sources rejoin the pool first, so that the loop below stops them along with the rest.
  for (const PausedAudio& paused : s.pausedSources) s.audioSources.push_back(paused.audioSource);
  s.pausedSources.clear();
  // The fade leaves the volume at 0, which does no harm to later sounds because PlayAtPitch sets
  // it again.
  for (engine::AudioSource* source : s.audioSources)
    BWAudioExtensions::FadeTo(*source, 0.0f, fadeTime, AfterFadeAction::Stop);
}

void BWAudioManager::UnloadUnusedAudio() {
  State& s = S();
  // A clip one idle source held may be sounding on another source (or be the paused
  // music): unloading it would cut that sound off, so it stays.
  auto inUse = [&](const engine::AudioClip* clip) {
    auto sounding = [clip](const engine::AudioSource* other) {
      // Whatever is not Stopped counts as in use, so a paused source keeps its clip's data loaded.
      return other && other->Clip() == clip && other->GetState() != engine::AudioSource::State::Stopped;
    };
    if (sounding(s.musicChannel1) || sounding(s.musicChannel2)) return true;
    for (const PausedAudio& paused : s.pausedSources)
      if (sounding(paused.audioSource)) return true;
    for (const engine::AudioSource* other : s.audioSources)
      if (sounding(other)) return true;
    return false;
  };
  // Clips to unload are taken from idle pool sources alone. The music channels and paused sources
  // can protect a clip but do not put one forward.
  for (engine::AudioSource* source : s.audioSources)
    if (source->Clip() && !source->IsPlaying() && !inUse(source->Clip()))
      engine::AudioSystem::Get().UnloadClip(*source->Clip());
}

// ---------------------------------------------------------------------------------
// state access
// ---------------------------------------------------------------------------------

engine::AudioMixer* BWAudioManager::AudioMixer() { return S().audioMixer; }
engine::AudioMixerGroup* BWAudioManager::MusicMixerGroup() { return S().musicMixerGroup; }
engine::AudioMixerGroup* BWAudioManager::SoundEffectsMixerGroup() { return S().soundEffectsMixerGroup; }
// This and the other pointer getters give null before Init has run, because S() then makes an
// empty state.
engine::AudioSource* BWAudioManager::MusicChannel1() { return S().musicChannel1; }
engine::AudioSource* BWAudioManager::MusicChannel2() { return S().musicChannel2; }
engine::AudioSource* BWAudioManager::CurrentMusicSource() { return S().currentMusicSource; }
// Refers into the shared state, so the reference ends with the manager's object and must not be
// kept beyond it.
const PausedAudio& BWAudioManager::MusicPaused1() { return S().musicPaused1; }
const PausedAudio& BWAudioManager::MusicPaused2() { return S().musicPaused2; }
// Asks the routine system whether the change is still running, not merely whether a handle is
// stored.
bool BWAudioManager::IsChangingTrack() { return engine::Routines::IsRunning(S().musicFadeRoutine); }
// The live list, not a copy: pausing, resuming or playing a sound can change it, so do not hold
// iterators across such calls.
const std::vector<engine::AudioSource*>& BWAudioManager::AudioSources() { return S().audioSources; }
const std::vector<PausedAudio>& BWAudioManager::PausedSources() { return S().pausedSources; }

}  // namespace Brindlewick
