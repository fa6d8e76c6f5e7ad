# `make run`'s script, scripts/run-local.sh, with the real local API server and an application that only
# reports what it was given: the server runs on a free loopback port with its data in the local folder and
# answers the catalogues, the application gets its origin, the folder printer and its own data folder, and
# the server is gone once the application has ended. With TAGWELL_API set no server starts: "product" leaves
# the application on the product's hosts, an origin is passed on.
import json
import os
import shutil
import socket
import subprocess
import sys
import urllib.parse

script, dev, work = (os.path.abspath(argument) for argument in sys.argv[1:4])
shutil.rmtree(work, ignore_errors=True)
bin_dir, local, home = (os.path.join(work, name) for name in ("build/bin", "local", "home"))
os.makedirs(bin_dir)
os.makedirs(home)
os.symlink(dev, os.path.join(bin_dir, "tagwell-dev"))
report = os.path.join(work, "report.json")
# The application: what it was given, and the classification catalogue as the server answers it.
with open(os.path.join(bin_dir, "tagwell"), "w") as app:
    app.write(f"""#!{sys.executable}
import json, os, sys, urllib.request
api = os.environ.get("TAGWELL_API")
seen = {{"api": api, "folder": os.environ.get("TAGWELL_PRINT_FOLDER"), "args": sys.argv[1:]}}
if os.environ.get("TAGWELL_PRINT_FOLDER"):
    with urllib.request.urlopen(api + "/api/v1/classification/structures", timeout=60) as answer:
        seen["envelope"] = sorted(json.load(answer))
json.dump(seen, open({report!r}, "w"))
""")
os.chmod(os.path.join(bin_dir, "tagwell"), 0o755)

env = {key: value for key, value in os.environ.items() if key not in ("TAGWELL_API", "TAGWELL_PRINT_FOLDER")}
env.update(HOME=home, TAGWELL_LOCAL=local)


def run(extra=None, *arguments):
    if os.path.exists(report):
        os.remove(report)
    done = subprocess.run(["bash", script, os.path.join(work, "build"), *arguments], env=dict(env, **(extra or {})),
                          capture_output=True, text=True, timeout=300)
    seen = json.load(open(report)) if os.path.exists(report) else None
    return done, seen


failures = []
done, seen = run(None, "label.tqz")
if done.returncode != 0 or not seen:
    failures.append(f"make run ended with {done.returncode}: {done.stdout!r} {done.stderr!r}")
else:
    origin = urllib.parse.urlsplit(seen["api"])
    if origin.scheme != "http" or origin.hostname != "127.0.0.1" or not origin.port:
        failures.append(f"the application was given {seen['api']!r}, not the local server's loopback origin")
    if seen.get("envelope") != ["code", "data", "err", "msg"]:
        failures.append(f"the local server answered the catalogue with {seen.get('envelope')!r}")
    if seen["folder"] != os.path.join(local, "printed") or not os.path.isdir(seen["folder"]):
        failures.append(f"the folder printer writes to {seen['folder']!r}")
    if seen["args"] != ["--data", os.path.join(local, "app"), "label.tqz"]:
        failures.append(f"the application was started with {seen['args']!r}")
    if not os.path.exists(os.path.join(local, "api-server", "api.db")):
        failures.append("the server's data is not in the local folder")
    if origin.port:
        try:
            socket.create_connection(("127.0.0.1", origin.port), timeout=5).close()
            failures.append("the server still answers after the application ended")
        except OSError:
            pass
    if seen["api"] not in done.stdout:
        failures.append(f"the terminal does not name the server: {done.stdout!r}")

for value, expected in (("product", None), ("http://127.0.0.1:9", "http://127.0.0.1:9")):
    done, seen = run({"TAGWELL_API": value})
    if done.returncode != 0 or not seen or seen["api"] != expected or seen["folder"] is not None:
        failures.append(f"TAGWELL_API={value}: {seen!r}, {done.stderr!r}")

print("\n".join(failures) or "make run starts the server, runs the application against it and stops the server")
sys.exit(1 if failures else 0)
