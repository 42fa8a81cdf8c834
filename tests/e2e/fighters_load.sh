#!/usr/bin/env bash
# The shipped fighters load whole and consistent: every pairing of Kestra and Gorran (each
# against itself too) plays its intro and the first seconds of a round on both stages without
# a single message; every frame of their animation files shows a sprite their archive holds;
# every animation and state their files (and the common states) name exists; both portraits,
# six palettes of 768 bytes and the sounds their states play are there.
set -uo pipefail
# shellcheck source=../fixtures/fighters/fighters.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/fixtures/fighters/fighters.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
chars=(kestra gorran)

for p1 in "${chars[@]}"; do
  for p2 in "${chars[@]}"; do
    for stage in harbour temple; do
      fight "load_${p1}_${p2}_$stage" "$p1" "$p2" "$stage" 400
      reaches "load_${p1}_${p2}_$stage" 1 5900 190 0
      reaches "load_${p1}_${p2}_$stage" 2 5900 190 0
    done
  done
done

for c in "${chars[@]}"; do
  dir="$work/game/chars/$c"
  "$build/sffpack" --list "$dir/$c.sff" > "$work/$c.sprites" || fail "$c: sffpack cannot list $c.sff"
  "$build/sndpack" --list "$dir/$c.snd" > "$work/$c.sounds" || fail "$c: sndpack cannot list $c.snd"
  # "group number" of every sprite, and of every sound.
  awk 'NR > 2 { print $2, $3 }' "$work/$c.sprites" | sort -u > "$work/$c.have"
  awk 'NR > 2 { print $2, $3 }' "$work/$c.sounds" | sort -u > "$work/$c.have_snd"
  # Frame lines of the animation file: "group, number, x, y, time".
  sed 's/;.*//' "$dir/$c.air" | awk -F, 'NF >= 5 && $1 ~ /^ *-?[0-9]+ *$/ { print $1 + 0, $2 + 0 }' | sort -u > "$work/$c.shown"
  missing=$(comm -23 "$work/$c.shown" "$work/$c.have")
  [ -z "$missing" ] || fail "$c: frames show sprites the archive does not hold: $(echo "$missing" | head -3 | tr '\n' ';')"
  grep -qx "9000 0" "$work/$c.have" || fail "$c: no small portrait (9000,0)"
  grep -qx "9000 1" "$work/$c.have" || fail "$c: no big portrait (9000,1)"

  # Actions: those the common states play, and those the character's states name.
  grep -io '^\[begin action *-\?[0-9]*' "$dir/$c.air" | grep -o -- '-\?[0-9]*$' | sort -u > "$work/$c.actions"
  {
    echo "0 5 6 10 11 12 20 21 40 41 42 43 44 47 100 105 120 121 122 130 131 132 140 141 142 150 151 152"
    echo "170 175 180 190 191 5000 5001 5002 5010 5011 5012 5020 5021 5022 5030 5050 5070 5100 5110 5120"
    # anim = N in Statedef headers, value = N of ChangeAnim (the next value line after it).
    sed 's/;.*//' "$dir/$c.cns" "$dir/$c.cmd" | awk '
      tolower($0) ~ /^ *anim *=/ { sub(/.*= */, ""); print }
      tolower($0) ~ /^ *type *= *changeanim/ { want = 1; next }
      want && tolower($0) ~ /^ *value *=/ { sub(/.*= */, ""); print; want = 0 }
      /^\[/ { want = 0 }'
  } | tr ' ' '\n' | grep -E '^-?[0-9]+$' | sort -u > "$work/$c.named"
  missing=$(comm -23 "$work/$c.named" "$work/$c.actions")
  [ -z "$missing" ] || fail "$c: animations named but not in $c.air: $(echo "$missing" | tr '\n' ' ')"

  # States: every ChangeState, SelfState, p1stateno and p2stateno target is a Statedef of the
  # character's files or of the common states.
  sed 's/;.*//' "$dir/$c.cns" "$dir/$c.cmd" "$work/game/data/common.cns" |
    grep -io '^\[statedef *-\?[0-9]*' | grep -o -- '-\?[0-9]*$' | sort -u > "$work/$c.states"
  sed 's/;.*//' "$dir/$c.cns" "$dir/$c.cmd" | awk '
    tolower($0) ~ /^ *type *= *(changestate|selfstate)/ { want = 1; next }
    want && tolower($0) ~ /^ *value *=/ { sub(/.*= */, ""); print; want = 0 }
    tolower($0) ~ /^ *p[12]stateno *=/ { sub(/.*= */, ""); print }
    /^\[/ { want = 0 }' | grep -E '^-?[0-9]+ *$' | tr -d ' ' | sort -u > "$work/$c.targets"
  missing=$(comm -23 "$work/$c.targets" "$work/$c.states")
  [ -z "$missing" ] || fail "$c: states entered but never defined: $(echo "$missing" | tr '\n' ' ')"

  # Sounds of the character's own archive (PlaySnd without the F of the common sounds).
  sed 's/;.*//' "$dir/$c.cns" | awk '
    tolower($0) ~ /^ *type *= *playsnd/ { want = 1; next }
    want && tolower($0) ~ /^ *value *=/ { sub(/.*= */, ""); print; want = 0 }
    /^\[/ { want = 0 }' | grep -v '^ *[Ff]' | tr -d ' ' | tr ',' ' ' | sort -u > "$work/$c.played"
  missing=$(comm -23 "$work/$c.played" "$work/$c.have_snd")
  [ -z "$missing" ] || fail "$c: sounds played but not in $c.snd: $(echo "$missing" | tr '\n' ';')"

  for k in 1 2 3 4 5 6; do
    size=$(stat -c %s "$dir/$c$k.act" 2>/dev/null || echo 0)
    [ "$size" = 768 ] || fail "$c: palette $c$k.act is $size bytes, not 768"
  done
done

finish fighters_load
