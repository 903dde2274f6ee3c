#!/usr/bin/env bash
# Reads an apt source list on stdin and prints deb-src entries for the same URIs, suites and
# components: `deb822` for *.sources files, `oneline` for sources.list and *.list. Only Debian's own
# archives (a URI with "debian" in it) are copied: other repositories often publish no sources.
set -euo pipefail

case ${1:-} in
  deb822)
    # Stanzas are separated by blank lines; keep the enabled ones of type deb, fields as they are
    # (continuation lines of a multi-line Signed-By included).
    awk '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; enabled = "yes"; out = ""
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^#/) continue
          if (line ~ /^Types:/) { types = line; sub(/^Types:[ \t]*/, "", types); continue }
          if (line ~ /^Enabled:/) { e = line; sub(/^Enabled:[ \t]*/, "", e); enabled = tolower(e) }
          if (line ~ /^URIs:/ && line !~ /debian/) enabled = "no"
          out = out line "\n"
        }
        if (enabled == "no") next
        n = split(types, t, /[ \t]+/); hasdeb = 0
        for (j = 1; j <= n; j++) if (t[j] == "deb") hasdeb = 1
        if (hasdeb) printf "Types: deb-src\n%s\n", out
      }'
    ;;
  oneline)
    # "deb [options] URI suite components" becomes a one-entry deb822 stanza.
    awk '
      $1 == "deb" {
        opts = ""; i = 2
        if ($2 ~ /^\[/) {
          while (i <= NF) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break }; i++ }
        }
        uri = $i; suite = $(i + 1); comps = ""
        if (uri !~ /debian/) next
        for (j = i + 2; j <= NF; j++) { if ($j ~ /^#/) break; comps = comps (comps == "" ? "" : " ") $j }
        printf "Types: deb-src\nURIs: %s\nSuites: %s\n", uri, suite
        if (comps != "") printf "Components: %s\n", comps
        gsub(/[\[\]]/, "", opts)
        n = split(opts, o, /[ \t]+/)
        for (k = 1; k <= n; k++) {
          if (o[k] ~ /^signed-by=/) { sub(/^signed-by=/, "", o[k]); printf "Signed-By: %s\n", o[k] }
          if (o[k] ~ /^trusted=/) { sub(/^trusted=/, "", o[k]); printf "Trusted: %s\n", o[k] }
        }
        printf "\n"
      }'
    ;;
  *)
    echo "usage: deb-src.sh deb822|oneline < LIST" >&2
    exit 2
    ;;
esac
