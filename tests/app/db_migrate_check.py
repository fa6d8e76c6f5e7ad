# tagwell-dev db migrate on a version 1 file made by Python's own sqlite3, and on a new path.
import os
import sqlite3
import subprocess
import sys

tool, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
old = os.path.join(work, "UserDB.db")
new = os.path.join(work, "new", "UserDB.db")
for path in (old, new):
    if os.path.exists(path):
        os.remove(path)
os.makedirs(os.path.dirname(new), exist_ok=True)

columns = ('"id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "title" TEXT NOT NULL, "fileDir" TEXT NOT NULL, '
           '"fileName" TEXT NOT NULL, "fileInternal" INTEGER NOT NULL, "timestamp" INTEGER NOT NULL, '
           '"width" REAL NOT NULL, "height" REAL NOT NULL, "saveNet" INTEGER NOT NULL, '
           '"saveNetErrorTimes" INTEGER NOT NULL, "netId" TEXT NOT NULL')
db = sqlite3.connect(old)
for table in ("template", "record"):
    db.execute(f'CREATE TABLE "{table}" ({columns})')
    db.executemany(f'INSERT INTO "{table}" (title, fileDir, fileName, fileInternal, timestamp, width, height, '
                   'saveNet, saveNetErrorTimes, netId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
                   [("Shelf", "/d", "Shelf.tqz", 1, 1700000000000, 50.0, 30.0, 2, 0, "n1"),
                    ("Box", "/e", "Box.tqz", 0, 1700000000001, 40.0, 20.0, 0, 1, "")])
db.execute("PRAGMA user_version = 1")
db.commit()
db.close()


def run(path):
    result = subprocess.run([tool, "db", "migrate", path], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"tagwell-dev failed on {path}: {result.stderr}")
    return result.stdout


failures = []
output = run(old)
if output != "version 3\ntemplate 2 rows\nrecord 2 rows\n":
    failures.append(f"unexpected output {output!r}")
db = sqlite3.connect(old)
if db.execute("PRAGMA user_version").fetchone()[0] != 3:
    failures.append("the old file is not at version 3")
for table in ("template", "record"):
    rows = db.execute(f'SELECT title, fileBookmark, customized FROM "{table}" ORDER BY id').fetchall()
    if rows != [("Shelf", "", 0), ("Box", "", 0)]:
        failures.append(f"{table} rows read {rows}")
db.close()

output = run(new)
if output != "version 3\ntemplate 0 rows\nrecord 0 rows\n":
    failures.append(f"unexpected output on a new file {output!r}")
db = sqlite3.connect(new)
tables = sorted(r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('template', 'record')"))
if tables != ["record", "template"]:
    failures.append(f"the new file holds the tables {tables}")
for table in ("template", "record"):
    names = [r[1] for r in db.execute(f'PRAGMA table_info("{table}")')]
    if len(names) != 13:
        failures.append(f"{table} has the columns {names}")
db.close()

if failures:
    sys.exit("\n".join(failures))
print("ok")
