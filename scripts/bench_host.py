"""What the bench scripts that run korvid-standin share: the programs of a bench build,
a free port, a process's processor time and resident memory, the command line of a
desktop run."""
import os
import shutil
import signal
import socket
import subprocess
import sys

PLUGINS = ["ravelin", "kestrix", "zonwarden", "shapewright", "emitcheck", "orbitar", "rulesmith", "proximap",
           "pairmeter", "lagwatch", "panekeys", "kindtagger"]
_TICKS = os.sysconf("SC_CLK_TCK")
_PAGE = os.sysconf("SC_PAGE_SIZE")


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


def rss_bytes(pid):
    """The process's resident memory, bytes."""
    with open("/proc/%d/statm" % pid) as f:
        return int(f.read().split()[1]) * _PAGE


def anonymous_bytes(pid):
    """The process's resident memory that no file backs (its heaps, thread arenas and
    other anonymous mappings), bytes: what the C library and the process's own
    allocations hold, apart from the libraries' code and data."""
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            if line.startswith("Anonymous:"):
                return int(line.split()[1]) * 1024
    return 0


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


def desktop(root, build, standin, work, port, actions, timeout=None, extra=()):
    """The command line and environment of a desktop run in `work`: all twelve plug-ins
    with the options of their pages' examples, kestrix listening on `port` (timing a
    platform out after `timeout` s when given), Geo Alerts with the harbour alert, the
    `actions` run at start, `extra` options of the host's own."""
    config = os.path.join(work, "dis.cfg")
    with open(os.path.join(root, "examples/kestrix/dis.cfg")) as f:
        replaced = ("DIS_Port", "DIS_Ip") + (("DIS_PlatformTimeout",) if timeout is not None else ())
        example = [line for line in f if not line.startswith(replaced)]
    with open(config, "w") as f:
        f.write("DIS_Ip 127.0.0.1\nDIS_Port %d\n" % port)
        if timeout is not None:
            f.write("DIS_PlatformTimeout %d\n" % timeout)
        f.writelines(example)
    shutil.copy(os.path.join(root, "examples/zonwarden/harbour.alert"), os.path.join(work, "geoalertsplugin.prefs"))
    env = dict(os.environ, HOME=work, KORVID_HOME=work, XDG_RUNTIME_DIR=work)
    command = [standin, "--registry", os.path.join(work, "registry")] + list(extra)
    for p in PLUGINS:
        command += ["--plugin", plugin(build, p)]
    for a in actions:
        command += ["--action", a]
    command += ["--", "kestrix:configFile=" + config, "kestrix:autoStart",
                "orbitar:configFile=examples/orbitar/orbitar.cfg", "orbitar:autoStart",
                "ravelin:autoStart", "ravelin:port=%d" % free_port(),
                "rulesmith:configFile=examples/rulesmith/tabs.cfg",
                "proximap:prefs=examples/proximap/SmartRangeTool.prefs",
                "lagwatch:configfile=examples/lagwatch/TimeLatePluginConfig.tlml",
                "panekeys:file=examples/panekeys/viewports.vfm"]
    return command, env
