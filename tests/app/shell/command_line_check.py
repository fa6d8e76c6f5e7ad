# The application's own answers on the command line: --help and --version print and end with 0 before
# anything starts (no display, nothing created in the home, data or temporary folders); an unknown option
# prints the usage on the error stream and ends with 2, and so does a TAGWELL_API that is set but refused,
# before anything starts or is sent.
import os
import shutil
import subprocess
import sys

app, work = os.path.abspath(sys.argv[1]), sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
os.makedirs(home)
env = {key: value for key, value in os.environ.items() if not key.startswith(("XDG_", "QT_", "DISPLAY", "WAYLAND"))}
env.update(HOME=home, TMPDIR=home, XDG_RUNTIME_DIR=home)


def run(*arguments, api=None):
    return subprocess.run([app, *arguments], env=dict(env, TAGWELL_API=api) if api else env, cwd=home,
                          capture_output=True, text=True, timeout=120)


failures = []
for arguments, code, stream, text, api in (
        (["--help"], 0, "stdout", "usage: tagwell [--data DIR]", None),
        (["--data", os.path.join(home, "data"), "--help"], 0, "stdout", "--version", None),
        (["--version"], 0, "stdout", "tagwell 1.5.1", None),
        (["--bogus"], 2, "stderr", "tagwell: unknown option --bogus", None),
        (["--data"], 2, "stderr", "usage: tagwell", None),
        # Qt's own options are Qt's: the application's answers come all the same.
        (["-platform", "offscreen", "--help"], 0, "stdout", "usage: tagwell [--data DIR]", None),
        (["--style", "fusion", "-reverse", "--version"], 0, "stdout", "tagwell 1.5.1", None),
        (["-platform", "offscreen", "--data"], 2, "stderr", "--data needs a folder", None),
        ([], 2, "stderr", "TAGWELL_API=http://127.0.0.2:9 is refused", "http://127.0.0.2:9"),
):
    done = run(*arguments, api=api)
    shown = getattr(done, stream)
    if done.returncode != code or text not in shown:
        failures.append(f"{arguments}: ended with {done.returncode}, {stream}: {shown!r}, stderr: {done.stderr!r}")
    left = [os.path.join(folder, name) for folder, dirs, files in os.walk(home) for name in dirs + files]
    if left:
        failures.append(f"{arguments} created {left}")
        shutil.rmtree(home)
        os.makedirs(home)
if failures:
    sys.exit("\n".join(failures))
print("--help, --version, an unknown option and a refused API host answered without starting")
