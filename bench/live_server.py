"""`equidistant --live` as the live class's benchmarks run it: on 127.0.0.1
with a folder of its own, its two lines read, its CPU and memory from /proc."""
import os
import re
import select
import subprocess
import sys
import time

kStartDeadline = 30  # seconds for the server to print its two lines


def fail(message):
    sys.exit(f"live_class: FAIL: {message}")


class Server:
    """`equidistant --live` on PORT (0: any), with its two lines read."""

    def __init__(self, program, data, page, port, log):
        self.process = subprocess.Popen(
            [program, "--live", "--port", str(port), "--no-browser", "--data", data, "--page", page],
            # A data folder of the bench's: no school CA of the user's makes it https.
            stdout=subprocess.PIPE, stderr=log, env={**os.environ, "XDG_DATA_HOME": os.path.dirname(data)})
        self.started = time.monotonic()
        printed, deadline = b"", self.started + kStartDeadline
        while printed.count(b"\n") < 2 and time.monotonic() < deadline:
            ready, _, _ = select.select([self.process.stdout], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(self.process.stdout.fileno(), 4096) if ready else b""
            if not chunk:
                break
            printed += chunk
        found = re.match(r"pupils http://[^/]+:(\d+)/\?class=(\w+)\nteacher http://127\.0\.0\.1:", printed.decode())
        if not found:
            self.process.kill()
            fail(f"the server printed {printed!r} (see {log.name})")
        self.port, self.code = int(found.group(1)), found.group(2)
        # The class is reached on the loopback alone, never on the network.
        self.pupils_url = f"http://127.0.0.1:{self.port}/?class={self.code}"

    def usage(self):
        """(CPU seconds so far, peak resident kB) from /proc."""
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        with open(f"/proc/{self.process.pid}/status") as status:
            peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"), peak

    def end(self, how):
        """Ends it with signal HOW; its (CPU seconds, peak kB, seconds alive)."""
        cpu, peak = self.usage()
        alive = time.monotonic() - self.started
        self.process.send_signal(how)
        try:
            self.process.wait(timeout=kStartDeadline)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return cpu, peak, alive
