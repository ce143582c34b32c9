"""The floor beneath the live class's figures: the acknowledgement round trip
on loopback, on a server of its own that nothing else loads (a join with the
session's first chunk, back to back, which waits for the server's commit
group; and an append alone, which waits for its commit), and the replay's own
cost (the headless player on the pupils' recordings, one after another)."""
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

kTriesBudget = 30  # seconds the timed round trips may take in all
kReplayTimeout = 120  # seconds for one recording's replay
kIdle = 0.1  # seconds, past the server's commit group, for an append on a writer that waits for nothing


def spread(samples):
    """"median M ms, p95 P ms" of samples in seconds."""
    ordered = sorted(samples)
    p95 = ordered[max(0, math.ceil(0.95 * len(ordered)) - 1)]
    return f"median {1000 * statistics.median(ordered):.1f} ms, p95 {1000 * p95:.1f} ms"


def opening(record):
    """The recording's header with its first step line, its next step line,
    and its version and fingerprint."""
    with open(record, encoding="utf-8") as file:
        lines = file.read().splitlines(keepends=True)
    header = [line for line in lines if line.startswith("#")]
    fields = dict(line[2:].rstrip("\n").split(": ", 1) for line in header if ": " in line)
    return "".join(header) + lines[len(header)], lines[len(header) + 1], fields["version"], fields["fingerprint"]


def exchange(pupil, message, expected):
    """Seconds from sending MESSAGE to its answer, which must be EXPECTED
    (for the keys it names)."""
    began = time.perf_counter()
    pupil.send(message)
    answer = pupil.receive()
    took = time.perf_counter() - began
    if any(answer.get(key) != value for key, value in expected.items()):
        fail(f"the floor's {message['t']}: {answer}")
    return took, answer


def round_trips(server, record, tries):
    """For each try, seconds: a join, its first chunk and its ack, back to
    back as a page opens; and an append to its ack on a writer that has been
    idle for longer than its commit group."""
    first, second, version, fingerprint = opening(record)
    opened, alone = [], []
    deadline = time.monotonic() + kTriesBudget
    for n in range(tries):
        if time.monotonic() > deadline:
            break
        pupil = live_ws.Pupil(server.port)
        session = f"floor-{n}"
        joining, joined = exchange(pupil, {"t": "join", "code": server.code, "pupil": session, "session": session,
                                           "fingerprint": fingerprint, "version": version}, {"t": "joined"})
        at = len(first.encode())
        appending, _ = exchange(pupil, {"t": "append", "session": session, "token": joined["token"], "offset": 0,
                                        "bytes": first}, {"t": "ack", "offset": at})
        opened.append(joining + appending)
        time.sleep(kIdle)
        took, _ = exchange(pupil, {"t": "append", "session": session, "token": joined["token"], "offset": at,
                                   "bytes": second}, {"t": "ack", "offset": at + len(second.encode())})
        alone.append(took)
        pupil.close()
        time.sleep(kIdle)
    return opened, alone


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


def report(program, work, records, tries):
    data, page = f"{work}/floor-data", f"{work}/page"
    with open(f"{work}/floor-server.log", "w") as log:
        server = Server(program, data, page, 0, log)
        try:
            opened, alone = round_trips(server, records[0], tries)
        finally:
            server.end(signal.SIGTERM)
    print(f"floor: acknowledgement round trip on loopback, a server of its own ({len(opened)} tries): "
          f"join+append+ack {spread(opened)}; append to ack on an idle writer {spread(alone)}")
    walls, cpu = replay_costs(program, records)
    # The pupils play at once: the class's lesson lasts as long as one pupil's.
    lesson = statistics.mean(lesson_seconds(record) for record in records)
    print(f"floor: replaying the {len(records)} recordings headless, {spread(walls)} each; "
          f"{cpu:.2f} s of CPU in all, {100 * cpu / lesson:.2f} % of a core "
          f"to replay the whole class as it happens")
