# What our shell checks share, sourced by each: an "ok:" or "FAILED:" line for every
# check (a failure sets status, which the script exits with at its end), and a scratch
# folder removed when the script ends.

status=0
fail() { echo "FAILED: $*"; status=1; }
ok() { echo "ok: $*"; }

# Sets work to a new folder named after NAME under the temporary folder, removed at exit.
make_scratch_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/opalwing-$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}
