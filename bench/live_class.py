#!/usr/bin/env python3
"""A live class on 127.0.0.1: `equidistant --live --port 0 --no-browser` on a
folder of its own, PUPILS simulated pupils playing SECONDS of lesson each at a
pupil's pace, then every session the server stored, exported, compared byte
for byte with the recording the pupil's own program wrote. Optionally with
packet loss, in a network namespace of the bench's own whose loopback drops
them (tests/live_namespace.py: unshare and nftables, nothing outside it
touched), and the server killed midway and started again on its port and data.

Prints the teacher's program's CPU over the run and its peak memory, beside
the floor (bench/live_floor.py): the acknowledgement round trip on loopback
and the cost of replaying the pupils' recordings.

usage: live_class.py PROGRAM WORKDIR PUPILS SECONDS [--loss P] [--restart] [--tries N]
Run it through bench/live_class.sh, which makes the folder and removes it."""
import argparse
import os
import random
import signal
import subprocess
import sys
import time

import live_floor
from live_server import Server, fail

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import live_namespace  # noqa: E402  (the tests' own, shared)

kEndGrace = 90  # seconds past the script's end for every pupil to finish
kSetUp = 600  # seconds beyond the class for the namespace's run: the floor, the export


def pupil_script(seed, seconds):
    """A pupil's SECONDS of lesson: the pointer moves to a place on the
    canvas, below the menu, and presses there, a click every 1 to 2.5 s; now
    and then a right click erases a point. Ends with the close."""
    rng = random.Random(seed)
    lines, at = [], rng.randrange(300, 1200)
    x, y = rng.randrange(40, 600), rng.randrange(40, 430)
    while at < seconds * 1000 - 600:
        tx, ty = rng.randrange(40, 600), rng.randrange(40, 430)
        steps = rng.randrange(3, 10)
        for k in range(1, steps + 1):
            lines.append(f"{at} {x + (tx - x) * k // steps} {y + (ty - y) * k // steps} 0")
            at += rng.randrange(20, 50)
        x, y = tx, ty
        button = 2 if rng.random() < 0.1 else 1
        lines += [f"{at} {x} {y} {button}", f"{at + rng.randrange(60, 160)} {x} {y} 0"]
        at += rng.randrange(1000, 2500)
    return "\n".join(lines + [f"{max(at, seconds * 1000)} close"]) + "\n"


def run_pupils(program, work, server, count, seconds):
    pupils = []
    for n in range(1, count + 1):
        script, record = f"{work}/script-{n:02d}.txt", f"{work}/record-{n:02d}.txt"
        with open(script, "w") as file:
            file.write(pupil_script(n, seconds))
        log = open(f"{work}/pupil-{n:02d}.log", "w")
        pupils.append((record, log, subprocess.Popen(
            [program, "--headless", "--input", script, "--join", server.pupils_url, "--pupil", f"生徒{n:02d}",
             "--record", record], stdout=log, stderr=log)))
    return pupils


def wait_pupils(pupils, deadline):
    failed = []
    for record, log, process in pupils:
        try:
            process.wait(timeout=max(1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        log.close()
        if process.returncode != 0:
            failed.append(f"{log.name} (exit {process.returncode})")
    return failed


def compare_export(program, data, out, records):
    """How many of RECORDS the export holds byte for byte, and the export's count."""
    done = subprocess.run([program, "--live-export", data, out], timeout=60, capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"--live-export: {done.stderr}")
    stored = []
    for name in os.listdir(out):
        with open(os.path.join(out, name), "rb") as file:
            stored.append(file.read())
    equal = 0
    for record in records:
        with open(record, "rb") as file:
            mine = file.read()
        if mine in stored:
            stored.remove(mine)
            equal += 1
    return equal, equal + len(stored)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("work")
    parser.add_argument("pupils", type=int)
    parser.add_argument("seconds", type=float)
    parser.add_argument("--loss", type=int, default=0)
    parser.add_argument("--restart", action="store_true")
    parser.add_argument("--tries", type=int, default=50, help="round trips timed for the floor, at most")
    args = parser.parse_args()
    try:
        if args.loss and not live_namespace.inside():
            sys.exit(live_namespace.rerun_inside(args.seconds + kEndGrace + kSetUp))
        if args.loss:
            live_namespace.drop_packets(args.loss)
    except live_namespace.Unavailable as why:
        print(f"live_class: skipped: --loss: {why}", file=sys.stderr)
        sys.exit(0)
    program, work = os.path.abspath(args.program), os.path.abspath(args.work)
    data, page = f"{work}/data", f"{work}/page"
    os.makedirs(page)
    with open(f"{page}/index.html", "w") as index:
        index.write("<!DOCTYPE html><title>page</title>\n")
    log = open(f"{work}/server.log", "w")

    server = Server(program, data, page, 0, log)
    pupils = []
    try:
        pupils = run_pupils(program, work, server, args.pupils, args.seconds)
        began = time.monotonic()
        ended = []
        if args.restart:
            time.sleep(args.seconds / 2)
            ended.append(server.end(signal.SIGKILL))
            code = server.code
            server = Server(program, data, page, server.port, log)
            if server.code != code:
                fail(f"the class code changed at the restart: {code}, then {server.code}")
        failed = wait_pupils(pupils, began + args.seconds + kEndGrace)
        ended.append(server.end(signal.SIGTERM))
    finally:
        for _, _, process in pupils:
            if process.poll() is None:
                process.kill()
        if server.process.poll() is None:
            server.process.kill()
        # The floor is measured without the loss.
        if args.loss:
            lost = live_namespace.stop_dropping()
    records = [record for record, _, _ in pupils]
    equal, exported = compare_export(program, data, f"{work}/export", records)

    cpu = sum(e[0] for e in ended)
    alive = sum(e[2] for e in ended)
    variant = "".join([f", {args.loss} % packet loss" if args.loss else "",
                       ", the server killed and restarted midway" if args.restart else ""])
    print(f"live class: {args.pupils} pupils for {args.seconds:g} s{variant}")
    print(f"sessions: {equal} of {args.pupils} pupils' recordings exported byte-equal ({exported} exported)")
    if args.loss:
        print(f"loss: {lost} packets dropped on the namespace's loopback")
    print(f"teacher's program: CPU {100 * cpu / alive:.1f} % of a core ({cpu:.2f} s in {alive:.1f} s), "
          f"peak memory {max(e[1] for e in ended) / 1024:.1f} MB (VmHWM)")
    live_floor.report(program, work, records, args.tries)
    if failed:
        fail("pupils that did not end well: " + ", ".join(failed))
    if equal != args.pupils or exported != args.pupils:
        fail(f"the stored sessions differ from the pupils' own recordings (see {work})")


if __name__ == "__main__":
    main()
