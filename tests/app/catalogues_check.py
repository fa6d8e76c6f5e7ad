# tagwell-dev catalogues without a server, against tagwell-dev api-server, and again without it: the
# defaults first with nothing written, then the server's lists, then the cached copies of those lists.
import json
import os
import shutil
import socket
import subprocess
import sys

tool, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
data, api = os.path.join(work, "data"), os.path.join(work, "api")
os.makedirs(data)
os.makedirs(api)
support = os.path.join(data, "com.brennet.tagwell")


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(origin):
    env = dict(os.environ, TAGWELL_API=origin)
    out = subprocess.run([tool, "catalogues", "--data", data], env=env, capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    return {line.split()[0]: (int(line.split()[1]), line.split()[2]) for line in out.stdout.splitlines()}


checked = ["areas", "phone_countries", "device_config", "classifications"]
offline = f"http://127.0.0.1:{closed_port()}"

first = run(offline)
for name in checked:
    assert first[name][1] == "asset" and first[name][0] > 0, (name, first[name])
assert not os.listdir(os.path.join(support, "beans")), "catalogue files written without a server"
with open(os.path.join(support, "storage.json")) as f:
    assert json.load(f) == {}, "catalogues stored without a server"

server = subprocess.Popen([tool, "api-server", "--port", "0", "--data", api], stdout=subprocess.PIPE, text=True)
try:
    origin = server.stdout.readline().strip()
    assert origin.startswith("http://127.0.0.1:"), origin
    second = run(origin)
finally:
    server.kill()
    server.wait()
for name in checked:
    assert second[name][1] == "server", (name, second[name])
assert second["device_config"][0] == 2 and second["areas"][0] == 2, second

third = run(offline)
for name in checked:
    assert third[name] == (second[name][0], "cache"), (name, third[name])
print("catalogues: assets, then server, then cache")
