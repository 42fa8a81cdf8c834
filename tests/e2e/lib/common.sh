# common.sh: the opening every end-to-end script shares. Sourced (it lies outside
# tests/e2e/*.sh, so it is no test of its own): the game binary and the source tree from
# $VOSTRI_BIN and $VOSTRI_SRC, a scratch folder $work removed at exit (a script with more to
# clean sets its own trap), and the failure count its checks add to.
bin=${VOSTRI_BIN:?VOSTRI_BIN must name the game binary}
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"; }
