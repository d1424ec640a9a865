"""The page's fonts, cut to the glyphs the game can draw: every printable ASCII character (numbers,
counts, the debug screen's scene names) and every other character of a text in the assets (such
as the retry button's arrow). The rest of DejaVu's 6,000 glyphs would be 1.4 MB the page never
shows. Hinting is dropped too: FreeType draws the cut fonts with its own hinter.

  subset_fonts.py ASSETS_DIR OUTPUT_DIR FONT...      (Debian's python3-fonttools)
"""
import json
import os
import sys

from fontTools import subset


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_in(v)


def characters(assets):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for folder, _, names in os.walk(assets):
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            try:
                with open(path, encoding="utf-8") as f:
                    data = json.load(f)
            except (OSError, ValueError) as e:
                raise SystemExit(f"subset_fonts: {path}: {e}")
            for text in strings_in(data):
                found.update(c for c in text if ord(c) >= 0x20)
    return found


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    assets, out, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    wanted = characters(assets)
    for font in fonts:
        options = subset.Options()
        options.hinting = False
        options.desubroutinize = True
        options.name_IDs = ["*"]  # the family's names, which FreeType reports
        options.notdef_outline = True
        options.drop_tables += ["FFTM"]  # a font editor's timestamps
        loaded = subset.load_font(font, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in wanted])
        subsetter.subset(loaded)
        target = os.path.join(out, os.path.basename(font))
        subset.save_font(loaded, target + ".tmp", options)
        os.replace(target + ".tmp", target)
        print(f"subset_fonts: {target}: {len(wanted)} characters, "
              f"{os.path.getsize(font) // 1024} KiB -> {os.path.getsize(target) // 1024} KiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
