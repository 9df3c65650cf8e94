#!/usr/bin/env python3
"""Checks that every text a person reads goes through the string tables.

  check-translations.py tables LUPDATE LRELEASE SOURCE_DIR
      For each program, Qt's own tools read the French keys out of its
      sources, bring the program's English tables up to date in a copy, and
      count what lrelease calls unfinished or untranslated: any fails.
  check-translations.py literals SOURCE_DIR
      Scans the QML's text properties and the C++ string literals for French
      words that do not go through qsTr / tr / translate; any outside the
      allow-list below fails.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Each program: the folders its texts are read from and its English tables.
PROGRAMS = {
    "morivane": (["Morivane", "Platform", "Shared"], ["Morivane/i18n", "Morivane/UI/i18n"]),
    "morivane-widget": (["MorivaneWidget"], ["MorivaneWidget/i18n"]),
    "morivane-saver": (["MorivaneSaver"], ["MorivaneSaver/i18n"]),
}


def tables(lupdate, lrelease, source):
    failed = False
    for program, (folders, table_folders) in PROGRAMS.items():
        with tempfile.TemporaryDirectory() as work:
            merged = os.path.join(work, "merged_en.ts")
            # every table of the program in one file, as the program loads them all
            root = ET.Element("TS", {"version": "2.1", "language": "en", "sourcelanguage": "fr"})
            for folder in table_folders:
                for name in sorted(os.listdir(os.path.join(source, folder))):
                    if name.endswith("_en.ts"):
                        root.extend(ET.parse(os.path.join(source, folder, name)).getroot().findall("context"))
            ET.ElementTree(root).write(merged, encoding="utf-8", xml_declaration=True)
            update = subprocess.run(
                [lupdate, "-silent", "-no-obsolete", "-locations", "relative", "-extensions", "cpp,h,qml,js"]
                + [os.path.join(source, f) for f in folders] + ["-ts", merged],
                capture_output=True, text=True)
            if update.returncode != 0:
                print(f"{program}: lupdate failed\n{update.stderr}")
                failed = True
                continue
            release = subprocess.run([lrelease, merged, "-qm", os.path.join(work, "merged_en.qm")],
                                     capture_output=True, text=True)
            report = release.stdout + release.stderr
            unfinished = re.search(r"\((\d+) finished and (\d+) unfinished\)", report)
            ignored = re.search(r"Ignored (\d+) untranslated", report)
            count = (int(unfinished.group(2)) if unfinished else -1) + (int(ignored.group(1)) if ignored else 0)
            print(f"{program}: {report.strip()}")
            if not unfinished or count:
                failed = True
                for context in ET.parse(merged).getroot().iter("context"):
                    for message in context.iter("message"):
                        translation = message.find("translation")
                        if translation is None or translation.get("type") == "unfinished" or not "".join(translation.itertext()):
                            location = message.find("location")
                            where = location.get("filename") if location is not None else "?"
                            print(f"  no English for {context.findtext('name')}: «{message.findtext('source')}» ({where})")
    return failed


# What may stay a literal, each with why: (path pattern, text pattern).
ALLOWED = [
    # the product's own name, the same in every language
    (r".*", r"^Morivane$"),
    # logging categories and the log's messages (the log is French, for developers)
    (r"Morivane/Foundation/Log\.cpp|Platform/Linux/(FfmpegVideoLooper|LinuxNetworkStatus)\.cpp", r"^com\.corvalisstudio\."),
    # file and settings keys: raw names written to disk, never shown
    (r"Morivane/Model/Piece\.cpp|Morivane/UI/Ambiance/SoundFamily\.cpp|Morivane/UI/Onboarding/OnboardingModel\.h", r".*"),
    # the shortcut phrases, offered to launchers in both languages at once
    (r"Morivane/App/MorivaneShortcuts\.cpp", r".*"),
    # reasons that only reach the log: file formats read and written, the
    # weather's providers, the bridges to the widget and the saver, decoders
    (r"Morivane/Model/Ambiance(Spec)?\.cpp|Morivane/Services/Sky/|Morivane/Services/Companion/|Shared/|"
     r"Platform/AudioFile\.cpp|Platform/Linux/(FfmpegVideoLooper|LibheifWriter)\.cpp", r".*"),
]

QML_PROPERTY = re.compile(
    r"^\s*(?:readonly\s+)?(?:property\s+\w+\s+)?"
    r"(text|title|placeholderText|tip|tooltip|toolTip|ToolTip\.text|Accessible\.name|Accessible\.description|label|"
    r"subtitle|caption|heading|message|detail|note|hint|kicker|badge|accessibleName|accessibleValue|"
    r"accessibleDescription|[a-z]\w*(?:Text|Title|Label|Tip|Line|Caption))\s*:\s*(.*)$")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
WORD = re.compile(r"[A-Za-zÀ-ÿœŒ]{2,}")
FRENCH = re.compile(r"[À-ÿœŒ’«»]|\b(?:le|la|les|des|une|un|du|de|sur|pour|ton|tes|avec|est|pas|dans|à)\b", re.I)
# calls whose literals are the tables' keys, or the log's
KEYED = re.compile(r"\b(?:qC(?:Info|Warning|Debug|Critical)|q(?:Info|Warning|Debug|Critical|Fatal)|tr|translate|"
                   r"QT_TR_NOOP|QT_TRANSLATE_NOOP|QT_TR_N_NOOP|QT_TRANSLATE_N_NOOP|qsTr|qsTranslate)\s*\(")


def allowed(path, text):
    return any(re.fullmatch(p, path) or re.match(p + "$", path) for p, t in ALLOWED if re.search(t, text))


def without_keyed_calls(statement):
    """The statement with the arguments of every translating or logging call taken out."""
    out, k = [], 0
    while k < len(statement):
        match = KEYED.match(statement, k)
        if not match or (k > 0 and (statement[k - 1].isalnum() or statement[k - 1] == "_")):
            out.append(statement[k])
            k += 1
            continue
        depth, k = 1, match.end()
        while k < len(statement) and depth:
            c = statement[k]
            if c == '"':
                k += 1
                while k < len(statement) and statement[k] != '"':
                    k += 2 if statement[k] == "\\" else 1
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
            k += 1
    return "".join(out)


def literals(source):
    found = []
    for base in ["Morivane", "MorivaneWidget", "MorivaneSaver", "Shared", "Platform"]:
        for root, _, files in os.walk(os.path.join(source, base)):
            if "/Testing" in root:
                continue
            for name in sorted(files):
                path = os.path.join(root, name)
                relative = os.path.relpath(path, source)
                text = open(path, encoding="utf-8").read()
                if name.endswith(".qml"):
                    for number, line in enumerate(text.split("\n"), 1):
                        match = QML_PROPERTY.match(line)
                        if not match:
                            continue
                        shown = without_keyed_calls(match.group(2))
                        # compared, or a key's name handed to KeyText: not shown as such
                        shown = re.sub(r'[!=]==?\s*"[^"]*"', "", shown)
                        shown = re.sub(r'\w+\.display\("[^"]*"\)', "", shown)
                        for literal in LITERAL.findall(shown):
                            if WORD.search(literal) and not allowed(relative, literal):
                                found.append(f"{relative}:{number}: {literal}")
                elif name.endswith((".cpp", ".h")):
                    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
                    text = re.sub(r"//[^\n]*", "", text)
                    statement, start = "", 1
                    for number, line in enumerate(text.split("\n"), 1):
                        if not statement.strip():
                            start = number
                        statement += line + "\n"
                        if line.strip().startswith("#"):
                            statement = ""
                            continue
                        if not re.search(r"[;{}]\s*$", line):
                            continue
                        for literal in LITERAL.findall(without_keyed_calls(statement)):
                            if FRENCH.search(literal) and WORD.search(literal) and not allowed(relative, literal):
                                found.append(f"{relative}:{start}: {literal}")
                        statement = ""
    for line in found:
        print(f"not through the string tables: {line}")
    return bool(found)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "tables":
        sys.exit(1 if tables(*sys.argv[2:]) else 0)
    if len(sys.argv) == 3 and sys.argv[1] == "literals":
        sys.exit(1 if literals(sys.argv[2]) else 0)
    sys.exit(__doc__)
