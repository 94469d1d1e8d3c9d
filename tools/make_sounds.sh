#!/usr/bin/env bash
# Rebuilds pawpop's sound effects and background music in res/music/ from nothing but sox synthesis,
# then encodes them to MP3 with lame.  Needs sox and lame.  Deterministic: the same script gives the
# same sounds (sox runs with -R, its repeatable random generator).
# Usage: tools/make_sounds.sh [output dir]   (default: res/music next to this script's repository)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-$ROOT/res/music}"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
RATE=44100

# ---------------------------------------------------------------- helpers

# sx OUT.wav ARGS... : one mono sox synthesis at the game's rate
sx() { local o="$1"; shift; sox -R -q -n -r $RATE -c 1 -b 16 "$o" "$@"; }

# mix OUT.wav IN.wav... : sum inputs (sox -m scales each by 1/n; gain brings them back)
mix() { local o="$1"; shift; sox -R -q -m "$@" "$o"; }

# cat_ OUT.wav IN.wav... : play inputs one after the other
cat_() { local o="$1"; shift; sox -R -q "$@" "$o"; }

# finish NAME IN.wav [peak dB] : normalise, fade the very end, encode res/music/NAME.mp3
finish() {
  local name="$1" in="$2" peak="${3:--1}"
  sox -R -q "$in" "$TMP/$name.norm.wav" gain -n "$peak"
  lame --quiet -m m -b 96 --resample 44.1 "$TMP/$name.norm.wav" "$OUT/$name.mp3"
}

# freq NOTE : frequency of a note name like C5, F#4, Bb3 (A4 = 440)
freq() {
  awk -v n="$1" 'BEGIN {
    split("C C# D D# E F F# G G# A A# B", names, " ");
    letter = substr(n, 1, 1); rest = substr(n, 2); acc = "";
    if (substr(rest, 1, 1) == "#" || substr(rest, 1, 1) == "b") { acc = substr(rest, 1, 1); rest = substr(rest, 2) }
    for (i = 1; i <= 12; i++) if (names[i] == letter) idx = i - 1;
    if (acc == "#") idx++; if (acc == "b") idx--;
    midi = (rest + 1) * 12 + idx;
    printf "%.3f", 440 * 2 ^ ((midi - 69) / 12) }'
}

# tone OUT.wav NOTE SECONDS VOICE : one note; VOICE is bell, pluck, soft or bass
tone() {
  local o="$1" note="$2" d="$3" voice="$4" f
  if [ "$note" = "r" ]; then sx "$o" trim 0 "$d"; return; fi
  f="$(freq "$note")"
  case "$voice" in
    bell)  sx "$o" synth "$d" sine "$f" synth "$d" sine amod "$(awk -v f="$f" 'BEGIN{printf "%.3f", f*2}')" 30 \
             fade l 0.005 "$d" "$(awk -v d="$d" 'BEGIN{printf "%.3f", d*0.9}')" ;;
    pluck) sx "$o" synth "$d" pluck "$f" fade l 0.003 "$d" "$(awk -v d="$d" 'BEGIN{printf "%.3f", d*0.5}')" ;;
    soft)  sx "$o" synth "$d" triangle "$f" fade q 0.02 "$d" "$(awk -v d="$d" 'BEGIN{printf "%.3f", d*0.6}')" ;;
    bass)  sx "$o" synth "$d" sine "$f" synth "$d" triangle mix "$(awk -v f="$f" 'BEGIN{printf "%.3f", f*2}')" \
             fade q 0.01 "$d" "$(awk -v d="$d" 'BEGIN{printf "%.3f", d*0.4}')" ;;
  esac
}

# seq OUT.wav BEAT_SECONDS VOICE "NOTE:BEATS NOTE:BEATS ..." : a melody line
seq_() {
  local o="$1" beat="$2" voice="$3" line="$4" parts=() i=0 tok note beats d
  for tok in $line; do
    note="${tok%%:*}"; beats="${tok##*:}"
    d="$(awk -v b="$beats" -v s="$beat" 'BEGIN{printf "%.4f", b*s}')"
    tone "$TMP/seq_$i.wav" "$note" "$d" "$voice"
    parts+=("$TMP/seq_$i.wav"); i=$((i + 1))
  done
  cat_ "$o" "${parts[@]}"
  rm -f "$TMP"/seq_*.wav
}

# ---------------------------------------------------------------- effects

# a button click: a tiny wooden tick
sx "$TMP/a.wav" synth 0.045 sine 1800 synth 0.045 sine amod 900 80 fade l 0 0.045 0.04
finish click "$TMP/a.wav"

# gold counted on the map: two quick rising coin chimes
tone "$TMP/a.wav" E6 0.09 bell; tone "$TMP/b.wav" B6 0.28 bell
cat_ "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish coin_add "$TMP/c.wav"

# a flying coin: a bright sparkly ding with a shimmer above it
tone "$TMP/a.wav" C7 0.32 bell; sx "$TMP/b.wav" synth 0.32 sine 4186 fade l 0.002 0.32 0.3 vol 0.3
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish coin_colect "$TMP/c.wav"

# lottery prize: a cheerful major arpeggio and a held chord
seq_ "$TMP/a.wav" 0.09 bell "C6:1 E6:1 G6:1 C7:1 E7:1 G7:6"
tone "$TMP/b.wav" C5 1.08 soft; tone "$TMP/c.wav" E5 1.08 soft
mix "$TMP/d.wav" "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav"; finish choujiangwin "$TMP/d.wav"

# lottery lever: a ratchet and a spring
sx "$TMP/a.wav" synth 0.35 square 30 synth 0.35 brownnoise amod 30 100 lowpass 2500 fade l 0 0.35 0.1
sx "$TMP/b.wav" synth 0.35 sine 220:660 fade l 0 0.35 0.2 vol 0.6
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish push "$TMP/c.wav"

# shot touches a wall or the ceiling: a soft tock
sx "$TMP/a.wav" synth 0.07 sine 700:350 fade l 0 0.07 0.065
finish wallhit "$TMP/a.wav" -4

# hammer: a solid knock with a low body
sx "$TMP/a.wav" synth 0.25 sine 160:70 fade l 0 0.25 0.22
sx "$TMP/b.wav" synth 0.06 brownnoise lowpass 1800 fade l 0 0.06 0.05
sox -R -q "$TMP/b.wav" "$TMP/b2.wav" pad 0 0.19
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b2.wav"; finish chuzihit "$TMP/c.wav"

# a bubble changes colour: a magic upward shimmer
sx "$TMP/a.wav" synth 0.35 sine 700:2100 synth 0.35 sine amod 18 60 fade q 0.01 0.35 0.15
finish changecolour "$TMP/a.wav" -2

# ready - go!
tone "$TMP/a.wav" G5 0.18 soft; tone "$TMP/r.wav" r 0.12 soft; tone "$TMP/b.wav" G5 0.18 soft
tone "$TMP/c.wav" r 0.12 soft; tone "$TMP/d.wav" D6 0.5 bell
cat_ "$TMP/e.wav" "$TMP/a.wav" "$TMP/r.wav" "$TMP/b.wav" "$TMP/c.wav" "$TMP/d.wav"; finish ready "$TMP/e.wav"

# level won: a little fanfare over a major chord
seq_ "$TMP/a.wav" 0.13 bell "C6:1 E6:1 G6:1 C7:2 G6:1 C7:8"
seq_ "$TMP/b.wav" 0.13 pluck "C5:3 E5:3 G5:8"
tone "$TMP/c.wav" C4 1.82 soft
mix "$TMP/d.wav" "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav"; finish success "$TMP/d.wav"

# level lost: a sad slide down with a wobble
sx "$TMP/a.wav" synth 1.2 sine 523:262 synth 1.2 sine fmod 5 10 fade q 0.02 1.2 0.5
sx "$TMP/b.wav" synth 1.2 triangle 392:196 fade q 0.02 1.2 0.5 vol 0.5
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish fail "$TMP/c.wav" -2

# praise AMAZING!: three bright rising notes
seq_ "$TMP/a.wav" 0.08 bell "E6:1 G6:1 C7:5"; finish great "$TMP/a.wav"

# praise AWESOME!: a big glissando into a sparkling chord
sx "$TMP/a.wav" synth 0.4 sine 400:1600 fade q 0.02 0.4 0.05
seq_ "$TMP/b.wav" 0.07 bell "C7:1 E7:1 G7:1 C8:8"
cat_ "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish unbeleveble "$TMP/c.wav"

# combo (odd count): four quick rising chimes
seq_ "$TMP/a.wav" 0.06 bell "C6:1 E6:1 G6:1 B6:4"; finish amazing "$TMP/a.wav"

# combo (even count): two chimes
seq_ "$TMP/a.wav" 0.07 bell "G6:1 D7:4"; finish good "$TMP/a.wav"

# water: a splash with a bloop
sx "$TMP/a.wav" synth 0.3 pinknoise bandpass 1200 800 fade l 0.005 0.3 0.28
sx "$TMP/b.wav" synth 0.12 sine 300:900 fade q 0.005 0.12 0.08
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish waterhit "$TMP/c.wav" -3

# stone: a dull thud
sx "$TMP/a.wav" synth 0.2 sine 110:55 fade l 0 0.2 0.18
sx "$TMP/b.wav" synth 0.08 brownnoise lowpass 600 fade l 0 0.08 0.07
sox -R -q "$TMP/b.wav" "$TMP/b2.wav" pad 0 0.12
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b2.wav"; finish stonehit "$TMP/c.wav"

# shot lands on a bubble: a soft bump
sx "$TMP/a.wav" synth 0.09 sine 520:330 fade l 0 0.09 0.085
finish ballhit "$TMP/a.wav" -3

# lightning / row clearer: an electric zap
sx "$TMP/a.wav" synth 0.45 sawtooth 1800:150 synth 0.45 square amod 40 100 fade l 0 0.45 0.3
sx "$TMP/b.wav" synth 0.45 whitenoise vol 0.5 highpass 2000 fade l 0 0.45 0.4 vol 0.5
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish lightning "$TMP/c.wav" -3

# shot fired: a quick whoosh
sx "$TMP/a.wav" synth 0.16 pinknoise bandpass 1500 1200 fade q 0.02 0.16 0.12
sx "$TMP/b.wav" synth 0.16 sine 300:800 fade q 0.01 0.16 0.12 vol 0.5
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish shoot "$TMP/c.wav" -3

# row painted: a swish with a rising shimmer
sx "$TMP/a.wav" synth 0.5 pinknoise bandpass 3000 2000 fade q 0.05 0.5 0.3 vol 0.6
sx "$TMP/b.wav" synth 0.5 sine 500:1700 synth 0.5 sine amod 12 50 fade q 0.02 0.5 0.2
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish linecolour "$TMP/c.wav" -2

# filler adds bubbles: three bubbly pops going up
for i in 1 2 3; do
  sx "$TMP/p$i.wav" synth 0.07 sine "$((300 + i * 150)):$((700 + i * 250))" fade q 0.003 0.07 0.04
  sx "$TMP/g$i.wav" trim 0 0.03
done
cat_ "$TMP/c.wav" "$TMP/p1.wav" "$TMP/g1.wav" "$TMP/p2.wav" "$TMP/g2.wav" "$TMP/p3.wav"; finish addball "$TMP/c.wav" -2

# ordinary burst: a round pop
sx "$TMP/a.wav" synth 0.08 sine 1100:250 fade l 0 0.08 0.07
sx "$TMP/b.wav" synth 0.015 whitenoise vol 0.5 highpass 3000 fade l 0 0.015 0.014 vol 0.4
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish ballblast "$TMP/c.wav" -2

# bomb: a warm boom that rolls away
sx "$TMP/a.wav" synth 0.8 brownnoise lowpass 400 fade l 0.005 0.8 0.75
sx "$TMP/b.wav" synth 0.6 sine 90:35 fade l 0.005 0.6 0.55
mix "$TMP/c.wav" "$TMP/a.wav" "$TMP/b.wav"; finish bomb1 "$TMP/c.wav"

# ---------------------------------------------------------------- background music

# music NAME BEAT "MELODY" "COUNTER" "BASS" : three voices mixed into a seamless loop
music() {
  local name="$1" beat="$2" mel="$3" counter="$4" bass="$5" total
  seq_ "$TMP/m_mel.wav" "$beat" bell "$mel"
  seq_ "$TMP/m_cnt.wav" "$beat" pluck "$counter"
  seq_ "$TMP/m_bass.wav" "$beat" bass "$bass"
  sox -R -q "$TMP/m_cnt.wav" "$TMP/m_cnt2.wav" vol 0.7
  sox -R -q "$TMP/m_bass.wav" "$TMP/m_bass2.wav" vol 0.9
  total="$(soxi -D "$TMP/m_bass.wav")"
  sox -R -q -m "$TMP/m_mel.wav" "$TMP/m_cnt2.wav" "$TMP/m_bass2.wav" "$TMP/m_mix.wav" trim 0 "$total"
  sox -R -q "$TMP/m_mix.wav" "$TMP/m_norm.wav" lowpass 6000 gain -n -3
  lame --quiet -m m -b 128 "$TMP/m_norm.wav" "$OUT/$name.mp3"
}

# Level map: gentle and sunny, 100 bpm, C - Am - F - G twice over, 16 bars.
MAP_MEL="E5:1 G5:1 C6:1.5 B5:0.5 A5:1 G5:1 E5:2 C5:1 E5:1 A5:1.5 G5:0.5 E5:1 C5:1 D5:2
F5:1 A5:1 C6:1.5 A5:0.5 G5:1 F5:1 E5:2 D5:1 E5:1 G5:1 B5:1 D6:2 r:2
E5:1 G5:1 C6:1.5 D6:0.5 E6:1 D6:1 C6:2 A5:1 C6:1 E6:1.5 D6:0.5 C6:1 A5:1 B5:2
A5:1 C6:1 F6:1.5 E6:0.5 D6:1 C6:1 A5:2 G5:1 A5:1 B5:1 D6:1 C6:3 r:1"
MAP_CNT="C5:1 E5:1 G5:1 E5:1 C5:1 E5:1 G5:1 E5:1 A4:1 C5:1 E5:1 C5:1 A4:1 C5:1 E5:1 C5:1
F4:1 A4:1 C5:1 A4:1 F4:1 A4:1 C5:1 A4:1 G4:1 B4:1 D5:1 B4:1 G4:1 B4:1 D5:1 B4:1
C5:1 E5:1 G5:1 E5:1 C5:1 E5:1 G5:1 E5:1 A4:1 C5:1 E5:1 C5:1 A4:1 C5:1 E5:1 C5:1
F4:1 A4:1 C5:1 A4:1 F4:1 A4:1 C5:1 A4:1 G4:1 B4:1 D5:1 B4:1 C5:1 E5:1 G5:1 E5:1"
MAP_BASS="C3:2 G3:2 C3:2 G3:2 A2:2 E3:2 A2:2 E3:2 F2:2 C3:2 F2:2 C3:2 G2:2 D3:2 G2:2 D3:2
C3:2 G3:2 C3:2 G3:2 A2:2 E3:2 A2:2 E3:2 F2:2 C3:2 F2:2 C3:2 G2:2 D3:2 C3:4"
music bg_map 0.6 "$MAP_MEL" "$MAP_CNT" "$MAP_BASS"

# In a level: bouncy and light, 120 bpm, F - G - Em - Am with a turnaround, 16 bars.
GAME_MEL="A5:0.5 C6:0.5 F6:1 E6:0.5 D6:0.5 C6:1 B5:0.5 D6:0.5 G6:1 F6:0.5 E6:0.5 D6:1
G5:0.5 B5:0.5 E6:1 D6:0.5 B5:0.5 G5:1 A5:0.5 C6:0.5 E6:1 D6:0.5 C6:0.5 A5:1
F5:0.5 A5:0.5 C6:0.5 F6:0.5 E6:1 C6:1 G5:0.5 B5:0.5 D6:0.5 G6:0.5 F6:1 D6:1
E5:0.5 G5:0.5 B5:0.5 E6:0.5 D6:1 B5:1 A5:0.5 C6:0.5 E6:0.5 A6:0.5 G6:1 E6:1
A5:0.5 C6:0.5 F6:1 E6:0.5 D6:0.5 C6:1 B5:0.5 D6:0.5 G6:1 F6:0.5 E6:0.5 D6:1
G5:0.5 B5:0.5 E6:1 D6:0.5 B5:0.5 G5:1 A5:0.5 C6:0.5 E6:1 D6:0.5 C6:0.5 A5:1
F5:0.5 A5:0.5 C6:1 D6:0.5 C6:0.5 A5:1 G5:0.5 B5:0.5 D6:1 E6:0.5 D6:0.5 B5:1
C6:1 B5:0.5 A5:0.5 G5:1 E5:1 A5:3 r:1"
GAME_CNT="F4:0.5 A4:0.5 C5:0.5 A4:0.5 F4:0.5 A4:0.5 C5:0.5 A4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5
E4:0.5 G4:0.5 B4:0.5 G4:0.5 E4:0.5 G4:0.5 B4:0.5 G4:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5
F4:0.5 A4:0.5 C5:0.5 A4:0.5 F4:0.5 A4:0.5 C5:0.5 A4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5
E4:0.5 G4:0.5 B4:0.5 G4:0.5 E4:0.5 G4:0.5 B4:0.5 G4:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5
F4:0.5 A4:0.5 C5:0.5 A4:0.5 F4:0.5 A4:0.5 C5:0.5 A4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5
E4:0.5 G4:0.5 B4:0.5 G4:0.5 E4:0.5 G4:0.5 B4:0.5 G4:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5
F4:0.5 A4:0.5 C5:0.5 A4:0.5 F4:0.5 A4:0.5 C5:0.5 A4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5
E4:0.5 G4:0.5 B4:0.5 G4:0.5 E4:0.5 G4:0.5 B4:0.5 G4:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5 A4:2"
GAME_BASS="F2:1 F3:1 F2:1 F3:1 G2:1 G3:1 G2:1 G3:1 E2:1 E3:1 E2:1 E3:1 A2:1 A3:1 A2:1 A3:1
F2:1 F3:1 F2:1 F3:1 G2:1 G3:1 G2:1 G3:1 E2:1 E3:1 E2:1 E3:1 A2:1 A3:1 A2:1 A3:1
F2:1 F3:1 F2:1 F3:1 G2:1 G3:1 G2:1 G3:1 E2:1 E3:1 E2:1 E3:1 A2:1 A3:1 A2:1 A3:1
F2:1 F3:1 F2:1 F3:1 G2:1 G3:1 G2:1 G3:1 E2:1 E3:1 E2:1 E3:1 A2:1 E3:1 A2:2"
music bg_game 0.5 "$GAME_MEL" "$GAME_CNT" "$GAME_BASS"

echo "sounds written to $OUT"
