"""Makes the web build's site from the program's parts: the page, and beside it the program's
script, wasm and data compressed (gzip, which the page undoes as they arrive) under names carrying
the build's version, the web app manifest, the service worker that keeps every file of this
version for a start without a network, the icons and the favicon.

  package_site.py PARTS_DIR PAGE_DIR ICONS_DIR SITE_DIR

PARTS_DIR holds stadium.js, stadium.wasm and stadium.data as emscripten wrote them; PAGE_DIR the
page's sources (index.html, loader.js, sw.js, manifest.webmanifest). The version is a hash of the
three parts, so a new build is never mixed with an old one in a browser's caches.
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

PARTS = ["js", "wasm", "data"]
ICONS = ["stadium-192.png", "stadium-512.png", "stadium-maskable-512.png"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def fill(template, values):
    for key, value in values.items():
        template = template.replace("{{" + key + "}}", value)
    if "{{" in template:
        start = template.index("{{")
        raise SystemExit(f"package_site: unfilled {template[start:template.index('}}', start) + 2]}")
    return template


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    parts_dir, page_dir, icons_dir, site = sys.argv[1:]
    parts = {k: read(os.path.join(parts_dir, "stadium." + k)) for k in PARTS}
    version = hashlib.sha256(b"".join(parts[k] for k in PARTS)).hexdigest()[:12]

    # A fresh folder each time: an old version's files must not linger where a cache could find
    # them.
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(os.path.join(site, "icons"))
    files = {}
    for k in PARTS:
        name = f"stadium.{version}.{k}.gz"
        # mtime 0: the same build gives the same bytes.
        packed = gzip.compress(parts[k], compresslevel=9, mtime=0)
        write(os.path.join(site, name), packed)
        files[k] = {"url": name, "bytes": len(packed), "size": len(parts[k])}
    for icon in ICONS:
        shutil.copyfile(os.path.join(icons_dir, icon), os.path.join(site, "icons", icon))
    shutil.copyfile(os.path.join(icons_dir, "favicon.ico"), os.path.join(site, "favicon.ico"))

    build = {"version": version, "files": files}
    loader = read(os.path.join(page_dir, "loader.js")).decode("utf-8")
    page = fill(read(os.path.join(page_dir, "index.html")).decode("utf-8"),
                {"BUILD": json.dumps(build), "LOADER": loader})
    write(os.path.join(site, "index.html"), page)
    write(os.path.join(site, "manifest.webmanifest"),
          read(os.path.join(page_dir, "manifest.webmanifest")))
    # Everything a start without a network needs, the page first.
    kept = ["./", "index.html", "manifest.webmanifest", "favicon.ico"] + \
        [f"icons/{i}" for i in ICONS] + [files[k]["url"] for k in PARTS]
    worker = fill(read(os.path.join(page_dir, "sw.js")).decode("utf-8"),
                  {"VERSION": json.dumps(version), "FILES": json.dumps(kept)})
    write(os.path.join(site, "sw.js"), worker)

    first_visit = sum(os.path.getsize(os.path.join(site, f if f != "./" else "index.html"))
                      for f in kept[1:])
    print(f"web: site {site}, version {version}: " +
          ", ".join(f"{k} {files[k]['size'] // 1024} KiB ({files[k]['bytes'] // 1024} KiB sent)"
                    for k in PARTS) +
          f"; a first visit {first_visit / 1e6:.2f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
