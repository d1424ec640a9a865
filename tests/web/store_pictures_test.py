"""scripts/web/store_pictures.py keeps every picture's pixels: pictures written with each of the
five row filters, RGB and RGBA, come out with the same pixels in plain rows and stored blocks; a
kind it does not handle (a palette picture) and every other file come out as they went in; a
broken PNG stops it with the file's name.

  store_pictures_test.py SOURCE_DIR
"""
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filtered(rows, channels, kinds):
    """Rows encoded with the filter types in `kinds`, in turn."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for y, row in enumerate(rows):
        kind = kinds[y % len(kinds)]
        line = bytearray()
        for x, value in enumerate(row):
            left = row[x - channels] if x >= channels else 0
            corner = previous[x - channels] if x >= channels else 0
            guess = [0, left, previous[x], (left + previous[x]) >> 1,
                     paeth(left, previous[x], corner)][kind]
            line.append((value - guess) & 255)
        out += bytes([kind]) + line
        previous = row
    return bytes(out)


def png(width, height, colour, data, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    packed = zlib.compress(data, 9)
    # Two image data chunks, as large pictures have.
    return (SIGNATURE + chunk(b"IHDR", header) + extra + chunk(b"IDAT", packed[:10]) +
            chunk(b"IDAT", packed[10:]) + chunk(b"IEND", b""))


def image_data(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data.startswith(SIGNATURE), path
    at, idat, kinds = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        kinds.append(kind)
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    return zlib.decompress(idat), kinds, idat


def main():
    source = sys.argv[1]
    script = os.path.join(source, "scripts", "web", "store_pictures.py")
    rng = random.Random(7)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        assets = os.path.join(tmp, "assets")
        os.makedirs(os.path.join(assets, "ui"))
        expected = {}
        for channels, colour in ((3, 2), (4, 6)):
            width, height = 13, 10
            rows = [bytes(rng.randrange(256) for _ in range(width * channels))
                    for _ in range(height)]
            name = f"ui/filters_{channels}.png"
            gamma = chunk(b"gAMA", struct.pack(">I", 45455))
            with open(os.path.join(assets, name), "wb") as f:
                f.write(png(width, height, colour, filtered(rows, channels, [0, 1, 2, 3, 4]), gamma))
            expected[name] = b"".join(b"\0" + r for r in rows)
        palette = png(4, 2, 3, b"\0\0\1\0\2\0\3\0\0\1", chunk(b"PLTE", bytes(range(12))))
        with open(os.path.join(assets, "ui", "palette.png"), "wb") as f:
            f.write(palette)
        with open(os.path.join(assets, "scene.json"), "w") as f:
            f.write('{"objects": []}')

        out = os.path.join(tmp, "out")
        subprocess.run([sys.executable, script, assets, out], check=True)
        for name, rows in expected.items():
            pixels, kinds, idat = image_data(os.path.join(out, name))
            if pixels != rows:
                failures.append(f"{name}: the pixels differ from the picture's own")
            if kinds != [b"IHDR", b"gAMA", b"IDAT", b"IEND"]:
                failures.append(f"{name}: chunks {kinds}")
            # zlib's stored blocks: a header, then block type 0, raw.
            if idat[2] & 0b110:
                failures.append(f"{name}: the image data is not in stored blocks")
        for name, want in (("ui/palette.png", palette), ("scene.json", b'{"objects": []}')):
            with open(os.path.join(out, name), "rb") as f:
                if f.read() != want:
                    failures.append(f"{name}: not copied as it was")

        with open(os.path.join(assets, "ui", "broken.png"), "wb") as f:
            f.write(SIGNATURE + b"\0\0\0\x0dIHDR")
        broken = subprocess.run([sys.executable, script, assets, out], capture_output=True,
                                text=True)
        if broken.returncode == 0 or "broken.png" not in broken.stderr:
            failures.append(f"a broken picture: status {broken.returncode}, {broken.stderr!r}")

    for f in failures:
        print("FAIL " + f)
    print("store_pictures: " + ("ok" if not failures else f"{len(failures)} failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
