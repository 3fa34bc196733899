#!/usr/bin/env bash
# The monkey: random taps, drags, named-button taps and keys over every screen of the game,
# from a fresh store, under the address and undefined-behaviour sanitizers. When the game
# quits (through its exit page, which the monkey also finds) it is started again on the same
# store, until the game time runs out. A crash or a sanitizer report fails the run; at the end
# it says which scenes it reached.
#   scripts/monkey.sh [SEED] [SECONDS]   (default seed 1, 120 s of game time)
# Uses the asan build (cmake --preset asan); LASTSHOT_MONKEY_BINARY names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:-1}"
seconds="${2:-120}"
bin="${LASTSHOT_MONKEY_BINARY:-build/asan/app/lastshot}"
if [ ! -x "$bin" ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$(nproc)" --target lastshot
fi
dt=0.05
work="build/monkey/seed-$seed"
rm -rf "$work"
mkdir -p "$work"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One run's script: an event every 0.05 to 0.6 s. Half are taps on a control that is on the
# screen at that moment (tap-button with a random fraction), some of them picked among the
# controls on the way into a mission when one is there, so that runs go through the menus
# into the missions and play them; the rest are taps and drags anywhere, keys, and taps on
# named buttons that a random pick would seldom reach (the exit page's yes, the save offer).
script() { # seed run length
  awk -v seed="$1" -v run="$2" -v len="$3" 'BEGIN {
    srand(seed * 7919 + run);
    split("StoryNext GotoWeaponSel Selectbtn NextPlaybtn BuyButtonAction nextBtn prevBtn " \
          "Next Home Replay Retry MissionObjects/ShowMission ShowStore ShowExitpage ExitPage/Yes " \
          "ExitPage/No SavePopUp/saveAndResume HouseAds/FullScreen/CloseAd CellActivator " \
          "CellCollector Canvas/Fire GotoMenu Resume GotoLevel NextSet PrevSet Back " \
          "ShowSettings ToggleMusic ToggleSound SwitchWeapon Reload Continue", names, " ");
    for (i = 1; i <= 8; i++) names[length(names) + 1] = "Level (" i ")";
    forward = "StoryNext|StoryPannel|GotoWeaponSel|NextPlaybtn|Selectbtn|BuyButtonAction|" \
              "ShowMission|Next|Continue|CloseAd|Resume|Level (1)|Level (2)|Level (3)|Level (4)";
    split("Fire Jump Crouch Reload Zoom Pause Cancel Forward Left Right Back Select?Next?Weapon", keys, " ");
    t = 0.5;
    while (t < len) {
      r = rand();
      if (r < 0.2) {
        printf "%.2f tap-button %.4f\n", t, rand();
      } else if (r < 0.5) {
        printf "%.2f tap-button %.4f %s\n", t, rand(), forward;
      } else if (r < 0.6) {
        printf "%.2f tap %d %d\n", t, int(rand() * 1280), int(rand() * 720);
      } else if (r < 0.68) {
        x = int(rand() * 1280); y = int(rand() * 720);
        printf "%.2f down 5 %d %d\n", t, x, y;
        printf "%.2f move 5 %d %d\n", t + 0.05, int(rand() * 1280), int(rand() * 720);
        printf "%.2f up 5 %d %d\n", t + 0.1, int(rand() * 1280), int(rand() * 720);
        t += 0.1;
      } else if (r < 0.8) {
        printf "%.2f tap-on %s\n", t, names[1 + int(rand() * length(names))];
      } else {
        k = keys[1 + int(rand() * length(keys))]; gsub(/\?/, " ", k);
        printf "%.2f key %s down\n", t, k;
        printf "%.2f key %s up\n", t + 0.05 + rand() * 0.5, k;
      }
      t += 0.05 + rand() * 0.55;
    }
  }'
}

left=$(awk -v s="$seconds" -v dt="$dt" 'BEGIN { printf "%d", s / dt }')
run=0
while [ "$left" -gt 0 ]; do
  run=$((run + 1))
  length=$(awk -v f="$left" -v dt="$dt" 'BEGIN { printf "%d", f * dt + 1 }')
  script "$seed" "$run" "$length" >"$work/run-$run.txt"
  # A crash of the leak checker's own tracer thread at exit (it can happen under heavy load)
  # says nothing about the game: that run is played once more.
  for attempt in 1 2; do
    status=0
    "$bin" --headless --seed "$seed" --fixed-dt "$dt" --frames "$left" --store "$work/store.db" \
      --input "$work/run-$run.txt" --log "$work/game-$run.log" --frame-times "$work/frames-$run.txt" \
      >"$work/out-$run.txt" 2>&1 || status=$?
    [ "$status" -ne 0 ] && grep -q 'LeakSanitizer has encountered a fatal error' "$work/out-$run.txt" || break
  done
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work/out-$run.txt"
    echo "monkey seed $seed: run $run ended with status $status (script $work/run-$run.txt)"
    exit 1
  fi
  played=$(wc -l <"$work/frames-$run.txt")
  [ "$played" -ge 1 ] || played=1
  left=$((left - played))
done
scenes=$(cat "$work"/game-*.log | sed -n 's/^Scene opened: //p' | sort -u | tr '\n' ' ')
errors=$(cat "$work"/game-*.log | grep -c '^Error:' || true)
# The missions are the theme scenes; a run counts once however many it played.
missions=$( (grep -l '^Scene opened: Theme' "$work"/game-*.log || true) | wc -l)
echo "monkey seed $seed: ${seconds} s of game time in $run runs ($missions played a mission);" \
  "$errors error lines; scenes reached: $scenes"
