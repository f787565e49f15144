#!/usr/bin/env bash
# An SMTP server of a test's own on loopback (smtp_server.py, on the distribution's aiosmtpd):
# STARTTLS with a self-signed certificate made here for "localhost" and 127.0.0.1, and one account.
# Everything it makes stays in FOLDER: the certificate (FOLDER/certificate.pem, the one a client
# must trust), its key, the mails it took (FOLDER/mail-N.txt) and its log.
#     smtp_server.sh start FOLDER LOGIN PASSWORD [WATCHED]    prints the port it listens on; the
#                                                             server ends by itself once the
#                                                             process WATCHED is gone
#     smtp_server.sh stop FOLDER                              stops it (at once when already gone)
set -euo pipefail
command=$1
folder=$2
# Polls of 0.1 s for the server to listen or to end (bounded: it starts in well under a second).
polls=300
python=/usr/bin/python3

stop() {
  [ -f "$folder/server.pid" ] || return 0
  local pid
  pid=$(cat "$folder/server.pid")
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq "$polls"); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$folder/server.pid"
}

case $command in
stop)
  stop
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start FOLDER LOGIN PASSWORD [WATCHED] | stop FOLDER" >&2
  exit 2
  ;;
esac

login=$3
password=$4
watched=${5:-}
if ! "$python" -c 'import aiosmtpd' 2>/dev/null || ! command -v openssl >/dev/null; then
  echo "smtp_server.sh: aiosmtpd or openssl is missing: install python3-aiosmtpd and openssl (scripts/packages.txt)" >&2
  exit 1
fi
mkdir -p "$folder"
stop
rm -f "$folder/port"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
  -keyout "$folder/key.pem" -out "$folder/certificate.pem" >"$folder/openssl.log" 2>&1 || {
  cat "$folder/openssl.log" >&2
  exit 1
}
here=$(cd "$(dirname "$0")" && pwd)
setsid "$python" "$here/smtp_server.py" "$folder" "$folder/certificate.pem" "$folder/key.pem" "$login" "$password" \
  $watched >"$folder/server.log" 2>&1 </dev/null &
pid=$!
echo "$pid" >"$folder/server.pid"
for _ in $(seq "$polls"); do
  if [ -f "$folder/port" ]; then
    cat "$folder/port"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
stop
echo "smtp_server.sh: the server did not start; its output:" >&2
cat "$folder/server.log" >&2
exit 1
