#!/usr/bin/env python3
"""Runs Qt's linter over every QML file of the interface module (the module's
own morivane_ui_qmllint_json target) and fails on any warning but one kind.

Allowed, and only this: "Unqualified access" to an id of the file from inside
a Component or a delegate of the component that declares it. That read is sound
(a component is created in the context of the one around it, where its ids
resolve), but Qt 6.4's qmllint cannot tell it from a mistake: only 6.5's
`pragma ComponentBehavior: Bound` declares it. A name that is not such an id (a
typo, a model role read as a context property, an id inside another component)
still fails.

Also left, each a limit of Qt 6.4's declarations or of its linter rather than
of our QML, the warnings of TOOL_LIMITS below. A line marked
`// qmllint disable type` reads a property of an object that QML types only by
its base (a loader's item, a control's content item, a menu's own property, a
parent); one marked `// qmllint disable property` animates a property from the
start value it is declared with.

usage: qmllint-check.py BUILD_DIR [CMAKE]
"""
import json
import os
import re
import subprocess
import sys


TOOL_LIMITS = [
    # an id inside a control's content item or background: Qt then builds it
    # with the control instead of later, and ours always show their content
    r'^Cannot defer property assignment to "(contentItem|background)"\.',
    # Qt.callLater is declared as a plain property in 6.4
    r'^Property "callLater" is a QJSValue property\.',
    # Qt.size() gives a QSizeF, which the engine converts for a QSize property
    r'^Cannot assign binding of type QSizeF to QSize$',
    # our audio controls' `onImage` property, which the linter reads as a handler
    r'^no matching signal found for handler "onImage"$',
    # a JavaScript array's own methods
    r'^Property "(filter|map)" not found on type "QVariantList"$',
    # types that 6.4 declares nowhere to QML
    r'^Type "(QImage|qlonglong)" of property "\w+" not found\.',
    r'^No type found for property "image"\.',
    # a ScriptAction's script is a script, not a value
    r'^Cannot assign binding of type bool to QQmlScriptString$',
]
# names the linter of 6.4 does not know (QKeySequence's StandardKey)
UNDECLARED_NAMES = {'StandardKey'}


def blank_comments_and_strings(text):
    """The text with its comments and string literals blanked, offsets kept."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
        elif c in '"\'`':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
        else:
            i += 1
            continue
        for k in range(i, j):
            if out[k] != '\n':
                out[k] = ' '
        i = j
    return ''.join(out)


def matching_brace(code, start):
    depth = 0
    for end in range(start, len(code)):
        if code[end] == '{':
            depth += 1
        elif code[end] == '}':
            depth -= 1
            if depth == 0:
                return end
    return len(code)


# Where a file's objects become a component of their own: the objects that a
# Component, a delegate (Repeater's and Instantiator's children among them), a
# loader's or a layer's component hold, and inline components (which Qt 6.4
# creates in their file's context too).
COMPONENT = re.compile(r'\b(?:Component|Repeater|Instantiator)\s*\{'
                       r'|\b(?:delegate|sourceComponent|effect|highlight)\s*:\s*[\w.]+\s*\{'
                       r'|\bcomponent\s+\w+\s*:\s*[\w.]+\s*\{')


def components(code):
    spans = []
    for m in COMPONENT.finditer(code):
        start = m.end() - 1
        spans.append((start, matching_brace(code, start)))
    return spans


def visible_id(code, spans, name, read_at):
    """Whether `name` is the id of an object of a component around the read."""
    def inside(span, at):
        return span[0] < at < span[1]
    for decl in re.finditer(r'(?<![\w.])id\s*:\s*' + re.escape(name) + r'\b', code):
        around_decl = [s for s in spans if inside(s, decl.start())]
        own = min(around_decl, key=lambda s: s[1] - s[0], default=(0, len(code)))
        if own[0] <= read_at <= own[1]:
            return True
    return False


def main():
    build = os.path.abspath(sys.argv[1])
    cmake = sys.argv[2] if len(sys.argv) > 2 else 'cmake'
    report = os.path.join(build, 'morivane_ui_qmllint.json')
    if os.path.exists(report):
        os.remove(report)
    # qmllint exits with 1 on any warning; the report says which
    run = subprocess.run([cmake, '--build', build, '--target', 'morivane_ui_qmllint_json'],
                         capture_output=True, text=True)
    if not os.path.exists(report):
        sys.stdout.write(run.stdout + run.stderr)
        print('qmllint wrote no report')
        return 1

    with open(report, encoding='utf-8') as f:
        files = json.load(f)['files']
    faults, allowed, limits = [], 0, 0
    for entry in files:
        warnings = [w for w in entry['warnings'] if w['type'] == 'warning']
        if not entry['success'] and not warnings:
            faults.append(f"{entry['filename']}: not read")
        if not warnings:
            continue
        with open(entry['filename'], encoding='utf-8') as f:
            text = f.read()
        code = blank_comments_and_strings(text)
        spans = components(code)
        lines = text.split('\n')
        offsets = [0]
        for line in lines:
            offsets.append(offsets[-1] + len(line) + 1)
        for w in warnings:
            line, column = w.get('line', 0), w.get('column', 0)
            if any(re.search(limit, w['message']) for limit in TOOL_LIMITS):
                limits += 1
                continue
            if w['message'] == 'Unqualified access' and line > 0:
                at = offsets[line - 1] + column - 1
                name = text[at:at + w['length']]
                if name in UNDECLARED_NAMES:
                    limits += 1
                    continue
                if re.fullmatch(r'\w+', name) and visible_id(code, spans, name, at):
                    allowed += 1
                    continue
            where = f"{entry['filename']}:{line}:{column}"
            source = lines[line - 1].strip() if 0 < line <= len(lines) else ''
            faults.append(f"{where}: {w['message']}\n    {source}")

    for fault in faults:
        print(fault)
    print(f'{len(files)} files, {len(faults)} warnings; left: {allowed} reads of an id from inside '
          f'a component of the one declaring it, {limits} limits of the tools')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
