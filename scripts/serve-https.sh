#!/usr/bin/env bash
# Serves the page over HTTPS, so that a phone on the same network gets a secure context (the
# service worker, hence the offline play and the install, needs one; plain HTTP from another
# machine is not one).   bash scripts/serve-https.sh [DIR [PORT]]   (default build/web, 8443)
# The certificate is self-signed, made once with openssl into build/https/ for this machine's
# names and addresses; the phone's browser warns once, and the warning must be accepted.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath "${1:-$root/build/web}")
port=${2:-8443}
certs="$root/build/https"
[ -f "$dir/index.html" ] || {
  echo "serve-https: no $dir/index.html (bash scripts/web.sh builds it)" >&2
  exit 1
}

addresses=$(hostname -I 2>/dev/null || true)
# The key is this machine's alone: its folder and the key itself are the user's only.
mkdir -p "$certs"
chmod 700 "$certs"
# A certificate that does not name an address the machine has now is made again.
san="DNS:localhost,DNS:$(hostname),IP:127.0.0.1"
for a in $addresses; do
  case "$a" in *:*) ;; *) san="$san,IP:$a" ;; esac
done
if [ ! -f "$certs/cert.pem" ] || [ "$(cat "$certs/san" 2>/dev/null)" != "$san" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=Ringfall local" \
    -addext "subjectAltName=$san" -addext "extendedKeyUsage=serverAuth" \
    -keyout "$certs/key.pem" -out "$certs/cert.pem" 2>/dev/null
  echo "$san" >"$certs/san"
fi
chmod 600 "$certs/key.pem"

for a in localhost $addresses; do
  case "$a" in *:*) ;; *) echo "serve-https: https://$a:$port/" ;; esac
done
exec python3 - "$dir" "$port" "$certs/cert.pem" "$certs/key.pem" <<'EOF'
import functools
import http.server
import ssl
import sys

directory, port, cert, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        # Revalidate every time: the service worker, not the HTTP cache, keeps the page.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server = http.server.ThreadingHTTPServer(("", port), functools.partial(Handler, directory=directory))
server.socket = context.wrap_socket(server.socket, server_side=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
EOF
