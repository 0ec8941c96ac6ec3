#!/usr/bin/env bash
# Makes speech.wav from speech.txt: the sentence spoken by flite's kal16 voice, with one second of
# silence before and after, as a plain 16 kHz mono 16-bit PCM WAV (44-byte header).
set -euo pipefail
cd "$(dirname "$0")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
flite -voice kal16 -f speech.txt -o "$work/spoken.wav"

# kal16 already speaks 16 kHz mono 16-bit PCM; refuse anything else rather than convert it.
header=$(od -A n -t x1 -N 44 "$work/spoken.wav" | tr -d ' \n')
format=${header:40:40} # audio format, channels, rate, byte rate, block align, bits, "data"
if [ "$format" != 01000100803e0000007d00000200100064617461 ]; then
  echo "make_speech_fixture: flite did not write 16 kHz mono 16-bit PCM" >&2
  exit 1
fi

second=32000 # bytes of one second of audio
tail -c +45 "$work/spoken.wav" >"$work/speech.pcm"
data=$(($(stat -c %s "$work/speech.pcm") + 2 * second))

le32() { printf '%08x' "$1" | sed -E 's/(..)(..)(..)(..)/\\x\4\\x\3\\x\2\\x\1/'; }
{
  printf "RIFF$(le32 $((data + 36)))WAVE"
  printf "fmt $(le32 16)\x01\x00\x01\x00$(le32 16000)$(le32 $((2 * 16000)))\x02\x00\x10\x00"
  printf "data$(le32 "$data")"
  head -c "$second" /dev/zero
  cat "$work/speech.pcm"
  head -c "$second" /dev/zero
} >speech.wav
