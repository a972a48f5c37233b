#!/usr/bin/env bash
# The naming check on a scratch tree: a file with wrong names fails with file:line and
# the rule, a file in the house style (the kept design names included) passes.
set -euo pipefail
check="$1"
command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed; skipping"; exit 77; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/play" "$scratch/build"

cat >"$scratch/play/Good.cpp" <<'CPP'
namespace Brindlewick {
enum class EventKind { LevelUp, LEVEL_UP, NONE };
class AudioKeys {
 public:
  static constexpr const char* MUTE_VOLUME = "MuteVolume";
  static constexpr int MaxVoices = 8;
  int OnGameStart = 0;
  void UpdateNotificationReceievedListeners(int listenerCount) { count_ = listenerCount; }

 private:
  int count_ = 0;
  int lastPlayed = 0;
};
}  // namespace Brindlewick
CPP
cat >"$scratch/play/Bad.cpp" <<'CPP'
namespace play {
class sound_bank {
 public:
  void play_clip(int clip_index) { Volume = clip_index; }

 private:
  int Volume = 0;
};
}  // namespace play
CPP

write_database() {
  local file="$1"
  printf '[{"directory": "%s", "file": "%s", "command": "c++ -std=c++20 -c %s -o %s.o"}]\n' \
    "$scratch/build" "$scratch/play/$file" "$scratch/play/$file" "$file" >"$scratch/build/compile_commands.json"
}

write_database Good.cpp
if ! out="$("$check" --root "$scratch" --build "$scratch/build" --jobs 1 2>&1)"; then
  echo "FAIL: the house-style file was refused:"
  echo "$out"
  exit 1
fi

write_database Bad.cpp
status=0
out="$("$check" --root "$scratch" --build "$scratch/build" --jobs 1 2>&1)" || status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "FAIL: expected exit code 1 for wrong names, got $status"; exit 1; }
for expected in \
  "play/Bad.cpp:2:7: readability-identifier-naming: invalid case style for class 'sound_bank'" \
  "play/Bad.cpp:4:8: readability-identifier-naming: invalid case style for method 'play_clip'" \
  "play/Bad.cpp:4:22: readability-identifier-naming: invalid case style for parameter 'clip_index'" \
  "play/Bad.cpp:7:7: readability-identifier-naming: invalid case style for private member 'Volume'"; do
  grep -qF "$expected" <<<"$out" || { echo "FAIL: missing: $expected"; exit 1; }
done
echo "ok"
