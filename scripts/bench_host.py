"""What the bench scripts that run korvid-standin share: the programs of a bench build,
a free port, a process's processor time."""
import os
import signal
import socket
import subprocess
import sys

PLUGINS = ["ravelin", "kestrix", "zonwarden", "shapewright", "emitcheck", "orbitar", "rulesmith", "proximap",
           "pairmeter", "lagwatch", "panekeys", "kindtagger"]
_TICKS = os.sysconf("SC_CLK_TCK")


def programs(build, script, no_build_variable):
    """The host, the DIS sender and the twelve plug-ins of the build; the script ends
    with the missing one named."""
    standin = os.path.join(build, "standin/app/korvid-standin")
    sender = os.path.join(build, "plugins/kestrix/bench/dis_sender")
    for path in [standin, sender] + [plugin(build, p) for p in PLUGINS]:
        if not os.path.exists(path):
            sys.exit("%s: %s is missing (build it, or leave %s unset)" % (script, path, no_build_variable))
    return standin, sender


def plugin(build, name):
    return os.path.join(build, "plugins/lib%s.so" % name)


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def cpu_seconds(pid):
    """User and system time of the process, all its threads, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / _TICKS


def stop(host):
    """Ends the host with SIGTERM as a person would (its exit writes done), killing it
    after a minute."""
    if host.poll() is None:
        host.send_signal(signal.SIGTERM)
        try:
            host.wait(timeout=60)
        except subprocess.TimeoutExpired:
            host.kill()
            host.wait()
