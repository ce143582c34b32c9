"""The floor beneath the live class's figures: the acknowledgement round trip
on loopback (a join, the session's first chunk and its acknowledgement, on a
server of its own that nothing else loads), and the replay's own cost (the
headless player on the pupils' recordings, one after another)."""
import math
import os
import resource
import signal
import statistics
import subprocess
import sys
import time

from live_server import Server, fail

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import live_ws  # noqa: E402

kTries = 50  # round trips timed, at most
kTriesBudget = 30  # seconds they may take in all
kReplayTimeout = 120  # seconds for one recording's replay


def spread(samples):
    """"median M ms, p95 P ms" of samples in seconds."""
    ordered = sorted(samples)
    p95 = ordered[max(0, math.ceil(0.95 * len(ordered)) - 1)]
    return f"median {1000 * statistics.median(ordered):.1f} ms, p95 {1000 * p95:.1f} ms"


def first_chunk(record):
    """The recording's header and first step line, and its version and fingerprint."""
    with open(record, encoding="utf-8") as file:
        lines = file.read().splitlines(keepends=True)
    header = [line for line in lines if line.startswith("#")]
    fields = dict(line[2:].rstrip("\n").split(": ", 1) for line in header if ": " in line)
    return "".join(header) + lines[len(header)], fields["version"], fields["fingerprint"]


def round_trips(server, record):
    """(join to ack, append to ack) in seconds, for each try."""
    chunk, version, fingerprint = first_chunk(record)
    size = len(chunk.encode())
    exchanges, appends = [], []
    deadline = time.monotonic() + kTriesBudget
    for n in range(kTries):
        if time.monotonic() > deadline:
            break
        pupil = live_ws.Pupil(server.port)
        session = f"floor-{n}"
        began = time.perf_counter()
        pupil.send({"t": "join", "code": server.code, "pupil": session, "session": session,
                    "fingerprint": fingerprint, "version": version})
        joined = pupil.receive()
        if joined.get("t") != "joined":
            fail(f"the floor's join: {joined}")
        appended = time.perf_counter()
        pupil.send({"t": "append", "session": session, "token": joined["token"], "offset": 0, "bytes": chunk})
        ack = pupil.receive()
        done = time.perf_counter()
        pupil.close()
        if ack != {"t": "ack", "session": session, "offset": size}:
            fail(f"the floor's append: {ack}")
        exchanges.append(done - began)
        appends.append(done - appended)
    return exchanges, appends


def lesson_seconds(record):
    with open(record, encoding="utf-8") as file:
        last = file.read().splitlines()[-1]
    return float(last.split()[0]) / 1000


def replay_costs(program, records):
    """(wall seconds of each replay, CPU seconds of them all)."""
    walls = []
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    for record in records:
        began = time.perf_counter()
        subprocess.run([program, "--headless", "--input", record], check=True, timeout=kReplayTimeout,
                       stdout=subprocess.DEVNULL)
        walls.append(time.perf_counter() - began)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return walls, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def report(program, work, records):
    data, page = f"{work}/floor-data", f"{work}/page"
    with open(f"{work}/floor-server.log", "w") as log:
        server = Server(program, data, page, 0, log)
        try:
            exchanges, appends = round_trips(server, records[0])
        finally:
            server.end(signal.SIGTERM)
    print(f"floor: join+append+ack on loopback {spread(exchanges)}; append to ack {spread(appends)} "
          f"({len(exchanges)} tries, a server of its own)")
    walls, cpu = replay_costs(program, records)
    # The pupils play at once: the class's lesson lasts as long as one pupil's.
    lesson = statistics.mean(lesson_seconds(record) for record in records)
    print(f"floor: replaying the {len(records)} recordings headless, {spread(walls)} each; "
          f"{cpu:.2f} s of CPU in all, {100 * cpu / lesson:.2f} % of a core "
          f"to replay the whole class as it happens")
