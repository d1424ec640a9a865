"""scripts/web/package_site.py makes the script's data loader ask the page for the data file: the
packager's fetch, found once, is replaced by the page's hook with the fetch as its fallback; a
script where it is not found once (an emscripten that writes its loader otherwise) stops the
build, naming the script, rather than making a page that would fetch the data a second time.

  package_site_test.py SOURCE_DIR
"""
import glob
import gzip
import os
import subprocess
import sys
import tempfile

FETCH = ("if(!fetched)fetchRemotePackage(REMOTE_PACKAGE_NAME,REMOTE_PACKAGE_SIZE,"
         "function(data){fetched=data},handleError);")
HOOKED = ('if(!fetched)(Module["fetchDataPackage"]||fetchRemotePackage)'
          "(REMOTE_PACKAGE_NAME,REMOTE_PACKAGE_SIZE,function(data){fetched=data},handleError);")


def package(source, tmp, script):
    parts = os.path.join(tmp, "out")
    os.makedirs(parts, exist_ok=True)
    for kind, body in (("js", script), ("wasm", b"\0asm\1\0\0\0"), ("data", b"data")):
        with open(os.path.join(parts, "stadium." + kind), "wb") as f:
            f.write(body)
    site = os.path.join(tmp, "site")
    run = subprocess.run([sys.executable, os.path.join(source, "scripts", "web", "package_site.py"),
                          parts, os.path.join(source, "app", "web"),
                          os.path.join(source, "app", "icons"), site],
                         capture_output=True, text=True)
    return run, site


def main():
    source = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        run, site = package(source, tmp, b"var a=1;" + FETCH.encode() + b"var b=2;")
        if run.returncode != 0:
            failures.append(f"a script with the fetch once: status {run.returncode}, {run.stderr!r}")
        else:
            (sent,) = glob.glob(os.path.join(site, "stadium.*.js.gz"))
            with open(sent, "rb") as f:
                text = gzip.decompress(f.read()).decode()
            if text != "var a=1;" + HOOKED + "var b=2;":
                failures.append(f"the script as sent: {text!r}")
        for name, script in (("without the fetch", b"var a=1;"),
                             ("with the fetch twice", (FETCH * 2).encode())):
            run, _ = package(source, tmp, script)
            if run.returncode == 0 or "stadium.js" not in run.stderr or "fetchRemotePackage" not in run.stderr:
                failures.append(f"a script {name}: status {run.returncode}, {run.stderr!r}")

    for f in failures:
        print("FAIL " + f)
    print("package_site: " + ("ok" if not failures else f"{len(failures)} failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
