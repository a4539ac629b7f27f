#!/usr/bin/env bash
# Playback CPU: instructions per second of audio for playing a FLAC and an MP3 file through the
# app's audio player on the null output, against FFmpeg's own decode of the same files
# ("ffmpeg -i FILE -f null -") in the same run. Both are counted with callgrind. Start-up is
# taken out by measuring a short and a long file and dividing the difference by the difference
# in length.
#
# Usage: [BUILD_DIR=dir] bench/playback/run.sh   (needs valgrind and ffmpeg)
. "$(dirname "$0")/../bench.sh"
driver="$build/bench/playback/playback_driver"
bench_build playback_driver || { echo "cannot build $driver" >&2; exit 1; }
command -v valgrind >/dev/null && command -v ffmpeg >/dev/null || { echo "needs valgrind and ffmpeg" >&2; exit 1; }

work=$(bench_work_folder)
trap 'rm -rf "$work"' EXIT
short=4
long=24

# A tone under pink noise: busier than a pure tone, as music is.
make_file() { # seconds extension codec-options...
  local seconds=$1 ext=$2
  shift 2
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "sine=frequency=440:duration=$seconds:sample_rate=44100" \
    -f lavfi -i "anoisesrc=color=pink:amplitude=0.2:duration=$seconds:sample_rate=44100" \
    -filter_complex "[0][1]amix=inputs=2,pan=stereo|c0=c0|c1=c0" "$@" "$work/tone-$seconds.$ext"
}

# Valgrind 3.19 stops at an instruction (rdtscp) in the start-up code of Highway, which FFmpeg's
# JPEG XL decoder links. Both processes get the same stand-in for it instead: JPEG XL is never
# decoded here, so the stand-in is never called.
cat >"$work/hwy.c" <<'C'
#include <stdlib.h>
static char chosen[64];
void* chosen_target(void) __asm__("_ZN3hwy15GetChosenTargetEv");
void* chosen_target(void) { return chosen; }
long supported_targets(void) __asm__("_ZN3hwy16SupportedTargetsEv");
long supported_targets(void) { return 0; }
void* allocate(size_t n, void* a, void* o) __asm__("_ZN3hwy20AllocateAlignedBytesEmPFPvS0_mES0_");
void* allocate(size_t n, void* a, void* o) { return aligned_alloc(64, (n + 63) / 64 * 64); }
void release(const void* p, void* f, void* o) __asm__("_ZN3hwy16FreeAlignedBytesEPKvPFvPvS2_ES2_");
void release(const void* p, void* f, void* o) { free((void*)p); }
void delete_array(void* p, void* f, void* o, void* d) __asm__("_ZN3hwy14AlignedDeleter18DeleteAlignedArrayEPvPFvS1_S1_ES1_PFvS1_mE");
void delete_array(void* p, void* f, void* o, void* d) { free(p); }
C
echo 'HWY_0 { global: _ZN3hwy*; local: *; };' >"$work/hwy.map"
mkdir -p "$work/lib"
cc -shared -fPIC -O2 -o "$work/lib/libhwy.so.1" "$work/hwy.c" \
  -Wl,--version-script="$work/hwy.map" -Wl,-soname,libhwy.so.1

instructions() { # command...
  local out="$work/callgrind.out"
  if ! TUNEVALE_AUDIO_OUTPUT=null LD_LIBRARY_PATH="$work/lib" \
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    exit 1
  fi
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

printf '%-6s %16s %16s %8s\n' format "player Ir/s" "ffmpeg Ir/s" ratio
for format in flac mp3; do
  case $format in
    flac) options=(-c:a flac) ;;
    mp3) options=(-c:a libmp3lame -b:a 192k) ;;
  esac
  make_file $short $format "${options[@]}"
  make_file $long $format "${options[@]}"
  player_short=$(instructions "$driver" "$work/tone-$short.$format")
  player_long=$(instructions "$driver" "$work/tone-$long.$format")
  ffmpeg_short=$(instructions ffmpeg -nostdin -loglevel error -i "$work/tone-$short.$format" -f null -)
  ffmpeg_long=$(instructions ffmpeg -nostdin -loglevel error -i "$work/tone-$long.$format" -f null -)
  awk -v f=$format -v ps=$player_short -v pl=$player_long -v fs=$ffmpeg_short -v fl=$ffmpeg_long \
    -v d=$((long - short)) 'BEGIN {
      p = (pl - ps) / d; q = (fl - fs) / d
      printf "%-6s %16.0f %16.0f %8.2f\n", f, p, q, p / q
    }'
done
