#!/usr/bin/env bash
# docs_commands.sh: runs the commands of README.md and docs/authoring.md as written, from the
# top folder of a copy of the source tree (without learning data or screenshots in game/) whose
# build/ is the build under test. The documents mark their code blocks:
# - ```sh: a bash script run from the top folder with `set -e -o pipefail`; it must exit with 0
#   and print nothing on standard error;
# - ```console: each line starting with "$ " is a command (a line ending in a backslash goes on
#   on the next), the lines up to the next command are what it prints, standard error included;
#   the block runs in one shell and must print exactly that; a command must exit with 0 unless
#   the next command is `echo $?`, which shows its code;
# - a block right after `<!-- file: PATH -->` must hold exactly the lines of the file PATH;
# - a sh or console block right after `<!-- not run: REASON -->` is not run; the reason says why;
# - any other block shows a file's contents or a format and must not hold a command.
# "/tmp/" in a block stands for a temporary folder of this test, so that runs side by side do not
# meet and nothing is left behind.
set -uo pipefail
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

root="$work/root"
mkdir -p "$root" "$work/tmp" "$work/blocks"
tar -C "$src" --exclude='./build*' --exclude=./.git --exclude='*.ai' --exclude='./game/[0-9]*.pcx' \
  -cf - . | tar -C "$root" -xf -
ln -s "$build" "$root/build"

# Splits a document into numbered blocks: NNN.meta holds "FILE:LINE KIND [ARGUMENT]", NNN.body
# the block's lines. KIND is sh, console, text, file (ARGUMENT: the path) or skip (ARGUMENT:
# the reason). A marker applies to the block whose fence is the next line that is not blank.
split_blocks() {  # split_blocks DOC FIRST_NUMBER
  awk -v out="$work/blocks" -v n="$2" -v doc="$1" '
    inblock && /^```/ { inblock = 0; next }
    inblock { print > body; next }
    /^```/ {
      lang = substr($0, 4); sub(/[ \t].*/, "", lang)
      kind = (lang == "sh" || lang == "console") ? lang : "text"
      arg = ""
      if (marker ~ /^<!-- not run:/) {
        arg = marker; sub(/^<!-- not run: */, "", arg); sub(/ *-->$/, "", arg)
        kind = (kind == "text") ? "stray-skip" : "skip"
      } else if (marker ~ /^<!-- file:/) {
        arg = marker; sub(/^<!-- file: */, "", arg); sub(/ *-->$/, "", arg)
        kind = (kind == "text") ? "file" : "stray-file"
      }
      n++
      base = sprintf("%s/%04d", out, n)
      body = base ".body"
      printf "" > body
      print doc ":" NR " " kind " " arg > (base ".meta")
      close(base ".meta")
      inblock = 1; marker = ""
      next
    }
    collecting { marker = marker " " $0; sub(/^ +/, "", marker); if ($0 ~ /-->/) collecting = 0; next }
    /^<!--/ { marker = $0; if ($0 !~ /-->/) collecting = 1; next }
    /^[ \t]*$/ { next }
    { marker = "" }
    END { print n > (out "/count") }
  ' "$src/$1"
}
split_blocks README.md 0
split_blocks docs/authoring.md "$(cat "$work/blocks/count")"

# A block's text with /tmp/ standing for this test's own folder.
localised() { sed "s#/tmp/#$work/tmp/#g" "$1"; }
# Runs a script from the top folder as a user's shell would, without the test's variables.
run_script() {  # run_script SCRIPT [BASH_OPTIONS...]
  local script=$1
  shift
  (cd "$root" && env -u VOSTRI_BIN -u VOSTRI_SRC -u VOSTRI_BUILD timeout 250 bash "$@" "$script")
}

# Console blocks become a script whose commands report an unexpected exit code in the output.
console_script() {  # console_script BODY SCRIPT EXPECTED
  awk -v script="$2" -v expected="$3" '
    cont { cmds[n] = cmds[n] "\n" $0; cont = /\\$/; next }
    /^\$ / { cmds[++n] = substr($0, 3); cont = /\\$/; next }
    { print > expected }
    END {
      printf "" >> expected
      printf "" > script
      for (i = 1; i <= n; i++) {
        print cmds[i] > script
        if (cmds[i] != "echo $?" && (i == n || cmds[i + 1] != "echo $?"))
          print "__rc=$?; [ \"$__rc\" -eq 0 ] || echo \"(exit code $__rc)\"" > script
      }
    }
  ' "$1"
}

ran=0 skipped=0 compared=0
for meta in "$work"/blocks/*.meta; do
  read -r where kind arg < "$meta"
  body=${meta%.meta}.body
  case $kind in
    sh)
      localised "$body" > "$work/block.sh"
      run_script "$work/block.sh" -e -o pipefail > "$work/out" 2> "$work/err"
      rc=$?
      ran=$((ran + 1))
      if [ "$rc" -ne 0 ]; then
        fail "$where: the block exited with $rc; last output: $(tail -n 5 "$work/out" "$work/err")"
      elif [ -s "$work/err" ]; then
        fail "$where: the block printed on standard error: $(head -5 "$work/err")"
      fi
      ;;
    console)
      localised "$body" > "$work/console.body"
      console_script "$work/console.body" "$work/console.sh" "$work/expected"
      run_script "$work/console.sh" > "$work/out" 2>&1
      ran=$((ran + 1))
      if ! diff -u "$work/expected" "$work/out" > "$work/diff"; then
        fail "$where: the output differs from the document's (- document, + run):"
        sed -n '3,40p' "$work/diff"
      fi
      ;;
    file)
      compared=$((compared + 1))
      if [ ! -f "$root/$arg" ]; then
        fail "$where: the document shows $arg, which does not exist"
      elif ! diff -u "$root/$arg" "$body" > "$work/diff"; then
        fail "$where: the block differs from $arg (- file, + document):"
        sed -n '3,20p' "$work/diff"
      fi
      ;;
    skip)
      skipped=$((skipped + 1))
      [ -n "$arg" ] || fail "$where: a block that is not run must say why"
      echo "not run: $where: $arg"
      ;;
    text)
      # A command in an unmarked block would go untested.
      if grep -nE '^(\$ |\./|\.\./build/|build/|scripts/|tools/|cmake |cd |cp )' "$body" > "$work/hits"; then
        fail "$where: a command outside a sh or console block: $(head -1 "$work/hits" | cut -d: -f2-)"
      fi
      ;;
    *)
      fail "$where: a marker on a block it does not apply to ($kind)"
      ;;
  esac
done

# The documents must hold commands at all: an extraction that finds none proves nothing.
[ "$ran" -ge 10 ] || fail "only $ran blocks were run"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "docs_commands: ok ($ran blocks run, $compared files compared, $skipped not run)"
