# The application as a user starts it twice: the second start, given a template document, hands it to the
# running instance and ends with 0 without a window; the first registers the file in "UserDB.db" (read here
# with Python's own sqlite3) and keeps running. A start with another support folder runs as an instance of
# its own beside the first and registers the document in its own database.
import atexit
import glob
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

app, work = sys.argv[1], sys.argv[2]
# Instrumented builds start several times slower; their build passes a larger factor for every wait.
patience = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
shutil.rmtree(work, ignore_errors=True)
data, other, files = (os.path.join(work, name) for name in ("data", "other", "files"))
for folder in (data, other, files):
    os.makedirs(folder)
# The single-instance socket lives in the temporary folder, and a local socket's path must stay under 108
# bytes: a folder inside a deep build tree (the sanitizer build's) leaves no room for it.
temp = tempfile.mkdtemp(prefix="tagwell-")
atexit.register(shutil.rmtree, temp, True)
env = dict(os.environ, TMPDIR=temp, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=temp,
           TAGWELL_API="http://127.0.0.1:9")  # nothing answers there: no request leaves the machine
document = os.path.join(files, "Shelf label.tqz")
with open(document, "w", encoding="utf-8") as out:
    json.dump({"title": "inside", "width": 50.0, "height": 30.0}, out)
def database_of(folder):
    return os.path.join(folder, "com.brennet.tagwell", "db", "UserDB.db")


def wait(condition, seconds):
    end = time.monotonic() + seconds * patience
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.1)
    return False


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()


def rows(database=database_of(data)):
    if not os.path.exists(database):
        return []
    db = sqlite3.connect(database)
    try:
        return db.execute('SELECT title, fileDir, fileName, fileInternal FROM "template"').fetchall()
    except sqlite3.OperationalError:
        return []
    finally:
        db.close()


first = subprocess.Popen([app, "--data", data], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    # The running instance listens on a socket in the temporary folder.
    if not wait(lambda: glob.glob(os.path.join(temp, "A0488AD7-D9E4-4632-90CF-ACA24C18B7DB-*")), 30):
        sys.exit("the first instance never listened")
    second = subprocess.run([app, "--data", data, document], env=env, timeout=30 * patience,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if second.returncode != 0:
        sys.exit(f"the second start ended with {second.returncode}")
    if not wait(lambda: rows() == [("Shelf label", files, "Shelf label.tqz", 0)], 15):
        sys.exit(f"the document was not registered: {rows()}")
    if first.poll() is not None:
        sys.exit(f"the first instance ended with {first.returncode}")
    beside = subprocess.Popen([app, "--data", other, document], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        if not wait(lambda: rows(database_of(other)) == [("Shelf label", files, "Shelf label.tqz", 0)], 30):
            sys.exit(f"the start with another folder did not register the document: {rows(database_of(other))}, "
                     f"ended with {beside.poll()}")
        if beside.poll() is not None or first.poll() is not None:
            sys.exit(f"an instance ended: {beside.poll()}, {first.poll()}")
        if len(glob.glob(os.path.join(temp, "A0488AD7-D9E4-4632-90CF-ACA24C18B7DB-*"))) != 2:
            sys.exit("the two instances do not listen on two sockets")
    finally:
        stop(beside)
finally:
    stop(first)
print("second start handed over its document; another folder ran beside it")
