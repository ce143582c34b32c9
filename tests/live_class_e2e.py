#!/usr/bin/env python3
"""A live class of simulated pupils against the real class server, on
127.0.0.1 only: the server is killed midway and started again on the same
port and data, and every session it stored, exported, is byte for byte the
recording the pupil's own program wrote. A pupil with a wrong class code is
refused and says so.

With --loss P, all of it runs in a network namespace of its own (unshare),
whose loopback drops P % of the TCP packets at random (nftables); where no
such namespace can be made, the test is skipped (exit 77) and says why.

usage: live_class_e2e.py EQUIDISTANT WORKDIR [--loss P]
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

import live_namespace
from live_ws import wait_until

# Far longer than anything here takes, even on a busy machine: only what
# never comes fails the test.
DEADLINE_S = 60
SKIPPED = 77
PUPILS = ["1組01 速水", "1組02 Ōta", "1組03 \"quoted\"", "1組04 long " + "名" * 30]


def fail(message):
    sys.exit(f"live_class_e2e: {message}")


def skip(reason):
    print(f"live_class_e2e: skipped: {reason}", file=sys.stderr)
    sys.exit(SKIPPED)


def pupil_script(seed):
    """About eight seconds of a pupil: a click every 1 to 2.5 s, with moves
    between, and the close."""
    rng = random.Random(seed)
    lines, at = [], 300
    while at < 7000:
        x, y = rng.randrange(40, 600), rng.randrange(40, 430)
        lines += [f"{at} {x} {y} 0", f"{at + 40} {x} {y} 1", f"{at + 100} {x} {y} 0"]
        at += rng.randrange(1000, 2500)
    return "\n".join(lines + [f"{at} close"]) + "\n"


class Server:
    """`equidistant --live` on a port, with its two address lines read."""

    def __init__(self, binary, data, page, port, log):
        self.process = subprocess.Popen(
            [binary, "--live", "--port", str(port), "--data", data, "--page", page, "--no-browser"],
            stdout=subprocess.PIPE, stderr=log, text=True)
        self.urls = {}
        deadline = time.monotonic() + DEADLINE_S
        while len(self.urls) < 2 and time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                fail(f"the server ended before it told its addresses (exit {self.process.wait()})")
            found = re.match(r"(pupils|teacher) (\S+)$", line.strip())
            if found:
                self.urls[found.group(1)] = found.group(2)
        if len(self.urls) < 2:
            fail(f"the server told no addresses in time: {self.urls}")
        found = re.match(r"http://[^/]+:(\d+)/\?class=(\w+)$", self.urls["pupils"])
        if not found:
            fail(f"the pupils' address is not http://ADDRESS:PORT/?class=CODE: {self.urls['pupils']}")
        self.port, self.code = int(found.group(1)), found.group(2)
        # The tests reach it on the loopback, never on the network.
        self.pupils_url = f"http://127.0.0.1:{self.port}/?class={self.code}"

    def kill(self):
        self.process.kill()
        self.process.wait(DEADLINE_S)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(DEADLINE_S)


def exported(binary, data, out):
    """The bytes of every stored session, as --live-export writes them."""
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([binary, "--live-export", data, out], check=True, timeout=DEADLINE_S, capture_output=True)
    texts = []
    for folder, _, names in os.walk(out):
        for name in names:
            with open(os.path.join(folder, name), "rb") as file:
                texts.append(file.read())
    return texts


def wait_for(what, done):
    if not wait_until(done, DEADLINE_S):
        fail(f"{what}: not by the deadline")


def main():
    binary, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    loss = int(sys.argv[4]) if sys.argv[3:4] == ["--loss"] else 0
    try:
        if loss and not live_namespace.inside():
            sys.exit(live_namespace.rerun_inside(10 * DEADLINE_S))
        if loss:
            live_namespace.drop_packets(loss)
    except live_namespace.Unavailable as why:
        skip(str(why))
    shutil.rmtree(work, ignore_errors=True)
    data, page = os.path.join(work, "data"), os.path.join(work, "page")
    os.makedirs(page)
    with open(os.path.join(page, "index.html"), "w") as index:
        index.write("<!DOCTYPE html><title>page</title>\n")
    log = open(os.path.join(work, "server.log"), "w")
    server = Server(binary, data, page, 0, log)

    pupils = []
    for i, name in enumerate(PUPILS):
        script, record = os.path.join(work, f"script-{i}.txt"), os.path.join(work, f"record-{i}.txt")
        with open(script, "w") as file:
            file.write(pupil_script(i))
        pupils.append((record, subprocess.Popen(
            [binary, "--headless", "--input", script, "--join", server.pupils_url, "--pupil", name,
             "--record", record], stderr=subprocess.PIPE, text=True)))

    # Midway, once every pupil has something stored, the server dies and
    # comes back on its port and data; the class goes on.
    header_end = b"--input FILE\n"
    wait_for("every pupil's first lines stored", lambda: sum(
        not text.endswith(header_end) for text in exported(binary, data, os.path.join(work, "midway"))) == len(PUPILS))
    server.kill()
    restarted = Server(binary, data, page, server.port, log)
    if restarted.code != server.code:
        fail(f"the class code changed at the restart: {server.code} then {restarted.code}")

    # A wrong code is refused, and the pupil says so.
    wrong = subprocess.run(
        [binary, "--headless", "--input", os.path.join(work, "script-0.txt"), "--join",
         f"http://127.0.0.1:{server.port}/?class=WRONG{server.code}", "--pupil", "x"],
        capture_output=True, text=True, timeout=DEADLINE_S + 20)
    if wrong.returncode == 0 or "refused" not in wrong.stderr:
        fail(f"a wrong class code: exit {wrong.returncode}, {wrong.stderr!r}")

    for record, process in pupils:
        try:
            _, errors = process.communicate(timeout=DEADLINE_S)
        except subprocess.TimeoutExpired:
            process.kill()
            fail(f"{record}: the pupil did not end")
        if process.returncode != 0:
            fail(f"{record}: the pupil ended with {process.returncode}: {errors}")

    stored = sorted(exported(binary, data, os.path.join(work, "export")))
    recorded = []
    for record, _ in pupils:
        with open(record, "rb") as file:
            recorded.append(file.read())
    if stored != sorted(recorded):
        fail(f"the stored sessions differ from the pupils' own recordings (see {work})")
    if loss:
        lost = live_namespace.stop_dropping()
        if lost == 0:
            fail("no packet was dropped: the loss never took")
        print(f"live_class_e2e: {lost} packets dropped at {loss} %", file=sys.stderr)
    restarted.stop()
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
