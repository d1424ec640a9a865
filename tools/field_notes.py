#!/usr/bin/env python3
"""Collects the comment of every data member in the engine's and the game's headers, for the
component reference (`stadium --describe-components`): the line comment after a member, with the
comment lines that continue it in the same column, or else the comment lines just above it.

    tools/field_notes.py OUT.cpp ROOT/engine ROOT/src

writes a C++ source defining `FieldNotes()`, keyed by the member's class as the compiler names it
("MyAssets::Scripts::GameScene::Goal::GoalObject") and the member's name. Only the text of the
headers is read; nothing of them is compiled into the table but their comments.
"""
import os
import re
import sys

CLASS_RE = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(class|struct)\s+([A-Za-z_]\w*)\b[^;]*$')
NAMESPACE_RE = re.compile(r'^\s*namespace\s+([\w:]+)\s*\{')
# A data member: a type, a name, maybe an initialiser, then ';' (no parentheses before '=').
MEMBER_RE = re.compile(
    r'^\s*(?:static\s+|inline\s+|mutable\s+|const\s+|constexpr\s+)*'
    r'[A-Za-z_][\w:<>,\s\*&]*?[\s\*&>]([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*'
    r'(?:=[^;]*|\{[^;]*\})?;\s*(//.*)?$')


def strip_strings(line):
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', line)


def notes_of(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    scopes = []  # (kind, name, depth at which it opened)
    depth = 0
    notes = {}
    above = []
    pending_class = None
    i = 0
    while i < len(lines):
        raw = lines[i]
        code = strip_strings(raw.split('//')[0]) if '//' in raw else strip_strings(raw)
        stripped = raw.strip()
        if stripped.startswith('//'):
            above.append(stripped[2:].strip())
            i += 1
            continue
        m = NAMESPACE_RE.match(code)
        cls = CLASS_RE.match(code)
        if m:
            pending = ('namespace', m.group(1))
        elif cls and '(' not in code.split(cls.group(2))[0]:
            pending = ('class', cls.group(2))
        else:
            pending = None
        if pending and '{' not in code:
            pending_class = pending  # the brace is on a later line
        classes = [s for s in scopes if s[0] == 'class']
        member = MEMBER_RE.match(raw) if classes and scopes[-1][0] == 'class' and \
            scopes[-1][2] == depth - 1 and '(' not in code.split('=')[0] else None
        if member:
            name = member.group(1)
            text = ''
            if member.group(2):
                column = raw.index('//')
                text = member.group(2)[2:].strip()
                j = i + 1
                while j < len(lines) and lines[j].strip().startswith('//') and \
                        lines[j].index('//') == column:
                    text += ' ' + lines[j].strip()[2:].strip()
                    j += 1
                i = j - 1
            elif above:
                text = ' '.join(above)
            if text:
                qualified = '::'.join(
                    part for s in scopes for part in ([s[1]] if s[1] else []))
                notes[(qualified, name)] = text
        above = []
        for ch in code:
            if ch == '{':
                depth += 1
                if pending or pending_class:
                    kind, name = pending or pending_class
                    scopes.append((kind, name, depth - 1))
                    pending = pending_class = None
                else:
                    scopes.append(('block', '', depth - 1))
            elif ch == '}':
                depth -= 1
                if scopes:
                    scopes.pop()
        i += 1
    return notes


def cpp_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    out, roots = sys.argv[1], sys.argv[2:]
    notes = {}
    for root in roots:
        for folder, _, files in sorted(os.walk(root)):
            for name in sorted(files):
                if name.endswith('.h'):
                    notes.update(notes_of(os.path.join(folder, name)))
    body = ''.join('      {{%s, %s}, %s},\n' % (cpp_string(c), cpp_string(m), cpp_string(t))
                   for (c, m), t in sorted(notes.items()))
    text = ('// Made by tools/field_notes.py from the comments of the headers; not to be edited.\n'
            '#include "app/field_notes.h"\n\n'
            'const std::map<std::pair<std::string, std::string>, std::string>& FieldNotes() {\n'
            '  static const std::map<std::pair<std::string, std::string>, std::string> notes = {\n'
            + body + '  };\n  return notes;\n}\n')
    old = open(out, encoding='utf-8').read() if os.path.exists(out) else None
    if old != text:
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main()
