#!/usr/bin/env python3
"""The assets for the web build's data file, with every PNG's rows kept plain and stored.

    store_pictures.py ASSETS_DIR OUT_DIR

The data file travels gzip-compressed as a whole, so a PNG's own deflate and row filters only
make the page undo them a second time, slowly, in the wasm: reading the splash's title took
about half of the first frame's drawing. With its rows unfiltered and its image data in zlib's
stored blocks, a picture reads at the speed of a copy, and the data file sent is no larger (gzip
finds the same redundancy the PNG's deflate did). Pictures of another kind than 8-bit RGB or RGBA
without interlacing are copied as they are, as is every other file. OUT_DIR is made afresh, so a
file removed from the assets does not linger in it.
"""
import os
import shutil
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour type: RGB, RGBA


def chunks(data, name):
    if not data.startswith(SIGNATURE):
        raise SystemExit(f"store_pictures: {name}: not a PNG file")
    at = len(SIGNATURE)
    while at < len(data):
        if at + 8 > len(data):
            raise SystemExit(f"store_pictures: {name}: cut short at byte {at}")
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            raise SystemExit(f"store_pictures: {name}: chunk {kind!r} cut short at byte {at}")
        yield kind, body
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def unfiltered(data, width, height, channels, name):
    """The rows of an image's inflated data, each with filter type 0 (none)."""
    stride = width * channels
    if len(data) != height * (stride + 1):
        raise SystemExit(f"store_pictures: {name}: image data of {len(data)} bytes for "
                         f"{width} x {height}")
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = data[start]
        row = bytearray(data[start + 1:start + 1 + stride])
        if kind == 1:
            for x in range(channels, stride):
                row[x] = (row[x] + row[x - channels]) & 255
        elif kind == 2:
            for x in range(stride):
                row[x] = (row[x] + previous[x]) & 255
        elif kind == 3:
            for x in range(stride):
                left = row[x - channels] if x >= channels else 0
                row[x] = (row[x] + ((left + previous[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(stride):
                left = row[x - channels] if x >= channels else 0
                corner = previous[x - channels] if x >= channels else 0
                row[x] = (row[x] + paeth(left, previous[x], corner)) & 255
        elif kind != 0:
            raise SystemExit(f"store_pictures: {name}: row {y} has filter type {kind}")
        out += b"\0" + row
        previous = row
    return bytes(out)


def stored(data, name):
    """The same picture with plain rows in zlib's stored blocks (the other chunks as they were,
    in their order), or the file as it was for a kind of picture not handled here."""
    parts = list(chunks(data, name))
    if not parts or parts[0][0] != b"IHDR" or len(parts[0][1]) != 13:
        raise SystemExit(f"store_pictures: {name}: no image header first")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", parts[0][1])
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        return data
    try:
        pixels = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    except zlib.error as e:
        raise SystemExit(f"store_pictures: {name}: its image data cannot be inflated: {e}")
    rows = unfiltered(pixels, width, height, CHANNELS[colour], name)
    out = [SIGNATURE]
    written = False
    for kind, body in parts:
        if kind == b"IDAT":
            if not written:
                out.append(chunk(b"IDAT", zlib.compress(rows, 0)))
                written = True
            continue
        out.append(chunk(kind, body))
    return b"".join(out)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    source, target = sys.argv[1:]
    shutil.rmtree(target, ignore_errors=True)
    for folder, _, names in os.walk(source):
        into = os.path.join(target, os.path.relpath(folder, source))
        os.makedirs(into, exist_ok=True)
        for name in names:
            path = os.path.join(folder, name)
            if name.lower().endswith(".png"):
                with open(path, "rb") as f:
                    data = stored(f.read(), path)
                with open(os.path.join(into, name), "wb") as f:
                    f.write(data)
            else:
                shutil.copyfile(path, os.path.join(into, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
