"""A network namespace of one's own for the live class's fault tests and
benches: the script runs again inside one (unshare), where only its own
loopback exists, and may drop a share of its TCP packets there (nftables),
so nothing outside the namespace is ever touched."""
import os
import re
import shutil
import subprocess
import sys

# Set in the script run again inside its own namespace.
INSIDE = "EQUIDISTANT_OWN_NAMESPACE"
kToolDeadline = 60  # seconds for one of the tools here to answer
LOSS_TABLE = "inet loss"


class Unavailable(Exception):
    """No such namespace can be made here, or set up; the message says why."""


def inside():
    return os.environ.get(INSIDE) == "1"


def rerun_inside(deadline):
    """Runs this script again with its arguments in a namespace of its own,
    its loopback up; its exit code. Unavailable when none can be made."""
    for tool, package in (("unshare", "util-linux"), ("ip", "iproute2"), ("nft", "nftables")):
        if not shutil.which(tool):
            raise Unavailable(f"no {tool} here (Debian's {package})")
    # Root makes one alone (in a chroot too, where no user namespace can be
    # made); another user inside a user namespace of its own, where allowed.
    unshare = ["unshare", "-n"] if os.geteuid() == 0 else ["unshare", "-rn"]
    probe = subprocess.run([*unshare, "true"], capture_output=True, text=True, timeout=kToolDeadline)
    if probe.returncode != 0:
        raise Unavailable(f"no network namespace can be made here ({' '.join(unshare)}: {probe.stderr.strip()})")
    script = os.path.abspath(sys.argv[0])
    return subprocess.run([*unshare, "sh", "-c", 'ip link set lo up && exec "$@"', "sh", sys.executable, script,
                           *sys.argv[1:]], env={**os.environ, INSIDE: "1"}, timeout=deadline).returncode


def drop_packets(percent):
    """Inside: PERCENT % of the loopback's TCP packets dropped at random."""
    rules = (f"add table {LOSS_TABLE}\nadd chain {LOSS_TABLE} out {{ type filter hook output priority 0 ; }}\n"
             f"add rule {LOSS_TABLE} out oifname lo meta l4proto tcp numgen random mod 100 < {percent} counter drop\n")
    done = subprocess.run(["nft", "-f", "-"], input=rules, capture_output=True, text=True, timeout=kToolDeadline)
    if done.returncode != 0:
        raise Unavailable(f"nft failed in the network namespace: {done.stderr.strip()}")


def stop_dropping():
    """Inside: the loss ends; how many packets it dropped."""
    listing = subprocess.run(["nft", "list", "table", *LOSS_TABLE.split()], capture_output=True, text=True,
                             timeout=kToolDeadline, check=True).stdout
    subprocess.run(["nft", "delete", "table", *LOSS_TABLE.split()], timeout=kToolDeadline, check=True)
    return sum(int(n) for n in re.findall(r"counter packets (\d+)", listing))
