#!/usr/bin/env bash
# The string tables' check catches what it is there for, on a small tree of
# its own: a French key with no English entry, an English entry left
# unfinished, and a shown text that is a bare literal in QML and in C++.
set -euo pipefail
check=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/i18n/check-translations.py
lupdate=$1 lrelease=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/morivane-i18n-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work"/Morivane/{UI/Page,UI/i18n,i18n} "$work"/{MorivaneWidget,MorivaneSaver}/i18n "$work"/{Platform,Shared}
cat > "$work/Morivane/UI/Page/Page.qml" <<'QML'
import QtQuick
Text { text: qsTr("Bonjour") ; Accessible.name: qsTr("Au revoir") }
QML
table() { # the page's English table: one line per message, "source|translation|type"
  {
    echo '<?xml version="1.0" encoding="utf-8"?><!DOCTYPE TS><TS version="2.1" language="en" sourcelanguage="fr"><context><name>Page</name>'
    while IFS='|' read -r source translation type; do
      echo "<message><source>$source</source><translation${type:+ type=\"$type\"}>$translation</translation></message>"
    done
    echo '</context></TS>'
  } > "$work/Morivane/UI/i18n/page_en.ts"
}
tables() { python3 "$check" tables "$lupdate" "$lrelease" "$work"; }

printf 'Bonjour|Hello|\n' | table
out=$(tables) && fail "a key with no English entry passed: $out"
grep -q "no English for Page: «Au revoir»" <<<"$out" || fail "the missing key is not named: $out"

printf 'Bonjour|Hello|\nAu revoir|Goodbye|unfinished\n' | table
out=$(tables) && fail "an unfinished entry passed: $out"
grep -q "1 unfinished" <<<"$out" || fail "the unfinished entry is not counted: $out"

printf 'Bonjour|Hello|\nAu revoir|Goodbye|\n' | table
out=$(tables) || fail "finished tables failed: $out"

python3 "$check" literals "$work" >/dev/null || fail "a tree with no bare text failed"
printf 'Text {\n    text: "Réglages"\n}\n' >> "$work/Morivane/UI/Page/Page.qml"
cat > "$work/Morivane/UI/Page/Model.cpp" <<'CPP'
QString Model::title() const { return QStringLiteral("Mes écrans"); }
QString Model::said() const { return tr("Tes écrans"); }
void Model::log() const { qCInfo(lcApp, "écran posé : %s", "ici"); }
CPP
out=$(python3 "$check" literals "$work") && fail "bare texts passed"
grep -q 'Page.qml:4: Réglages' <<<"$out" || fail "the QML literal is not named: $out"
grep -q 'Model.cpp:1: Mes écrans' <<<"$out" || fail "the C++ literal is not named: $out"
[ "$(wc -l <<<"$out")" -eq 2 ] || fail "a translated or logged text was taken for a bare one: $out"
echo ok
