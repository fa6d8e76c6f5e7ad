# `make run` twice, with the real local API server: a user signed in during the first run is still signed in
# at the second, after the script stopped the server and started it again. The application here keeps its
# sign-in as the real one does, for the server's origin with its port, and sends it only to that origin. A
# third run, whose last port another program holds, still starts, on another port.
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
terminal = os.path.join(work, "terminal.txt")
account = "ann@example.com"
# Signs in by a code the first time (the server prints the code in the terminal), keeps the token with the
# origin, and at every later start asks who it is, with the token only when the origin is the same.
with open(os.path.join(bin_dir, "tagwell"), "w") as app:
    app.write(f"""#!{sys.executable}
import json, os, re, sys, time, urllib.error, urllib.request
api = os.environ["TAGWELL_API"]
kept = os.path.join(sys.argv[sys.argv.index("--data") + 1], "sign-in.json")
def call(path, body=None, token=None):
    request = urllib.request.Request(api + path, data=None if body is None else json.dumps(body).encode(),
                                     headers={{"Content-Type": "application/json", **({{"Authorization": token}} if token else {{}})}})
    try:
        with urllib.request.urlopen(request, timeout=60) as answer:
            return answer.status, json.load(answer)
    except urllib.error.HTTPError as refusal:
        return refusal.code, None
seen = {{"api": api}}
if not os.path.exists(kept):
    call("/api/v1/verify-code/send-verify-code", {{"username": {account!r}, "type": "LOGIN_VERIFY_CODE"}})
    code = None
    for _ in range(600):
        found = re.findall(r"verification code LOGIN_VERIFY_CODE {account} (\\d+)", open({terminal!r}).read())
        if found:
            code = found[-1]
            break
        time.sleep(0.1)
    status, answer = call("/api/v1/auth/code-login", {{"username": {account!r}, "code": code}})
    json.dump({{"origin": api, "token": answer["data"]["token"]}}, open(kept, "w"))
    seen["signed_in"] = status
else:
    session = json.load(open(kept))
    token = session["token"] if session["origin"] == api else None
    status, answer = call("/api/v1/user/inspect", token=token)
    seen["who"] = status, answer and answer.get("data", {{}}).get("name")
json.dump(seen, open({report!r}, "w"))
""")
os.chmod(os.path.join(bin_dir, "tagwell"), 0o755)

env = {key: value for key, value in os.environ.items() if key not in ("TAGWELL_API", "TAGWELL_PRINT_FOLDER")}
env.update(HOME=home, TAGWELL_LOCAL=local)


def run():
    if os.path.exists(report):
        os.remove(report)
    with open(terminal, "w") as err:
        done = subprocess.run(["bash", script, os.path.join(work, "build")], env=env, stdout=subprocess.PIPE,
                              stderr=err, text=True, timeout=300)
    seen = json.load(open(report)) if os.path.exists(report) else None
    return done, seen, open(terminal).read()


def answers(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=5).close()
        return True
    except OSError:
        return False


failures = []
first, second = run(), run()
for name, (done, seen, said) in (("first", first), ("second", second)):
    if done.returncode != 0 or not seen:
        failures.append(f"the {name} run ended with {done.returncode}: {done.stdout!r} {said!r}")
if not failures:
    port = urllib.parse.urlsplit(first[1]["api"]).port
    if first[1].get("signed_in") != 200:
        failures.append(f"the first run did not sign in: {first[1]!r} {first[2]!r}")
    if second[1]["api"] != first[1]["api"]:
        failures.append(f"the second run's server is at {second[1]['api']}, the first's at {first[1]['api']}")
    if second[1].get("who") != [200, account]:
        failures.append(f"the second run is not signed in: {second[1]!r}")
    if answers(port):
        failures.append("the server still answers after the application ended")
    # Another program on the last port: the server takes another one, and the run goes on.
    other = socket.socket()
    # The ended server's connections may still linger on the port; a listener is what must stand there.
    other.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    other.bind(("127.0.0.1", port))
    other.listen(1)
    done, seen, said = run()
    other.close()
    if done.returncode != 0 or not seen or urllib.parse.urlsplit(seen["api"]).port == port:
        failures.append(f"with the last port taken the run gave {done.returncode}, {seen!r}, {said!r}")
    elif f"port {port} of the last run is taken" not in said:
        failures.append(f"the terminal does not say the last port was taken: {said!r}")

print("\n".join(failures) or "make run keeps the sign-in from one run to the next")
sys.exit(1 if failures else 0)
