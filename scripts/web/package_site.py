"""Makes the web build's site from the program's parts: the page, and beside it the program's
script, wasm and data compressed (gzip, which the page undoes as they arrive) under names carrying
the build's version, the web app manifest, the service worker that keeps every file of this
version for a start without a network, the icons and the favicon.

  package_site.py PARTS_DIR PAGE_DIR ICONS_DIR SITE_DIR

PARTS_DIR holds stadium.js, stadium.wasm and stadium.data as emscripten wrote them; PAGE_DIR the
page's sources (index.html, loader.js, sw.js, manifest.webmanifest). The script's data loader is
made to take the data file from the page (see DATA_FETCH). The version is a hash of the three
parts as sent, so a new build is never mixed with an old one in a browser's caches.
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

PARTS = ["js", "wasm", "data"]
# The data file's loader, as emscripten's file packager writes it into the script, fetches the
# file itself as the script runs. The page fetches it with the other files instead, and runs the
# script as soon as the script is in; the loader then asks the page for the data
# (Module.fetchDataPackage), which hands it over when it has come.
DATA_FETCH = "if(!fetched)fetchRemotePackage(REMOTE_PACKAGE_NAME,REMOTE_PACKAGE_SIZE,"
DATA_FETCH_HOOKED = ('if(!fetched)(Module["fetchDataPackage"]||fetchRemotePackage)'
                     "(REMOTE_PACKAGE_NAME,REMOTE_PACKAGE_SIZE,")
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


def hook_data_fetch(script, name):
    """The script with its data loader asking the page for the data file first."""
    text = script.decode("utf-8")
    found = text.count(DATA_FETCH)
    if found != 1:
        raise SystemExit(f"package_site: {name}: the data file's fetch ({DATA_FETCH}...) is there "
                         f"{found} times, not once: emscripten's file packager writes its loader "
                         "otherwise now; change DATA_FETCH in scripts/web/package_site.py to match")
    return text.replace(DATA_FETCH, DATA_FETCH_HOOKED).encode("utf-8")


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
    parts["js"] = hook_data_fetch(parts["js"], os.path.join(parts_dir, "stadium.js"))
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
