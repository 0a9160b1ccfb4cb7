#!/usr/bin/env bash
# Builds the sound synthesiser on its own, renders every sound to WAV in build/synth/wav/
# and encodes each into content/sounds/NAME.mp3 with Debian's LAME: MP3 is the one
# compressed format that every browser and SDL_mixer on the desktop decode, and LAME's
# header tells the decoders how many samples to trim, so the music loops without a gap.
# The WAVs stay in the build folder, out of the scene (and so out of the served folder).
# The output depends only on the synthesiser's source (fixed noise seeds) and the encoder's
# version, so running it again gives the same files.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v lame >/dev/null || { echo "make-sounds: lame not found (tools/setup.sh installs it)" >&2; exit 1; }
build=build/synth
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S tools/synth -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target escape-synth
rm -rf "$build/wav"
mkdir -p "$build/wav" content/sounds
"$build/escape-synth" --out "$build/wav" >/dev/null
rm -f content/sounds/*.wav
# About 40 kb/s, one channel: the sounds are mono at 22,050 samples a second. An average
# bit rate, not a constant one: at a constant 40 kb/s a frame is too small for LAME's
# header, and without it the decoders would not trim the padding. The music, over two
# minutes of soft tones, goes at 32 kb/s to stay within its 600 KB.
for wav in "$build"/wav/*.wav; do
  name=$(basename "$wav" .wav)
  rate=40
  if [ "$name" = Bg_snd ]; then rate=32; fi
  lame --quiet --abr "$rate" -m m --noreplaygain "$wav" "content/sounds/$name.mp3"
  echo "content/sounds/$name.mp3  $(stat -c %s "content/sounds/$name.mp3") bytes"
done
