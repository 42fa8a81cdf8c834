#!/usr/bin/env bash
# Builds the seed corpus of every harness from the test fixtures and the shipped
# content: text files as they are, trigger and value texts one per file, the first
# sprites and sounds of each archive, and the PCX images and WAV sounds inside them.
# Usage: fuzz/make_corpus.sh OUTDIR   (one folder per harness is made under OUTDIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: make_corpus.sh OUTDIR}
mkdir -p "$out"

# Seeds are named by their content, so a file met twice is kept once.
add() {  # add HARNESS FILE
  local dir="$out/$1" sum
  mkdir -p "$dir"
  sum=$(sha1sum "$2" | cut -c1-16)
  cp "$2" "$dir/$sum"
}
add_text() {  # add_text HARNESS TEXT
  local tmp
  tmp=$(mktemp)
  printf '%s' "$2" >"$tmp"
  add "$1" "$tmp"
  rm -f "$tmp"
}
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
chunk() { dd if="$1" iflag=skip_bytes,count_bytes skip="$2" count="$3" status=none; }  # chunk FILE OFFSET LENGTH

sources=("$root/tests/fixtures" "$root/game" "$root/tests/content")
texts() { find "${sources[@]}" -type f -iname "$1" 2>/dev/null | sort; }

for f in $(texts '*.def') $(texts '*.cfg') $(texts '*.cns') $(texts '*.cmd') $(texts '*.air'); do add deffile "$f"; done
for f in $(texts '*.cfg'); do add config "$f"; done
for f in $(texts '*.def'); do
  if grep -qi '^\[Files\]' "$f"; then add character_def "$f"; fi
  if grep -qi '^\[StageInfo\]\|^\[BGDef\]' "$f"; then add stage "$f"; fi
  if grep -qi '^\[Title Info\]\|^\[Select Info\]' "$f"; then add motif "$f"; fi
  if grep -qi '^\[Characters\]\|^\[ExtraStages\]' "$f"; then add roster "$f"; fi
  if grep -qi '^\[LifeBar\]\|^\[Round\]' "$f"; then add fight_hud "$f"; fi
done
for f in $(texts '*keys*.txt'); do add key_script "$f"; done
for f in $(texts '*.cns'); do add constants "$f"; add states "$f"; add fight "$f"; done
for f in $(texts '*.cmd'); do add commands "$f"; add states "$f"; done
for f in $(texts '*.air'); do add animations "$f"; done

# Expressions: the values of trigger and parameter lines.
tmp=$(mktemp)
for f in $(texts '*.cns') $(texts '*.cmd'); do
  sed -n 's/;.*//; s/\r$//; s/^[^=]*=[ \t]*\(.*[^ \t]\)[ \t]*$/\1/p' "$f" >>"$tmp"
done
sort -u "$tmp" | head -n 3000 | while IFS= read -r line; do add_text expr "$line"; done
rm -f "$tmp"

# Archives: each one cut after its first subfiles (a valid, small archive), and the
# images and sounds of its subfiles.
extract() {  # extract ARCHIVE HEADER_SIZE ARCHIVE_HARNESS PAYLOAD_HARNESS MAX_PAYLOAD
  local file=$1 header=$2 size offset next length n=0 cut=0 tmp
  size=$(stat -c %s "$file")
  offset=512
  tmp=$(mktemp)
  while [ "$offset" -gt 0 ] && [ $((offset + header)) -le "$size" ] && [ $n -lt 40 ]; do
    next=$(u32 "$file" "$offset")
    length=$(u32 "$file" $((offset + 4)))
    if [ "$length" -gt 0 ] && [ "$length" -le "$5" ] && [ $((offset + header + length)) -le "$size" ]; then
      chunk "$file" $((offset + header)) "$length" >"$tmp"
      add "$4" "$tmp"
    fi
    n=$((n + 1))
    # The archive cut after its first three subfiles, or fewer when that keeps it under 64 KB.
    if [ $n -le 3 ] && [ "$next" -gt "$offset" ] && [ "$next" -le 65536 ]; then cut=$next; fi
    if [ "$next" -le "$offset" ] || [ "$next" -ge "$size" ]; then break; fi
    offset=$next
  done
  if [ "$cut" -gt 0 ]; then
    chunk "$file" 0 "$cut" >"$tmp"
    add "$3" "$tmp"
  fi
  rm -f "$tmp"
}
for f in $(find "${sources[@]}" -type f -name '*.sff' 2>/dev/null | sort); do extract "$f" 32 sprite_archive pcx 16384; done
for f in $(find "${sources[@]}" -type f -name '*.snd' 2>/dev/null | sort); do extract "$f" 16 sound_archive wav 8192; done

# Learning opponent data: a header alone, and one node keyed 0 with two commands in
# every situation.
tmp=$(mktemp)
printf 'Vostri60701.exe\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$tmp"
add ai "$tmp"
{
  printf '\0\0\0\0\x0a\0\0\0\x5a\0\0\0\0\0\0\0'  # key 0, thresholds 10 and 90
  for _ in 1 2 3 4; do printf '\2\0\0\0\0\0\0\0\5\0\0\0\0\0\0\0\0\0\0\0\3\0\0\0\1\0'; done
} >>"$tmp"
add ai "$tmp"
rm -f "$tmp"

for d in "$out"/*/; do echo "$(basename "$d"): $(ls "$d" | wc -l) seeds"; done
