#!/usr/bin/env bash
# A Firebird 3 server of a test's own, as a workshop's shared server: the distribution's server
# program run as the test's user on a free loopback port, with its own root in FOLDER (its
# configuration, its security database holding the one user SYSDBA, its lock and temporary
# folders). Nothing of the machine's own server is used or changed: its configuration, security
# database, lock folder and service stay as they are. (The server writes its log lines where the
# distribution's build puts them, /var/log/firebird/, as every embedded engine of the tests does.)
#     firebird_server.sh start FOLDER PASSWORD    prints the port it listens on
#     firebird_server.sh stop FOLDER              stops it (at once when it is already gone)
set -euo pipefail
command=$1
folder=$2
root=$folder/root
server=/usr/sbin/firebird
# Tried ports, and polls of 0.1 s for the server to listen (bounded: the server starts in well
# under a second).
tries=20
polls=300

stop() {
  [ -f "$root/server.pid" ] || return 0
  local pid
  pid=$(cat "$root/server.pid")
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq "$polls"); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$root/server.pid"
}

# listening PORT: 0 when something accepts connections on the loopback port.
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

case $command in
stop)
  stop
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start FOLDER PASSWORD | stop FOLDER" >&2
  exit 2
  ;;
esac

password=$3
isql=$(command -v isql-fb || true)
engine=$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -n1)
if [ ! -x "$server" ] || [ -z "$isql" ] || [ -z "$engine" ]; then
  echo "firebird_server.sh: the Firebird 3 server is missing: install firebird3.0-server (scripts/packages.txt)" >&2
  exit 1
fi

# The server's root: the distribution's engine, plug-ins and messages, and our own configuration.
# The character sets' module is copied: reached through a link, it defines none of its character
# sets (a connection in WIN1252 is refused with "CHARACTER SET WIN1252 is not defined").
mkdir -p "$root/lock" "$root/tmp" "$folder/data"
for part in plugins UDF lib firebird.msg; do
  [ -e "$engine/$part" ] && ln -sfn "$engine/$part" "$root/$part"
done
rm -rf "$root/intl"
cp -RL "$engine/intl" "$root/intl"
: >"$root/plugins.conf"
printf 'security.db = %s\n' "$root/security3.fdb" >"$root/databases.conf"
export FIREBIRD=$root FIREBIRD_LOCK=$root/lock FIREBIRD_TMP=$root/tmp
unset ISC_USER ISC_PASSWORD
configure() { # configure PORT
  cat >"$root/firebird.conf" <<EOF
RemoteServicePort = $1
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
ServerMode = Super
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
UdfAccess = None
EOF
}

# The security database and its user, through the embedded engine (no server runs yet).
configure 3050
rm -f "$root/security3.fdb"
printf "create database '%s';\n" "$root/security3.fdb" >"$root/create.sql"
"$isql" -q -i "$root/create.sql" >"$root/isql.log" 2>&1 || {
  cat "$root/isql.log" >&2
  exit 1
}
printf "create user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" >"$root/user.sql"
"$isql" -q -user SYSDBA -i "$root/user.sql" "$root/security3.fdb" >>"$root/isql.log" 2>&1 || {
  cat "$root/isql.log" >&2
  exit 1
}
rm -f "$root/user.sql" "$root/create.sql"

# The server, on a port that nothing listens on.
stop
for _ in $(seq "$tries"); do
  port=$((20000 + RANDOM % 40000))
  listening "$port" && continue
  configure "$port"
  setsid "$server" >"$root/server.log" 2>&1 </dev/null &
  pid=$!
  echo "$pid" >"$root/server.pid"
  for _ in $(seq "$polls"); do
    if listening "$port"; then
      echo "$port"
      exit 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  stop
done
echo "firebird_server.sh: the server did not start; its output:" >&2
cat "$root/server.log" >&2
exit 1
