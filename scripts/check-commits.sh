#!/usr/bin/env bash
# Commit subjects of at most 72 characters, for every commit since the rule began.
#   check-commits.sh [SINCE]   (default: the commit the rule starts after)
set -euo pipefail
cd "$(dirname "$0")/.."
since=${1:-bc8952a}
if ! git rev-parse -q --verify "$since^{commit}" >/dev/null; then
  echo "commits: $since is not in this clone's history; nothing to check"
  exit 0
fi
long=$(git log --format='%h %s' "$since..HEAD" | awk '{ s = substr($0, index($0, " ") + 1); if (length(s) > 72) print length(s) ": " $0 }')
if [ -n "$long" ]; then
  echo "commits: subjects longer than 72 characters:"
  echo "$long"
  exit 1
fi
echo "commits: every subject since $since is 72 characters or fewer"
